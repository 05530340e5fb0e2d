// A sprite's outline: its trapezoids hold everything filtering can make visible, their solid
// middles only the solid colour, and they are smaller than the whole picture where it has
// empty parts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "engine/render/Pictures.h"
#include "engine/render/SpriteOutline.h"

using namespace engine;

namespace {

// The texel at (x, y), the picture's edge texels standing in beyond its sides.
const std::uint8_t* Texel(const Image& img, int x, int y) {
    x = std::clamp(x, 0, img.width - 1);
    y = std::clamp(y, 0, img.height - 1);
    return &img.pixels[(static_cast<std::size_t>(y) * img.width + x) * 4];
}

// The four texels bilinear filtering reads at texel-space point (px, py).
void Footprint(const Image& img, float px, float py, const std::uint8_t* out[4]) {
    const int x = static_cast<int>(std::floor(px - 0.5f)), y = static_cast<int>(std::floor(py - 0.5f));
    out[0] = Texel(img, x, y);
    out[1] = Texel(img, x + 1, y);
    out[2] = Texel(img, x, y + 1);
    out[3] = Texel(img, x + 1, y + 1);
}

float Lerp(const SpriteOutline::Cut& a, const SpriteOutline::Cut& b, float SpriteOutline::Cut::*row, float px) {
    const float t = (px - static_cast<float>(a.x)) / static_cast<float>(b.x - a.x);
    return a.*row + (b.*row - a.*row) * t;
}

struct Fixture {
    std::string name;
    std::function<std::shared_ptr<Image>()> make;
    int bandWidth;
    double share;  // at most this share of the picture's area is in the outline
    int flats;     // flat values found (the hills: their three layers)
};

std::shared_ptr<Image> OnePixel() {
    auto img = std::make_shared<Image>(20, 12);
    img->at(13, 7)[3] = 1;
    return img;
}

std::shared_ptr<Image> Plain() {
    auto img = std::make_shared<Image>(8, 8);
    std::fill(img->pixels.begin(), img->pixels.end(), 200);
    for (std::size_t i = 3; i < img->pixels.size(); i += 4) img->pixels[i] = 255;
    return img;
}

// Opaque white low on the left and high on the right, joined by two full columns at the cut
// between two bands.
std::shared_ptr<Image> Steps() {
    auto img = std::make_shared<Image>(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if (x == 7 || x == 8 || (x < 7 ? y < 6 : y >= 9)) {
                std::uint8_t* p = img->at(x, y);
                p[0] = p[1] = p[2] = p[3] = 255;
            }
    return img;
}

const Fixture kFixtures[] = {
    {"circle", [] { return pictures::Circle(24); }, 2, 0.93, 2},
    {"ring", [] { return pictures::Circle(30, Color::White(), 3.0f, Color::Black()); }, 3, 0.93, 4},
    {"soft dot", [] { return pictures::SoftDot(32); }, 4, 0.96, 4},
    {"arrow", [] { return pictures::Arrow(40, 20); }, 5, 0.7, 2},
    {"hills", [] { return pictures::BackdropHills(256, 64, 3); }, 8, 0.7, 3},
    {"one pixel", OnePixel, 4, 0.11, 0},
    {"plain", Plain, 4, 1.0, 1},
    {"steps", Steps, 8, 1.0, 1},
};

TEST(SpriteOutline, HoldsEveryVisibleTexelAndReadsNoneForItsFlatParts) {
    for (const Fixture& f : kFixtures) {
        SCOPED_TRACE(f.name);
        const auto img = f.make();
        const SpriteOutline o = OutlineOf(*img, f.bandWidth);
        ASSERT_FALSE(o.bands.empty());
        ASSERT_EQ(o.cuts.size(), o.bands.size() + 1);
        EXPECT_EQ(o.bands.front().x0, 0);
        EXPECT_EQ(o.bands.back().x1, img->width);
        for (std::size_t b = 0; b < o.bands.size(); ++b) {
            const auto& band = o.bands[b];
            if (b > 0) EXPECT_EQ(band.x0, o.bands[b - 1].x1) << "bands side by side";
            for (std::size_t i = 0; i < band.spans.size(); ++i) {
                // In order and touching, or parts would be drawn twice or not at all.
                EXPECT_LT(band.spans[i].low, band.spans[i].high);
                if (i > 0) EXPECT_EQ(band.spans[i].low, band.spans[i - 1].high);
                EXPECT_LT(band.spans[i].flat, static_cast<int>(o.flats.size()));
            }
            if (!band.spans.empty()) {
                EXPECT_GE(band.spans.front().low, 0.0f);
                EXPECT_LE(band.spans.back().high, static_cast<float>(img->height));
            }
        }
        int missed = 0, missedByCuts = 0, wrongFlat = 0, flatPoints = 0;
        // Points a quarter texel apart over the whole picture, the way pixels sample it.
        for (float py = 0.125f; py < img->height; py += 0.25f)
            for (float px = 0.125f; px < img->width; px += 0.25f) {
                std::size_t k = 0;
                while (o.bands[k].x1 < px) ++k;
                const std::uint8_t* t[4];
                Footprint(*img, px, py, t);
                const bool visible = t[0][3] || t[1][3] || t[2][3] || t[3][3];
                const SpriteOutline::Span* in = nullptr;
                for (const auto& span : o.bands[k].spans)
                    if (py >= span.low && py <= span.high) in = &span;
                if (visible && !in) ++missed;
                using Cut = SpriteOutline::Cut;
                const auto &a = o.cuts[k], &b = o.cuts[k + 1];
                if (visible && (py < Lerp(a, b, &Cut::bottom, px) || py > Lerp(a, b, &Cut::top, px))) ++missedByCuts;
                if (in && in->flat >= 0) {
                    ++flatPoints;
                    const auto& value = o.flats[static_cast<std::size_t>(in->flat)];
                    for (const std::uint8_t* texel : t)
                        if (!std::equal(texel, texel + 4, value.begin())) {
                            ++wrongFlat;
                            break;
                        }
                }
            }
        EXPECT_EQ(missed, 0) << "visible points outside the bands' spans";
        EXPECT_EQ(missedByCuts, 0) << "visible points outside the trapezoids";
        EXPECT_EQ(wrongFlat, 0) << "flat points that filtering reads other texels for";
        EXPECT_EQ(static_cast<int>(o.flats.size()), f.flats);
        EXPECT_EQ(flatPoints > 0, o.FlatArea() > 0.0);
        const double whole = static_cast<double>(img->width) * img->height;
        EXPECT_LE(o.Area(), f.share * whole);
        EXPECT_LE(o.FlatArea(), o.Area());
    }
}

TEST(SpriteOutline, PlainPictureIsFlatThroughoutAndAnEmptyOneHasNoArea) {
    const SpriteOutline plain = OutlineOf(*Plain(), 3);
    EXPECT_DOUBLE_EQ(plain.FlatArea(), 64.0) << "the edge texels are read again beyond the sides";
    ASSERT_EQ(plain.flats.size(), 1u);
    EXPECT_EQ(plain.flats[0][0], 200);
    EXPECT_EQ(plain.flats[0][3], 255);
    EXPECT_EQ(plain.bands.size(), 3u) << "bands of 3, 3 and 2 columns";

    const SpriteOutline empty = OutlineOf(Image(10, 10), 4);
    EXPECT_EQ(empty.Area(), 0.0);
    EXPECT_TRUE(empty.flats.empty());
}

}  // namespace
