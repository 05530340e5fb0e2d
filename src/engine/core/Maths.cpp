/*
 * Scalar, vector and quaternion helpers that keep no state between calls; the damped followers
 * hand their speed back through the caller's velocity reference. The angle helpers build on
 * Repeat, and the rotation helpers convert between degrees and radians right at the trigonometric
 * calls. Zero lengths, equal bounds and empty lists are caught before they can lead to a division
 * by zero or a bad index.
 */
#include "engine/core/Maths.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::maths {

float InverseLerp(float a, float b, float v) {
    if (a == b) return 0.0f;
    return Clamp01((v - a) / (b - a));
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

vec3 MoveTowards(const vec3& current, const vec3& target, float maxDelta) {
    const vec3 d = target - current;
    const float len = glm::length(d);
    // The zero test matters for a negative maxDelta, where the first test fails and the division
    // below would be by zero.
    if (len <= maxDelta || len == 0.0f) return target;
    return current + d / len * maxDelta;
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float frameSeconds,
                 float maxSpeed) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * frameSeconds;
    // Approximates exp(-x) without calling it: at x = 1 this is 1 / 2.715 = 0.368.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    const float original = target;
    const float maxChange = maxSpeed * smoothTime;
    // Limiting the remaining distance is what limits the speed. The target then moves to match,
    // while `original` keeps the real one for the overshoot test.
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    const float temp = (velocity + omega * change) * frameSeconds;
    velocity = (velocity - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    // Never overshoot the target.
    if ((original - current > 0.0f) == (out > original)) {
        out = original;
        velocity = frameSeconds > 0 ? (out - original) / frameSeconds : 0.0f;
    }
    return out;
}

vec3 SmoothDamp(const vec3& current, const vec3& target, vec3& velocity, float smoothTime,
                float frameSeconds, float maxSpeed) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * frameSeconds;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    vec3 change = current - target;
    const float maxChange = maxSpeed * smoothTime;
    const float len = glm::length(change);
    if (len > maxChange) change = change / len * maxChange;
    const vec3 clampedTarget = current - change;
    const vec3 temp = (velocity + omega * change) * frameSeconds;
    velocity = (velocity - omega * temp) * decay;
    vec3 out = clampedTarget + (change + temp) * decay;
    // A positive dot product means that `out` lies beyond the target, seen from where the move
    // began.
    if (glm::dot(target - current, out - target) > 0.0f) {
        out = target;
        velocity = vec3(0.0f);
    }
    return out;
}

float Repeat(float t, float length) {
    if (length == 0.0f) return 0.0f;
    // Floor rounds downwards, so negative values wrap as well: Repeat(-30, 360) = -30 + 360 = 330.
    // The clamp catches rounding slips at the ends.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    // Folds the second half of the doubled range back: with length 2, t = 3 gives 2 - |3 - 2| = 1.
    return length - std::fabs(t - length);
}

float DeltaAngle(float a, float b) {
    float d = Repeat(b - a, 360.0f);
    // From 10 to 350 Repeat gives 340, which becomes -20, the short way round.
    if (d > 180.0f) d -= 360.0f;
    return d;
}

float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float Angle(const vec3& from, const vec3& to) {
    const float denom = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (denom < 1e-15f) return 0.0f;
    // Rounding can push the cosine just past 1, where acos would return NaN.
    const float c = Clamp(glm::dot(from, to) / denom, -1.0f, 1.0f);
    return std::acos(c) * kRad2Deg;
}

float SignedAngle(const vec3& from, const vec3& to, const vec3& axis) {
    const float unsignedAngle = Angle(from, to);
    const vec3 c = glm::cross(from, to);
    return glm::dot(axis, c) < 0.0f ? -unsignedAngle : unsignedAngle;
}

bool Approximately(float a, float b) {
    return std::fabs(b - a) <
           std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)),
                    std::numeric_limits<float>::epsilon() * 8.0f);
}

float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }

quat AngleAxis(float degrees, const vec3& axis) {
    const float len = glm::length(axis);
    if (len == 0.0f) return quat(1, 0, 0, 0);
    return glm::angleAxis(degrees * kDeg2Rad, axis / len);
}

quat FromEuler(const vec3& d) {
    // The rightmost factor acts first. ToEuler takes the matrix apart by this same order, so the
    // two must change together.
    return AngleAxis(d.y, {0, 1, 0}) * AngleAxis(d.x, {1, 0, 0}) * AngleAxis(d.z, {0, 0, 1});
}

static float Wrap360(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0.0f) a += 360.0f;
    // Adding 360 to a tiny negative angle can round to exactly 360, which has to become 0.
    if (a >= 360.0f) a -= 360.0f;
    return a;
}

vec3 ToEuler(const quat& qIn) {
    const quat q = glm::normalize(qIn);
    const glm::mat3 m = glm::mat3_cast(q);  // m[col][row]
    // R = Ry * Rx * Rz; element (row 1, col 2) = -sin(pitch).
    const float sp = -m[2][1];
    float x, y, z;
    if (std::fabs(sp) < 0.99999f) {
        x = std::asin(Clamp(sp, -1.0f, 1.0f));
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: put everything into yaw.
        x = sp > 0 ? kPi / 2 : -kPi / 2;
        // With roll taken as 0, the first column is (cos y, 0, -sin y), so yaw can be read from it
        // alone.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {Wrap360(x * kRad2Deg), Wrap360(y * kRad2Deg), Wrap360(z * kRad2Deg)};
}

quat LookRotation(const vec3& forward, const vec3& up) {
    const float len = glm::length(forward);
    if (len < 1e-9f) return quat(1, 0, 0, 0);
    const vec3 f = forward / len;
    vec3 r = glm::cross(up, f);
    // When `up` is parallel to forward the cross product vanishes, so another axis stands in:
    // world y, or x if forward is itself close to vertical.
    if (glm::length(r) < 1e-6f) r = glm::cross(std::fabs(f.y) < 0.9f ? vec3(0, 1, 0) : vec3(1, 0, 0), f);
    r = glm::normalize(r);
    const vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: right, up, forward
    return glm::normalize(glm::quat_cast(m));
}

float AngleBetween(const quat& a, const quat& b) {
    // q and -q are the same rotation; the absolute value picks the shorter way between them.
    const float d = std::min(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    // Differences under about 0.16 degrees count as 0, which makes RotateTowards land exactly on
    // its goal.
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * kRad2Deg;
}

quat Slerp(const quat& a, const quat& b, float t) { return glm::slerp(a, b, Clamp01(t)); }

quat RotateTowards(const quat& from, const quat& to, float maxDegrees) {
    const float angle = AngleBetween(from, to);
    if (angle == 0.0f) return to;
    return glm::slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

double Percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    // Adding 0.5 before the cast rounds to the nearest index: five values at fraction 0.9 give
    // 4.1, so index 4.
    const double at = std::clamp(fraction, 0.0, 1.0) * static_cast<double>(values.size() - 1) + 0.5;
    return values[std::min(values.size() - 1, static_cast<std::size_t>(at))];
}

}  // namespace engine::maths
