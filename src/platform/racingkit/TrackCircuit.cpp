/*
 * Treats the track as a closed loop of points and converts between distance along it and places in
 * the world. SetPath builds the tables that the queries read: running distances in cumulative_ and
 * the shape of each stretch in segments_. PointAt, DirectionAt and HalfWidthAt wrap a distance,
 * find its segment and blend between neighbours; Project goes the other way, from a position to
 * the nearest place on the path. Without a path the queries return neutral defaults.
 */
#include "platform/racingkit/TrackCircuit.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/base/Log.h"

namespace platform {

using engine::vec3;

bool TrackCircuit::SetPath(std::vector<vec3> points, std::vector<float> halfWidths) {
    // Checked before anything is changed, so a refused path leaves the earlier one in use.
    if (points.size() < 3 || halfWidths.size() != points.size()) {
        log().Warning("Zandrel : Track_Path needs at least three points and one width per point (got " +
                      std::to_string(points.size()) + " points, " + std::to_string(halfWidths.size()) + " widths)");
        return false;
    }
    points_ = std::move(points);
    halfWidths_ = std::move(halfWidths);
    // One entry more than there are points, as the last holds the closing stretch back to point 0.
    // A square with sides of 10 gives 0, 10, 20, 30, 40 and a length of 40.
    cumulative_.assign(points_.size() + 1, 0.0f);
    for (std::size_t i = 0; i < points_.size(); ++i)
        cumulative_[i + 1] = cumulative_[i] + glm::length(points_[(i + 1) % points_.size()] - points_[i]);
    length_ = cumulative_.back();
    segments_.resize(points_.size());
    for (std::size_t i = 0; i < points_.size(); ++i) {
        Segment& g = segments_[i];
        g.span = points_[(i + 1) % points_.size()] - points_[i];
        g.length2 = glm::dot(g.span, g.span);
        g.length = std::sqrt(g.length2);
        // Two equal neighbouring points make a stretch of no length; a fixed forward direction
        // avoids dividing by zero.
        g.direction = g.length2 > 0.0f ? g.span / g.length : vec3(0, 0, 1);
    }
    return true;
}

// On a length of 100, 230 becomes 30 and -10 becomes 90.
float TrackCircuit::Wrap(float distance) const {
    if (length_ <= 0.0f) return 0.0f;
    float d = std::fmod(distance, length_);
    if (d < 0.0f) d += length_;
    // Adding the length to a tiny negative remainder can round to the full length, which is the
    // same place as 0.
    return d >= length_ ? 0.0f : d;
}

int TrackCircuit::SegmentAt(float distance) const {
    if (points_.empty()) return 0;
    const float d = Wrap(distance);
    // cumulative_ is ascending: the last point whose distance is not past d.
    const auto it = std::upper_bound(cumulative_.begin(), cumulative_.end() - 1, d);
    // The search leaves out the closing total, so the index stays within the points. With 0, 10,
    // 20, 30, 40, a distance of 10 finds the entry 20 at index 2 and returns segment 1.
    return std::max(0, static_cast<int>(it - cumulative_.begin()) - 1);
}

vec3 TrackCircuit::PointAt(float distance) const {
    if (points_.empty()) return vec3(0.0f);
    const float d = Wrap(distance);
    const int i = SegmentAt(d);
    const std::size_t a = static_cast<std::size_t>(i), b = (a + 1) % points_.size();
    const float seg = cumulative_[a + 1] - cumulative_[a];
    const float t = seg > 0.0f ? (d - cumulative_[a]) / seg : 0.0f;
    return points_[a] + (points_[b] - points_[a]) * t;
}

vec3 TrackCircuit::DirectionAt(float distance) const {
    if (points_.size() < 2) return vec3(0, 0, 1);
    // The tangent blends between neighbouring segments so that a target turning along the
    // path does not jump at the points.
    const float d = Wrap(distance);
    const int i = SegmentAt(d);
    const std::size_t n = points_.size(), a = static_cast<std::size_t>(i);
    auto dir = [&](std::size_t s) {
        const vec3 v = points_[(s + 1) % n] - points_[s];
        const float l = glm::length(v);
        return l > 0.0f ? v / l : vec3(0, 0, 1);
    };
    const float seg = cumulative_[a + 1] - cumulative_[a];
    const float t = seg > 0.0f ? (d - cumulative_[a]) / seg : 0.0f;
    const vec3 here = dir(a);
    // At the start of a segment this is an even mix with the previous direction, in the middle the
    // segment's own, and at the end an even mix with the next, so both sides of a point agree.
    const vec3 blended = t < 0.5f ? glm::mix(dir((a + n - 1) % n), here, 0.5f + t) : glm::mix(here, dir((a + 1) % n), t - 0.5f);
    const float l = glm::length(blended);
    // Opposite directions can cancel out to zero, in which case the segment's own direction is
    // used.
    return l > 0.0f ? blended / l : here;
}

float TrackCircuit::HalfWidthAt(float distance) const {
    if (halfWidths_.empty()) return 0.0f;
    const float d = Wrap(distance);
    const int i = SegmentAt(d);
    // The last point's width blends into the first's, as the loop is closed.
    const std::size_t a = static_cast<std::size_t>(i), b = (a + 1) % halfWidths_.size();
    const float seg = cumulative_[a + 1] - cumulative_[a];
    const float t = seg > 0.0f ? (d - cumulative_[a]) / seg : 0.0f;
    return halfWidths_[a] + (halfWidths_[b] - halfWidths_[a]) * t;
}

PathPosition TrackCircuit::Project(const vec3& position, int hint, int window) const {
    PathPosition best;
    const int n = static_cast<int>(points_.size());
    if (n < 2) return best;
    int first = 0, count = n;
    if (hint >= 0 && hint < n && 2 * window + 1 < n) {
        // This may be negative and is wrapped below: with 100 points, hint 2 and window 5, first
        // is -3 and the search covers segments 97 to 99 and 0 to 7.
        first = hint - window;
        count = 2 * window + 1;
    }
    float bestDist2 = engine::maths::kInfinity;
    // Segment i runs from point i to point i + 1; both wrap past the last point.
    int i = (first % n + n) % n;
    for (int k = 0; k < count; ++k, i = i + 1 == n ? 0 : i + 1) {
        const vec3& a = points_[static_cast<std::size_t>(i)];
        const Segment& g = segments_[static_cast<std::size_t>(i)];
        // Clamping keeps the nearest point on the segment itself, so a position beyond an end is
        // matched to that end.
        const float t = g.length2 > 0.0f ? engine::maths::Clamp01(glm::dot(position - a, g.span) / g.length2) : 0.0f;
        const vec3 p = a + g.span * t;
        const vec3 d = position - p;
        const float dist2 = glm::dot(d, d);
        // On a tie the segment searched first is kept.
        if (dist2 < bestDist2) {
            bestDist2 = dist2;
            best.segment = i;
            best.point = p;
            best.distance = cumulative_[static_cast<std::size_t>(i)] + g.length * t;
            best.direction = g.direction;
        }
    }
    // Right of the direction of travel on the ground plane (x right, z forward: right = (z, -x)).
    const vec3 flat(best.direction.z, 0.0f, -best.direction.x);
    const float flatLength = glm::length(flat);
    best.lateral = flatLength > 0.0f ? glm::dot(position - best.point, flat / flatLength) : 0.0f;
    // The end of the last segment lies at the full length, which becomes 0.
    best.distance = Wrap(best.distance);
    return best;
}

}  // namespace platform
