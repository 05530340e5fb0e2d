#pragma once
// Maths helpers on GLM. World axes: x right, y up, z forward (left-handed, as seen by a camera
// looking along +z). Angles are in degrees unless a name says otherwise.
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using glm::quat;
using glm::ivec2;
using glm::vec2;
using glm::vec3;
using glm::vec4;

namespace maths {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;
constexpr float kInfinity = 1e30f;

inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }

// Linear interpolation with t clamped to [0, 1].
inline float LerpClamped(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
// Linear interpolation with t used as given.
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline vec3 LerpClamped(const vec3& a, const vec3& b, float t) { return a + (b - a) * Clamp01(t); }
inline vec3 LerpUnclamped(const vec3& a, const vec3& b, float t) { return a + (b - a) * t; }
// Where v lies between a and b, clamped to [0, 1]; 0 when a equals b.
float InverseLerp(float a, float b, float v);

// Moves `current` towards `target` by at most `maxDelta`, never past it.
float MoveTowards(float current, float target, float maxDelta);
vec3 MoveTowards(const vec3& current, const vec3& target, float maxDelta);

// Critically damped follow that reaches `target` in about `smoothTime` seconds. `velocity`
// carries the follower's speed from call to call.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float frameSeconds,
                 float maxSpeed = kInfinity);
vec3 SmoothDamp(const vec3& current, const vec3& target, vec3& velocity, float smoothTime,
                float frameSeconds, float maxSpeed = kInfinity);

// Shortest signed difference from angle a to angle b, in (-180, 180].
float DeltaAngle(float a, float b);
// Interpolates between two angles along the shorter arc, t clamped to [0, 1].
float LerpAngle(float a, float b, float t);
// Unsigned angle between two directions, 0 to 180; 0 when either is zero.
float Angle(const vec3& from, const vec3& to);
// Angle from `from` to `to`, negative when turning the other way round `axis`.
float SignedAngle(const vec3& from, const vec3& to, const vec3& axis);
// Float comparison tolerant to rounding: |a - b| < max(1e-6 * max(|a|, |b|), 8 * epsilon).
bool Approximately(float a, float b);
// Wraps t into [0, length).
float Repeat(float t, float length);
float PingPong(float t, float length);
float Sign(float v);  // 1 for v >= 0, else -1

// Rotation from Euler angles in degrees: roll about z, then pitch about x, then yaw about y.
quat FromEuler(const vec3& degrees);
// Euler angles in degrees (each in [0, 360)) of a rotation, inverse of FromEuler.
vec3 ToEuler(const quat& q);
// Rotation whose forward (+z) is `forward` and whose up is as close to `up` as possible.
quat LookRotation(const vec3& forward, const vec3& up = vec3(0, 1, 0));
quat AngleAxis(float degrees, const vec3& axis);
// Rotates `from` towards `to` by at most `maxDegrees`.
quat RotateTowards(const quat& from, const quat& to, float maxDegrees);
float AngleBetween(const quat& a, const quat& b);
quat Slerp(const quat& a, const quat& b, float t);  // t clamped

// The value at `fraction` (0 to 1) of the sorted values, nearest rank; 0 for none. Frame-time
// statistics of windowed runs and benchmarks.
double Percentile(std::vector<double> values, double fraction);

}  // namespace maths
}  // namespace engine
