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
    bool solid;    // has a solid part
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
// between two bands: the bands' solid parts do not meet at that cut.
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
    {"circle", [] { return pictures::Circle(24); }, 2, 0.93, true},
    {"ring", [] { return pictures::Circle(30, Color::White(), 3.0f, Color::Black()); }, 3, 0.93, true},
    {"soft dot", [] { return pictures::SoftDot(32); }, 4, 0.96, false},
    {"arrow", [] { return pictures::Arrow(40, 20); }, 5, 0.7, true},
    {"hills", [] { return pictures::BackdropHills(256, 64, 3); }, 8, 0.7, true},
    {"one pixel", OnePixel, 4, 0.11, false},
    {"plain", Plain, 4, 1.0, true},
    {"steps", Steps, 8, 1.0, true},
};

TEST(SpriteOutline, HoldsEveryVisibleTexelAndOnlySolidOnesInItsMiddle) {
    for (const Fixture& f : kFixtures) {
        SCOPED_TRACE(f.name);
        const auto img = f.make();
        const SpriteOutline o = OutlineOf(*img, f.bandWidth);
        ASSERT_GE(o.cuts.size(), 2u);
        EXPECT_EQ(o.cuts.front().x, 0);
        EXPECT_EQ(o.cuts.back().x, img->width);
        for (const auto& c : o.cuts) {
            // In order, or a trapezoid would fold over and draw its pixels twice.
            EXPECT_LE(c.bottom, c.solidLow);
            EXPECT_LE(c.solidLow, c.solidHigh);
            EXPECT_LE(c.solidHigh, c.top);
            EXPECT_GE(c.bottom, 0.0f);
            EXPECT_LE(c.top, static_cast<float>(img->height));
        }
        int missed = 0, wrongSolid = 0, solidPoints = 0;
        // Points a quarter texel apart over the whole picture, the way pixels sample it.
        for (float py = 0.125f; py < img->height; py += 0.25f)
            for (float px = 0.125f; px < img->width; px += 0.25f) {
                std::size_t k = 0;
                while (o.cuts[k + 1].x < px) ++k;
                const auto &a = o.cuts[k], &b = o.cuts[k + 1];
                const std::uint8_t* t[4];
                Footprint(*img, px, py, t);
                const bool visible = t[0][3] || t[1][3] || t[2][3] || t[3][3];
                using Cut = SpriteOutline::Cut;
                if (visible && (py < Lerp(a, b, &Cut::bottom, px) || py > Lerp(a, b, &Cut::top, px))) ++missed;
                if (py > Lerp(a, b, &Cut::solidLow, px) && py < Lerp(a, b, &Cut::solidHigh, px)) {
                    ++solidPoints;
                    for (const std::uint8_t* texel : t)
                        if (!std::equal(texel, texel + 4, o.solid)) {
                            ++wrongSolid;
                            break;
                        }
                }
            }
        EXPECT_EQ(missed, 0) << "visible points outside the outline";
        EXPECT_EQ(wrongSolid, 0) << "solid points that filtering reads other texels for";
        EXPECT_EQ(o.hasSolid, f.solid);
        EXPECT_EQ(solidPoints > 0, f.solid);
        const double whole = static_cast<double>(img->width) * img->height;
        EXPECT_LE(o.Area(), f.share * whole);
        EXPECT_LE(o.SolidArea(), o.Area());
    }
}

TEST(SpriteOutline, PlainPictureIsSolidThroughoutAndAnEmptyOneHasNoArea) {
    const SpriteOutline plain = OutlineOf(*Plain(), 3);
    EXPECT_DOUBLE_EQ(plain.SolidArea(), 64.0) << "the edge texels are read again beyond the sides";
    EXPECT_EQ(plain.solid[0], 200);
    EXPECT_EQ(plain.solid[3], 255);
    EXPECT_EQ(plain.cuts.size(), 4u) << "bands of 3, 3 and 2 columns";

    const SpriteOutline empty = OutlineOf(Image(10, 10), 4);
    EXPECT_EQ(empty.Area(), 0.0);
    EXPECT_FALSE(empty.hasSolid);
}

}  // namespace
