/*
 * Rasterises pictures on the CPU. Most functions here start from a transparent image made by
 * Blank, describe each shape as a signed distance in pixels, and let Paint or PaintWith turn the
 * distance into coverage and composite it through Blend. Later shapes cover earlier ones, so the
 * order of the calls is the stacking order. Two functions, SoftDot and Sunburst, skip the shapes
 * and write alpha straight from a formula. Row 0 is the bottom of a picture, so y grows upwards
 * unless a function flips it.
 */
#include "engine/render/Pictures.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <thread>
#include <vector>

#include "engine/core/Maths.h"

namespace engine::pictures {

namespace {

using glm::vec2;

// Gives every pixel the colour `bleed` at alpha 0, so filtering across an edge mixes in that
// colour and not black. Callers pass the colour of their outermost shape. Sizes below 1 become 1,
// so the image has at least one pixel.
std::shared_ptr<Image> Blank(int w, int h, const Color& bleed) {
    auto img = std::make_shared<Image>(std::max(w, 1), std::max(h, 1));
    const std::uint8_t r = static_cast<std::uint8_t>(maths::Clamp01(bleed.r) * 255.0f + 0.5f);
    const std::uint8_t g = static_cast<std::uint8_t>(maths::Clamp01(bleed.g) * 255.0f + 0.5f);
    const std::uint8_t b = static_cast<std::uint8_t>(maths::Clamp01(bleed.b) * 255.0f + 0.5f);
    for (std::size_t i = 0; i < img->pixels.size(); i += 4) {
        img->pixels[i] = r;
        img->pixels[i + 1] = g;
        img->pixels[i + 2] = b;
        img->pixels[i + 3] = 0;
    }
    return img;
}

// Composites `color` at `cover` (0 to 1) over one pixel (straight alpha).
void Blend(std::uint8_t* p, float cover, const Color& color) {
    const float sa = cover * color.a;
    if (sa >= 1.0f) {  // opaque: what was under it does not count
        const float src[3] = {color.r, color.g, color.b};
        for (int k = 0; k < 3; ++k) p[k] = static_cast<std::uint8_t>(maths::Clamp01(src[k]) * 255.0f + 0.5f);
        p[3] = 255;
        return;
    }
    const float da = p[3] / 255.0f;
    // Standard "over" for straight alpha. Half-covered opaque white on opaque black: sa = 0.5, da
    // = 1, oa = 1, and each channel becomes 0.5, stored as 128.
    const float oa = sa + da * (1.0f - sa);
    // Nothing is visible, so the pixel keeps its bleed colour, and the division by oa below cannot
    // be by zero.
    if (oa <= 0.0f) return;
    const float src[3] = {color.r, color.g, color.b};
    for (int k = 0; k < 3; ++k) {
        // The sum is weighted by alpha and has to be divided by oa to be stored as straight
        // colour. On a transparent pixel (da = 0) it reduces to the source colour, whatever the
        // bleed was.
        const float v = (src[k] * sa + (p[k] / 255.0f) * da * (1.0f - sa)) / oa;
        p[k] = static_cast<std::uint8_t>(maths::Clamp01(v) * 255.0f + 0.5f);
    }
    p[3] = static_cast<std::uint8_t>(maths::Clamp01(oa) * 255.0f + 0.5f);
}

// Composites `color` over the image where the shape covers it; `sdf` is the signed distance in
// pixels (negative inside) of a pixel centre, over the columns fromX..toX. `rowsBelow(x)` bounds
// the rows of column x that can be covered, so a shape that covers a band of the picture does
// not test the rest.
template <class Sdf, class RowBound>
void Paint(Image& img, const Sdf& sdf, const Color& color, const RowBound& rowsBelow, int fromX, int toX) {
    for (int x = fromX; x < toX; ++x) {
        // The bound may exceed the image or be negative: min cuts the first, and the second leaves
        // the row loop empty. The columns are not clamped here, so the caller must keep fromX..toX
        // inside the image; toX itself is excluded.
        const int rows = std::min(img.height, rowsBelow(x));
        for (int y = 0; y < rows; ++y) {
            // Coverage falls linearly over one pixel around the edge: a centre 0.5 inside gives 1,
            // one on the edge 0.5, and one 0.5 outside gives 0.
            const float cover = maths::Clamp01(0.5f - sdf(vec2(x + 0.5f, y + 0.5f)));
            if (cover > 0.0f) Blend(img.at(x, y), cover, color);
        }
    }
}

// The same for a shape that may lie anywhere: it tests every pixel of the image.
template <class Sdf>
void Paint(Image& img, const Sdf& sdf, const Color& color) {
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const float cover = maths::Clamp01(0.5f - sdf(vec2(x + 0.5f, y + 0.5f)));
            if (cover > 0.0f) Blend(img.at(x, y), cover, color);
        }
}

// Composites the colour `colorAt` gives each pixel centre over the image where the shape covers it.
template <class Sdf, class ColorAt>
void PaintWith(Image& img, const Sdf& sdf, const ColorAt& colorAt) {
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const vec2 at(x + 0.5f, y + 0.5f);
            const float cover = maths::Clamp01(0.5f - sdf(at));
            if (cover > 0.0f) Blend(img.at(x, y), cover, colorAt(at));
        }
}

float CircleSdf(vec2 p, vec2 c, float r) { return glm::length(p - c) - r; }

// `half` is measured to the outer edge, rounding included, and the radius is cut to the shorter
// half side. With half (8, 5) and radius 2, a point 10 to the right of the centre has q = (4, -3),
// so the distance is 4 + 0 - 2 = 2, the gap to the side at 8. The min term supplies the negative
// distances deep inside, where both parts of q are below zero.
float BoxSdf(vec2 p, vec2 c, vec2 half, float radius) {
    radius = std::min(radius, std::min(half.x, half.y));
    const vec2 q = glm::abs(p - c) - half + vec2(radius);
    return glm::length(glm::max(q, vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

// Distance to the nearest point of the segment, less r, which makes a bar with round ends.
// Clamping h keeps that point between a and b. The two ends must differ, since their squared
// distance is the divisor.
float SegmentSdf(vec2 p, vec2 a, vec2 b, float r) {
    const vec2 pa = p - a, ba = b - a;
    const float h = maths::Clamp01(glm::dot(pa, ba) / glm::dot(ba, ba));
    return glm::length(pa - ba * h) - r;
}

// Convex or concave polygon (even-odd inside test).
float PolygonSdf(vec2 p, const std::vector<vec2>& v) {
    // Works on squared distances and takes one root at the end. The polygon needs at least one
    // vertex, and neighbouring vertices must differ because the edge's squared length is a divisor
    // below.
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.0f;
    // j trails i by one and starts at the last vertex, so the edge that closes the outline is
    // included.
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const vec2 e = v[j] - v[i], w = p - v[i];
        const vec2 b = w - e * maths::Clamp01(glm::dot(w, e) / glm::dot(e, e));
        d = std::min(d, glm::dot(b, b));
        // Flips the sign for each edge that crosses the horizontal line through p on its right; an
        // odd number of flips means inside, hence negative. One comparison is >= and the other <,
        // so a vertex shared by two edges is not counted twice, and horizontal edges never count.
        const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

// Alpha is kept. A factor above 1 can push a channel past 1; Blend clamps it when it stores the
// pixel.
Color Shade(const Color& c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

// Calls `paint(fromX, toX)` for bands of columns that cover 0..width, on up to four threads
// for a picture big enough to be worth them; small ones are painted here in one band.
template <class PaintColumns>
void ForColumnBands(int width, int height, const PaintColumns& paint) {
    constexpr long long kPixelsPerThread = 128 * 1024;
    const long long pixels = static_cast<long long>(width) * height;
    // hardware_concurrency may return 0 when the count is unknown; that is taken as one core.
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // One band per full 131072 pixels: 1024 x 512 gives 4 bands on four cores or more, while 512 x
    // 256 gives 1 and starts no thread.
    const int bands = static_cast<int>(std::clamp<long long>(pixels / kPixelsPerThread, 1, std::min(4, cores)));
    if (bands == 1) {
        paint(0, width);
        return;
    }
    std::vector<std::thread> helpers;
    // Rounded up so that the bands reach the last column. For a width of 1001 and 4 bands the step
    // is 251, and the last band is cut to 753..1001.
    const int step = (width + bands - 1) / bands;
    // `paint` is captured by reference and runs on several threads at once, so it may write only
    // to the columns it is given.
    for (int b = 1; b < bands; ++b)
        helpers.emplace_back([&paint, b, step, width] { paint(std::min(width, b * step), std::min(width, (b + 1) * step)); });
    // The calling thread paints the first band itself, so one helper fewer than there are bands is
    // started.
    paint(0, std::min(width, step));
    // The helpers use `paint` and whatever it refers to on the caller's stack, so they must end
    // before this returns.
    for (std::thread& t : helpers) t.join();
}

}  // namespace

std::shared_ptr<Image> Circle(int diameter, Color fill, float outline, Color outlineColor) {
    auto img = Blank(diameter, diameter, outline > 0.0f ? outlineColor : fill);
    const vec2 c(diameter * 0.5f);
    // One pixel short of the border, so the soft edge fades out inside the picture: diameter 64
    // gives radius 31, and coverage reaches 0 at 31.5.
    const float r = diameter * 0.5f - 1.0f;
    if (outline > 0.0f) {
        Paint(*img, [&](vec2 p) { return CircleSdf(p, c, r); }, outlineColor);
        // The fill lies on a whole disc of the outline colour, which leaves no gap between fill
        // and ring. A translucent fill therefore lets the outline colour show through.
        Paint(*img, [&](vec2 p) { return CircleSdf(p, c, r - outline); }, fill);
    } else {
        Paint(*img, [&](vec2 p) { return CircleSdf(p, c, r); }, fill);
    }
    return img;
}

std::shared_ptr<Image> RoundedBox(int width, int height, float radius, Color fill, float border, Color borderColor) {
    auto img = Blank(width, height, border > 0.0f ? borderColor : fill);
    const vec2 c(width * 0.5f, height * 0.5f);
    // Leaves a margin of one pixel on each side for the soft edge, as in Circle.
    const vec2 half = c - vec2(1.0f);
    if (border > 0.0f) {
        Paint(*img, [&](vec2 p) { return BoxSdf(p, c, half, radius); }, borderColor);
        // The inner radius shrinks by the border width so that both corner arcs share a centre and
        // the border stays evenly wide: radius 12 and border 2 give 10. It stops at 0 for borders
        // wider than the radius.
        Paint(*img, [&](vec2 p) { return BoxSdf(p, c, half - vec2(border), std::max(radius - border, 0.0f)); }, fill);
    } else {
        Paint(*img, [&](vec2 p) { return BoxSdf(p, c, half, radius); }, fill);
    }
    return img;
}

std::shared_ptr<Image> Arrow(int width, int height, Color fill) {
    auto img = Blank(width, height, fill);
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const float cy = h * 0.5f;
    const float shaft = h * 0.14f;
    // The head takes 0.9 of the height, but at most half the width. At 100 x 40 it starts at x =
    // 64, with a shaft of radius 5.6.
    const float headStart = w - std::min(h * 0.9f, w * 0.5f);
    const std::vector<vec2> head = {{headStart, cy - h * 0.46f}, {w - 1.5f, cy}, {headStart, cy + h * 0.46f}};
    // min joins the two shapes into one distance. Painted separately, a translucent fill would be
    // blended twice where the shaft runs into the head.
    Paint(*img, [&](vec2 p) {
        return std::min(SegmentSdf(p, {shaft + 1.5f, cy}, {headStart + 2.0f, cy}, shaft), PolygonSdf(p, head));
    }, fill);
    return img;
}

// All measures are shares of the size, so the present scales as a whole. The parts go from back to
// front: bow, body, shadow, ribbon, lid, knot.
std::shared_ptr<Image> GiftBox(int size) {
    const Color red = Color::Hex(0xE5484DFF), redDark = Color::Hex(0xC23A3FFF);
    const Color gold = Color::Hex(0xFFD166FF), goldDark = Color::Hex(0xE9B949FF);
    auto img = Blank(size, size, red);
    const float s = static_cast<float>(size);
    const vec2 bodyC(s * 0.5f, s * 0.33f), bodyH(s * 0.36f, s * 0.28f);
    const vec2 lidC(s * 0.5f, s * 0.66f), lidH(s * 0.42f, s * 0.08f);
    // Bow: two tilted loops and a knot above the lid.
    const vec2 knot(s * 0.5f, s * 0.77f);
    // Each loop is a thick dark bar, covered below by a shorter and thinner light one, which
    // leaves a dark rim.
    Paint(*img, [&](vec2 p) { return SegmentSdf(p, knot, knot + vec2(-s * 0.17f, s * 0.13f), s * 0.075f); }, goldDark);
    Paint(*img, [&](vec2 p) { return SegmentSdf(p, knot, knot + vec2(s * 0.17f, s * 0.13f), s * 0.075f); }, goldDark);
    Paint(*img, [&](vec2 p) { return SegmentSdf(p, knot, knot + vec2(-s * 0.15f, s * 0.11f), s * 0.045f); }, gold);
    Paint(*img, [&](vec2 p) { return SegmentSdf(p, knot, knot + vec2(s * 0.15f, s * 0.11f), s * 0.045f); }, gold);
    // The body's top at 0.61 lies above the lid's lower edge at 0.58, so the lid hides the seam.
    // The shadow that follows spans 0.55 to 0.61, of which the part below 0.58 stays visible.
    Paint(*img, [&](vec2 p) { return BoxSdf(p, bodyC, bodyH, s * 0.04f); }, red);
    // A soft shadow under the lid gives the body depth.
    Paint(*img, [&](vec2 p) { return BoxSdf(p, bodyC + vec2(0, bodyH.y - s * 0.03f), vec2(bodyH.x, s * 0.03f), 0.0f); }, redDark);
    Paint(*img, [&](vec2 p) { return BoxSdf(p, bodyC, vec2(s * 0.07f, bodyH.y), 0.0f); }, gold);
    Paint(*img, [&](vec2 p) { return BoxSdf(p, lidC, lidH, s * 0.035f); }, redDark);
    // Raised by as much as it is shrunk, so its top meets the top of the dark lid while a dark
    // line of 0.024 is left below and 0.012 at each side.
    Paint(*img, [&](vec2 p) { return BoxSdf(p, lidC + vec2(0, s * 0.012f), lidH - vec2(s * 0.012f), s * 0.03f); }, red);
    Paint(*img, [&](vec2 p) { return BoxSdf(p, lidC, vec2(s * 0.075f, lidH.y), 0.0f); }, goldDark);
    Paint(*img, [&](vec2 p) { return CircleSdf(p, knot, s * 0.055f); }, goldDark);
    return img;
}

std::shared_ptr<Image> Coin(int size) {
    const Color rim = Color::Hex(0xD98E04FF), face = Color::Hex(0xFFC83DFF), shine = Color::Hex(0xFFE08AFF);
    auto img = Blank(size, size, rim);
    const float s = static_cast<float>(size);
    const vec2 c(s * 0.5f);
    const float r = s * 0.5f - 1.0f;
    Paint(*img, [&](vec2 p) { return CircleSdf(p, c, r); }, rim);
    Paint(*img, [&](vec2 p) { return CircleSdf(p, c, r * 0.84f); }, face);
    // max(a, -b) cuts shape b out of shape a. The disc cut out is shifted right and down, so a
    // crescent remains at the upper left of the face.
    Paint(*img, [&](vec2 p) {
        return std::max(CircleSdf(p, c, r * 0.84f), -CircleSdf(p, c + vec2(r * 0.12f, -r * 0.12f), r * 0.82f));
    }, shine);
    std::vector<vec2> star;
    // Ten corners, 36 degrees apart, alternate between radius 0.5 r and 0.22 r. The first is at 90
    // degrees, so one point of the star is straight up.
    for (int i = 0; i < 10; ++i) {
        const float a = maths::kPi * 0.5f + i * maths::kPi / 5.0f;
        const float rr = (i % 2 == 0 ? 0.5f : 0.22f) * r;
        star.push_back(c + vec2(std::cos(a), std::sin(a)) * rr);
    }
    Paint(*img, [&](vec2 p) { return PolygonSdf(p, star); }, Shade(rim, 1.05f));
    return img;
}

std::shared_ptr<Image> BackdropHills(int width, int height, std::uint32_t seed) {
    auto img = Blank(width, height, Color::White());
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    // Unsigned arithmetic wraps, so a seed gives the same skyline on every run. The phases are
    // drawn in a fixed order; one more call to next() in between would change the hills for
    // existing seeds.
    std::uint32_t state = seed * 2654435761u + 12345u;
    auto next = [&] {
        state = state * 1664525u + 1013904223u;
        // Keeps the upper 24 bits, which a float holds exactly, so the result stays below 1. The
        // low bits of such a generator repeat soonest.
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    };
    // base and amp are shares of the picture's height, periods are whole waves across its width,
    // and the phases are filled in below.
    struct Layer {
        float base, amp, alpha;
        int periods[3];
        float phase[3];
    };
    // Ordered from far to near, since later layers paint over earlier ones. The sine weights below
    // add up to 1, so a skyline stays within base ± amp: 0.46 to 0.78 for the first.
    Layer layers[3] = {{0.62f, 0.16f, 0.35f, {1, 3, 5}, {}}, {0.45f, 0.14f, 0.6f, {2, 3, 7}, {}},
                       {0.26f, 0.10f, 1.0f, {1, 4, 6}, {}}};
    for (auto& l : layers)
        for (float& p : l.phase) p = next() * 2.0f * maths::kPi;
    std::vector<float> top[3], slope[3];
    for (int k = 0; k < 3; ++k) {
        const Layer& l = layers[k];
        // Whole periods across the width make the skyline join at the tile edges.
        auto height01 = [&](float x) {
            const float t = x / w * 2.0f * maths::kPi;
            return l.base + l.amp * (0.6f * std::sin(l.periods[0] * t + l.phase[0]) +
                                     0.3f * std::sin(l.periods[1] * t + l.phase[1]) +
                                     0.1f * std::sin(l.periods[2] * t + l.phase[2]));
        };
        top[k].resize(static_cast<std::size_t>(width));
        slope[k].resize(static_cast<std::size_t>(width));
        // The sines are worked out once per column here, so the painting below only looks them up
        // per pixel.
        for (int x = 0; x < width; ++x) {
            const float px = x + 0.5f;
            top[k][static_cast<std::size_t>(x)] = height01(px) * h;
            // Steepness in pixels per pixel, from the heights one pixel to either side.
            const float s = (height01(px + 1.0f) - height01(px - 1.0f)) * 0.5f * h;
            // Turns a vertical gap into the distance square to the skyline, so steep parts get an
            // edge as soft as flat ones. At a steepness of 1 the factor is 0.707.
            slope[k][static_cast<std::size_t>(x)] = 1.0f / std::sqrt(1.0f + s * s);
        }
    }
    // Columns are independent, so bands of them are painted side by side (a wide backdrop is
    // painted while its scene starts), each band layer over layer as one painter would.
    auto paintColumns = [&](int fromX, int toX) {
        for (int k = 0; k < 3; ++k) {
            const std::vector<float>& tk = top[k];
            const std::vector<float>& sk = slope[k];
            // Cover ends half a pixel across the skyline: (y + 0.5 - top) * slope >= 0.5.
            Paint(*img, [&](vec2 p) {
                // p.x is the column plus 0.5, so truncating gives back the column.
                const auto x = static_cast<std::size_t>(p.x);
                return (p.y - tk[x]) * sk[x];
            }, Color(1, 1, 1, layers[k].alpha), [&](int x) {
                const auto i = static_cast<std::size_t>(x);
                // For a top of 100.2 on flat ground this gives 102 rows. The last one with any
                // cover is row 100, so the bound errs on the side of testing too many.
                return static_cast<int>(std::ceil(tk[i] + 0.5f / sk[i])) + 1;
            }, fromX, toX);
        }
    };
    // The tables are complete by now and are only read from here on, and no two bands share a
    // pixel, so no locking is needed.
    ForColumnBands(width, height, paintColumns);
    return img;
}

std::shared_ptr<Image> SoftDot(int size) {
    auto img = Blank(size, size, Color::White());
    const float r = size * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float d = glm::length(vec2(x + 0.5f - r, y + 0.5f - r)) / r;
            const float t = maths::Clamp01(1.0f - d);
            // Only alpha is written; the colour stays white from Blank. The curve t * t * (3 - 2t)
            // is level at both ends, so neither centre nor rim shows a ring. Halfway out it gives
            // 0.5, stored as 128; the corners lie beyond d = 1 and get 0.
            img->at(x, y)[3] = static_cast<std::uint8_t>(t * t * (3.0f - 2.0f * t) * 255.0f + 0.5f);
        }
    return img;
}

std::shared_ptr<Image> Sunburst(int size, int rays) {
    auto img = Blank(size, size, Color::White());
    const float r = size * 0.5f;
    rays = std::max(rays, 3);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const vec2 p(x + 0.5f - r, y + 0.5f - r);
            const float d = glm::length(p) / r;
            // The angle counted in rays. atan2 jumps by a full turn on the left side, which is a
            // whole number of rays here, so the pattern joins without a seam.
            const float a = std::atan2(p.y, p.x) / (2.0f * maths::kPi) * rays;
            const float f = std::abs(a - std::floor(a) - 0.5f) * 2.0f;       // 0 mid-ray .. 1 between
            // A ray fills 0.55 of its sector. r * d is the distance from the centre in pixels,
            // which keeps the edge equally soft along the ray. Towards the centre the value tends
            // to 0.5, so the rays melt together there.
            const float ray = maths::Clamp01((0.55f - f) * r * d * 0.25f + 0.5f);  // ~1 px soft edges
            const float fade = maths::Clamp01(1.0f - d);
            // The factor 1.4 is clamped, so the middle of a ray stays opaque until fade drops
            // below 1 / 1.4, about 0.29 of the way out.
            img->at(x, y)[3] = static_cast<std::uint8_t>(maths::Clamp01(ray * fade * 1.4f) * 255.0f + 0.5f);
        }
    return img;
}

// Drawn on a 64-unit grid, y down, shape for shape as packaging/icons/holeshot.svg draws it.
std::shared_ptr<Image> GameIcon(int size) {
    const Color skyTop = Color::Hex(0x1B2A4AFF), skyBottom = Color::Hex(0xF49A6CFF), ground = Color::Hex(0x2BB673FF),
                hole = Color::Hex(0x0D1120FF), flag = Color::Hex(0xFF7A3DFF), ball = Color::Hex(0xFFD23FFF),
                trail = Color(1.0f, 1.0f, 1.0f, 0.7f);
    auto img = Blank(size, size, skyTop);
    const float k = static_cast<float>(size) / 64.0f;  // pixels per grid unit
    // From pixels with y up to grid units with y down: at size 128 (k = 2), pixel position (64,
    // 128) becomes (32, 0), the middle of the top edge.
    auto grid = [k](vec2 p) { return vec2(p.x / k, 64.0f - p.y / k); };
    // A shape given in grid units, painted in pixels.
    auto paint = [&](const std::function<float(vec2)>& shape, const std::function<Color(vec2)>& colorAt) {
        // The shape answers in grid units; multiplying by k makes that pixels, so edges stay one
        // pixel soft at any icon size.
        PaintWith(*img, [&](vec2 p) { return shape(grid(p)) * k; }, [&](vec2 p) { return colorAt(grid(p)); });
    };
    auto plain = [](Color c) { return [c](vec2) { return c; }; };
    auto tile = [](vec2 q) { return BoxSdf(q, vec2(32.0f), vec2(30.0f), 12.0f); };
    paint(tile, [&](vec2 q) { return Color::Lerp(skyTop, skyBottom, maths::Clamp01((q.y - 2.0f) / 60.0f)); });
    paint([&](vec2 q) { return std::max(tile(q), 44.0f - q.y); }, plain(ground));
    paint([](vec2 q) { return std::max(CircleSdf(q, {37.0f, 44.0f}, 7.0f), 44.0f - q.y); }, plain(hole));
    paint([](vec2 q) { return SegmentSdf(q, {37.0f, 44.0f}, {37.0f, 19.0f}, 1.0f); }, plain(Color::White()));
    // Starts at x = 38, the right-hand edge of the pole, which has its centre at 37 and a radius
    // of 1.
    const std::vector<vec2> pennant{{38.0f, 19.0f}, {49.0f, 23.5f}, {38.0f, 28.0f}};
    paint([&](vec2 q) { return PolygonSdf(q, pennant); }, plain(flag));
    const vec2 dots[] = {{7.0f, 40.0f}, {9.0f, 34.5f}, {12.0f, 30.0f}};
    for (const vec2 d : dots) paint([d](vec2 q) { return CircleSdf(q, d, 1.6f); }, plain(trail));
    paint([](vec2 q) { return CircleSdf(q, {18.0f, 25.0f}, 5.5f); }, plain(ball));
    return img;
}

}  // namespace engine::pictures
