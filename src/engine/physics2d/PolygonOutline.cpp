/*
 * Prepares closed outlines for Box2D and tests points against them. CleanLoop gives the spacing
 * and the counter-clockwise winding that Triangulate relies on to tell convex corners from reflex
 * ones. Triangulate then clips ears until three corners remain, while ContainsPoint works on an
 * outline of either winding.
 */
#include "engine/physics2d/PolygonOutline.h"

#include <algorithm>
#include <cmath>

namespace engine::physics2d_detail {
namespace {

float Cross(const vec2& a, const vec2& b) { return a.x * b.y - a.y * b.x; }

// Inside or on the edges of the counter-clockwise triangle abc.
bool InTriangle(const vec2& p, const vec2& a, const vec2& b, const vec2& c) {
    return Cross(b - a, p - a) >= 0.0f && Cross(c - b, p - b) >= 0.0f && Cross(a - c, p - c) >= 0.0f;
}

}  // namespace

float SignedArea(std::span<const vec2> loop) {
    // Summed in double because the products of large coordinates nearly cancel, which would cost a
    // float sum its small digits.
    double twice = 0.0;
    for (std::size_t i = 0, n = loop.size(); i < n; ++i) {
        const vec2& a = loop[i];
        const vec2& b = loop[(i + 1) % n];
        twice += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    return static_cast<float>(twice * 0.5);
}

void CleanLoop(std::span<const vec2> loop, float minDistance, std::vector<vec2>& out) {
    out.clear();
    const float minSq = minDistance * minDistance;
    for (const vec2& p : loop) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
        // Measured from the last kept point, so a dense run is thinned and not wiped out: with a
        // minimum of 0.005, x values 0, 0.004, 0.008 keep 0 and 0.008.
        if (out.empty() || glm::dot(p - out.back(), p - out.back()) > minSq) out.push_back(p);
    }
    while (out.size() > 1 && glm::dot(out.back() - out.front(), out.back() - out.front()) <= minSq) out.pop_back();
    if (SignedArea(out) < 0.0f) std::reverse(out.begin(), out.end());
}

bool ContainsPoint(std::span<const vec2> loop, const vec2& p) {
    bool inside = false;
    // For an empty loop n - 1 wraps round, but the condition i < n fails before j is used.
    for (std::size_t i = 0, n = loop.size(), j = n - 1; i < n; j = i++) {
        const vec2& a = loop[i];
        const vec2& b = loop[j];
        // One end counts as above only when strictly higher, so a corner level with p is not
        // counted twice, and a level edge is skipped before the division by b.y - a.y.
        if ((a.y > p.y) != (b.y > p.y)) {
            // For the edge (0, 0) to (4, 2) and p.y = 1 the crossing is at x = 2, so a point at x
            // = 1 flips the result.
            const float x = a.x + (p.y - a.y) / (b.y - a.y) * (b.x - a.x);
            if (p.x < x) inside = !inside;
        }
    }
    return inside;
}

bool Triangulate(std::span<const vec2> ccwLoop, float minArea, std::vector<vec2>& out) {
    out.clear();
    std::vector<std::size_t> left(ccwLoop.size());
    for (std::size_t i = 0; i < left.size(); ++i) left[i] = i;
    auto emit = [&](const vec2& a, const vec2& b, const vec2& c) {
        if (Cross(b - a, c - a) * 0.5f >= minArea) {
            out.push_back(a);
            out.push_back(b);
            out.push_back(c);
        }
    };
    // Each pass removes one corner or gives up, so the loop ends after at most size - 3 removals.
    while (left.size() > 3) {
        const std::size_t m = left.size();
        bool clipped = false;
        for (std::size_t i = 0; i < m && !clipped; ++i) {
            const vec2& a = ccwLoop[left[(i + m - 1) % m]];
            const vec2& b = ccwLoop[left[i]];
            const vec2& c = ccwLoop[left[(i + 1) % m]];
            const float turn = Cross(b - a, c - b);
            const float scale = glm::length(b - a) * glm::length(c - b);
            // Scaling by both edge lengths makes this a limit on the sine of the turn, whatever
            // the outline's size. A zero-length edge gives 0 <= 0 and is removed too.
            if (std::abs(turn) <= 1e-6f * scale) {  // straight on or a spike: b adds no area
                left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
                clipped = true;
                break;
            }
            if (turn < 0.0f) continue;  // reflex corner
            bool ear = true;
            for (std::size_t k = 0; k < m && ear; ++k) {
                if (k == i || k == (i + m - 1) % m || k == (i + 1) % m) continue;
                const vec2& p = ccwLoop[left[k]];
                // Corners at the same place as a, b or c are let through, since an outline
                // touching itself there would otherwise block the ear.
                if (p != a && p != b && p != c && InTriangle(p, a, b, c)) ear = false;
            }
            if (!ear) continue;
            emit(a, b, c);
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
        }
        if (!clipped) return false;
    }
    if (left.size() == 3) emit(ccwLoop[left[0]], ccwLoop[left[1]], ccwLoop[left[2]]);
    return true;
}

}  // namespace engine::physics2d_detail
