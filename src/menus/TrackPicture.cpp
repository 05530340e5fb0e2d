/*
 * Draws the pictures pixel by pixel on the CPU. A gradient is laid down first, the loop is then
 * scaled into pixel coordinates, and each segment lowers the stored distance of the pixels around
 * it. A second pass turns that distance into road, edge or untouched ground, and the start bar is
 * painted last so that it lies over the ribbon. Row 0 is the bottom of the picture.
 */
#include "menus/TrackPicture.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace menus {

namespace {

using engine::Color;
using engine::vec2;

// A t of 0 gives a and 1 gives b. It is not clamped here, so callers keep it in that range.
Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Channels are clamped and then rounded to the nearest byte: 0.5 becomes 127.5 + 0.5 = 128.
// Callers pass coordinates inside the image.
void Put(engine::Image& img, int x, int y, Color c) {
    std::uint8_t* p = img.at(x, y);
    p[0] = static_cast<std::uint8_t>(std::clamp(c.r, 0.0f, 1.0f) * 255.0f + 0.5f);
    p[1] = static_cast<std::uint8_t>(std::clamp(c.g, 0.0f, 1.0f) * 255.0f + 0.5f);
    p[2] = static_cast<std::uint8_t>(std::clamp(c.b, 0.0f, 1.0f) * 255.0f + 0.5f);
    p[3] = static_cast<std::uint8_t>(std::clamp(c.a, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Projects p onto the line and clamps the result to the segment, which gives rounded ends and
// joints. For a = (0, 0), b = (10, 0) and p = (13, 4), t is 1.3, clamped to 1, and the distance to
// b is 5. A segment of no length uses t = 0, which avoids dividing by zero.
float SegmentDistance(vec2 p, vec2 a, vec2 b) {
    const vec2 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    const float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + ab * t));
}

}  // namespace

std::shared_ptr<engine::Image> DrawGradient(int width, int height, Color bottom, Color top) {
    auto img = std::make_shared<engine::Image>(width, height);
    for (int y = 0; y < height; ++y) {
        // A picture one row high takes the bottom colour, as height - 1 would be a zero divisor.
        const Color c = Mix(bottom, top, height > 1 ? static_cast<float>(y) / static_cast<float>(height - 1) : 0.0f);
        for (int x = 0; x < width; ++x) Put(*img, x, y, c);
    }
    return img;
}

std::shared_ptr<engine::Image> DrawTrackPicture(const std::vector<vec2>& points, int width, int height,
                                                const TrackPictureStyle& style, int start) {
    auto img = DrawGradient(width, height, style.groundBottom, style.groundTop);
    if (points.size() < 2) return img;

    // Fit the loop: same scale on both axes, centred, with room for the ribbon.
    vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (const vec2& p : points) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // With the default style this is 9 + 2.5 + 8 = 19.5 pixels around the centre line, of which
    // the ribbon covers 7.
    const float margin = style.roadWidth + style.edgeWidth + 8.0f;
    // The floor keeps the divisions below finite when the points share one x or one z.
    const vec2 span = glm::max(hi - lo, vec2(1e-3f));
    // The tighter axis decides. In a 400 × 300 picture with the default style, a 100 × 100 loop
    // gets min(3.61, 2.61) = 2.61.
    const float scale = std::min((width - 2 * margin) / span.x, (height - 2 * margin) / span.y);
    const vec2 offset = vec2(width, height) * 0.5f - (lo + span * 0.5f) * scale;
    std::vector<vec2> px;
    px.reserve(points.size());
    // Ground z points away from the viewer: up in the picture.
    for (const vec2& p : points) px.push_back(p * scale + offset);

    const float road = style.roadWidth * 0.5f, outer = road + style.edgeWidth;
    const std::size_t n = px.size();
    // Each segment measures only the pixels within reach of the ribbon around it: a pixel
    // farther from every segment is left as ground, so the nearest one is always among those
    // that measured it.
    const float reach = outer + 1.0f;
    // Pixels that no segment measures keep the maximum and are skipped as ground in the colouring
    // pass.
    std::vector<float> nearest(static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                               std::numeric_limits<float>::max());
    for (std::size_t i = 0; i < n; ++i) {
        // The modulo joins the last point back to the first, so the list need not repeat it.
        const vec2 a = px[i], b = px[(i + 1) % n];
        const vec2 from = glm::min(a, b) - reach, to = glm::max(a, b) + reach;
        // Pixel centres lie at x + 0.5, hence the shift before rounding outwards: a left bound of
        // 10.2 starts at pixel 9. A box wholly outside the picture leaves an empty range.
        const int x0 = std::max(0, static_cast<int>(std::floor(from.x - 0.5f)));
        const int x1 = std::min(width - 1, static_cast<int>(std::ceil(to.x - 0.5f)));
        const int y0 = std::max(0, static_cast<int>(std::floor(from.y - 0.5f)));
        const int y1 = std::min(height - 1, static_cast<int>(std::ceil(to.y - 0.5f)));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                float& d = nearest[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
                d = std::min(d, SegmentDistance(vec2(x + 0.5f, y + 0.5f), a, b));
            }
    }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const float d = nearest[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
            if (d > reach) continue;
            // The gradient is read back from the image, so the ribbon's outer border blends into
            // the ground colour of its own row.
            const std::uint8_t* q = img->at(x, y);
            const Color under(q[0] / 255.0f, q[1] / 255.0f, q[2] / 255.0f, q[3] / 255.0f);
            // One pixel of soft edge on both borders.
            const Color band = d < road ? style.road : style.edge;
            // With the default style road is 4.5 and outer is 7: the colour is pure road up to 4,
            // an even mix at 4.5 and pure edge from 5. The blend into the ground runs the same way
            // from 6.5 to 7.5, which is inside reach.
            const Color edged = Mix(style.road, style.edge, std::clamp(d - road + 0.5f, 0.0f, 1.0f));
            const Color c = d < road + 1.0f ? edged : band;
            Put(*img, x, y, Mix(under, c, std::clamp(outer + 0.5f - d, 0.0f, 1.0f)));
        }

    // The start: a short bar across the road.
    const std::size_t s = static_cast<std::size_t>(std::clamp(start, 0, static_cast<int>(n) - 1));
    // The tiny x offset gives normalize a direction, along x, when the two points coincide.
    const vec2 dir = glm::normalize(px[(s + 1) % n] - px[s] + vec2(1e-6f, 0.0f));
    const vec2 across(-dir.y, dir.x);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const vec2 rel = vec2(x + 0.5f, y + 0.5f) - px[s];
            // The bar is 3.2 pixels thick along the road and spans the ribbon with its edges, 14
            // pixels by default.
            if (std::abs(glm::dot(rel, dir)) < 1.6f && std::abs(glm::dot(rel, across)) < outer) Put(*img, x, y, style.start);
        }
    img->Touch();
    return img;
}

}  // namespace menus
