// Pictures drawn in code: soft edges, no dark fringes, tiles that join.
#include <gtest/gtest.h>

#include "engine/render/Pictures.h"

using namespace engine;

namespace {

// Draws pictures and inspects their raw bytes, by single alpha samples, by counts over rows or
// columns, and by a hash of the whole buffer. A pixel is four bytes with alpha last, and row 0 is
// the bottom of the picture. The hash test pins exact bytes, so a change in the backdrop too small
// for the other tests still fails there.
int Alpha(const std::shared_ptr<Image>& img, int x, int y) { return img->at(x, y)[3]; }

TEST(Pictures, ShapesHaveSoftEdgesAndCarryTheirColourIntoTransparentPixels) {
    auto circle = pictures::Circle(64, Color::Hex(0xFF8000FF));
    ASSERT_EQ(circle->width, 64);
    EXPECT_EQ(Alpha(circle, 32, 32), 255);
    EXPECT_EQ(Alpha(circle, 0, 0), 0);
    int partial = 0;
    // Going from the left side to the middle crosses the rim once, so the count is the width of
    // one soft edge in pixels.
    for (int x = 0; x < 32; ++x)
        if (const int a = Alpha(circle, x, 32); a > 0 && a < 255) ++partial;
    EXPECT_GE(partial, 1) << "an antialiased edge, not a hard step";
    EXPECT_LE(partial, 3);
    EXPECT_EQ(circle->at(0, 0)[0], 255) << "transparent pixels keep the fill colour, so filtering shows no fringe";
    // The 0x80 byte of the fill colour, 128 in decimal.
    EXPECT_EQ(circle->at(0, 0)[1], 128);

    auto box = pictures::RoundedBox(100, 40, 12.0f);
    EXPECT_EQ(Alpha(box, 50, 20), 255);
    // With radius 12 the arc is centred at (12, 12). This pixel's middle, (1.5, 1.5), is about
    // 14.8 away, so it lies outside.
    EXPECT_EQ(Alpha(box, 1, 1), 0) << "the corner is rounded off";
    EXPECT_EQ(Alpha(box, 50, 1), 255);
}

TEST(Pictures, EveryPictureIsDrawnAtItsSize) {
    const std::shared_ptr<Image> all[] = {pictures::Arrow(96, 48), pictures::GiftBox(64), pictures::Coin(64),
                                          pictures::SoftDot(32), pictures::Sunburst(64), pictures::BackdropHills(128, 64)};
    for (const auto& img : all) {
        ASSERT_GT(img->width, 0);
        EXPECT_EQ(img->pixels.size(), static_cast<std::size_t>(img->width) * img->height * 4);
        int opaque = 0;
        // Starts at the first alpha byte and steps by whole pixels. Each comparison adds 0 or 1,
        // and faint pixels count as well.
        for (std::size_t i = 3; i < img->pixels.size(); i += 4) opaque += img->pixels[i] > 0;
        EXPECT_GT(opaque, 0);
    }
}

TEST(Pictures, BackdropHillsJoinAcrossTileEdges) {
    auto hills = pictures::BackdropHills(256, 128, 5);
    int differing = 0;
    // Columns 0 and 255 become neighbours when the picture repeats. Alpha steps up to 40 are
    // allowed for the soft skyline.
    for (int y = 0; y < hills->height; ++y) differing += std::abs(Alpha(hills, 0, y) - Alpha(hills, 255, y)) > 40;
    EXPECT_LE(differing, 2) << "the skyline at the left edge continues the right edge";
    EXPECT_EQ(Alpha(hills, 128, 2), 255) << "solid at the bottom";
    EXPECT_EQ(Alpha(hills, 128, 126), 0) << "clear sky at the top";
}

}  // namespace

namespace engine {
namespace {

std::uint64_t PixelHash(const Image& img) {
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a
    // Unsigned overflow wraps modulo 2^64, which keeps the result the same on every platform.
    for (std::uint8_t b : img.pixels) h = (h ^ b) * 1099511628211ull;
    return h;
}

// A wide backdrop is painted in bands of columns on several threads; it must stay the picture
// one painter made, byte for byte (the hashes are of that painter's pictures).
TEST(Pictures, BackdropPaintedInBandsIsThePictureOnePainterMade) {
    struct Case {
        int width, height;
        std::uint32_t seed;
        std::uint64_t hash;
    };
    const Case cases[] = {{2048, 256, 1, 11709943568106009249ull},
                          {2048, 256, 4, 7076731507968236106ull},
                          {1000, 300, 7, 11141555648097267921ull},  // bands of unequal width
                          {256, 128, 5, 5578411097919282089ull}};   // one band
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " seed " + std::to_string(c.seed));
        EXPECT_EQ(PixelHash(*pictures::BackdropHills(c.width, c.height, c.seed)), c.hash);
    }
}

}  // namespace
}  // namespace engine
