#pragma once
// The track's racing line: a closed path of points (the road's centre line) on the object named
// "Track_Path", with the distance along it from its start (distance 0) and the lap length. The
// path followers measure the cars' progress on it; respawns and look-ahead targets are placed
// by it.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Maths.h"

namespace platform {

// A place on the path.
struct PathPosition {
    int segment = 0;            // index of the point the segment starts at
    float distance = 0.0f;      // along the path from its start, 0 .. lapLength()
    float lateral = 0.0f;       // sideways offset from the centre line, right positive, wu
    engine::vec3 point{0.0f};   // the nearest centre-line point
    engine::vec3 direction{0.0f, 0.0f, 1.0f};  // unit tangent, in the direction of travel
};

class TrackCircuit : public engine::Component {
public:
    // Sets the centre line (world positions, in the direction of travel; the last point joins
    // the first) and the road's half width at each point (world units). Fewer than three
    // points, or a width list of another length, are refused with a log line.
    bool SetPath(std::vector<engine::vec3> points, std::vector<float> halfWidths);

    // Length of one lap, world units (0 without a path).
    float lapLength() const { return length_; }
    int pointCount() const { return static_cast<int>(points_.size()); }
    const std::vector<engine::vec3>& points() const { return points_; }
    // Distance of point i from the start, world units.
    float distanceAt(int i) const { return cumulative_[static_cast<std::size_t>(i)]; }

    // The nearest place on the path to `position`. With `hint` (a segment found before) only
    // the segments within `window` of it are searched, which is what a moving car needs.
    PathPosition Project(const engine::vec3& position, int hint = -1, int window = 12) const;
    // Centre-line point, unit tangent and half width at a distance (wrapped into one lap).
    engine::vec3 PointAt(float distance) const;
    engine::vec3 DirectionAt(float distance) const;
    float HalfWidthAt(float distance) const;
    // The segment that holds a distance (wrapped).
    int SegmentAt(float distance) const;
    // Wraps a distance into [0, lapLength()).
    float Wrap(float distance) const;

private:
    std::vector<engine::vec3> points_;
    std::vector<float> halfWidths_;
    std::vector<float> cumulative_;  // distance of each point; one extra entry: the lap length
    // Segment i (point i to the next), as the projection reads it for every car every step.
    struct Segment {
        engine::vec3 span;       // next point minus this one
        float length2 = 0.0f;    // dot(span, span)
        float length = 0.0f;     // sqrt(length2)
        engine::vec3 direction;  // span / length, or +z for a segment of no length
    };
    std::vector<Segment> segments_;
    float length_ = 0.0f;
};

}  // namespace platform
