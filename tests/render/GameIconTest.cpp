// The game's icon as the window and the icon theme get it: the same picture at every size, on
// a rounded tile with see-through corners.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/render/Pictures.h"

namespace {

// The colour at a point of the icon's 64-unit grid (y down, as in holeshot.svg).
struct Rgba {
    int r, g, b, a;
};
Rgba At(const engine::Image& img, float gx, float gy) {
    const int x = static_cast<int>(gx / 64.0f * img.width), y = img.height - 1 - static_cast<int>(gy / 64.0f * img.height);
    const std::uint8_t* p = const_cast<engine::Image&>(img).at(x, y);
    return {p[0], p[1], p[2], p[3]};
}

TEST(GameIcon, EverySizeShowsTheBallTheHillAndTheHoleOnARoundedTile) {
    for (int size : {16, 48, 512}) {
        const auto icon = engine::pictures::GameIcon(size);
        ASSERT_EQ(icon->width, size);
        ASSERT_EQ(icon->height, size);
        EXPECT_EQ(At(*icon, 0.5f, 0.5f).a, 0) << size << ": a corner outside the tile";
        const Rgba ball = At(*icon, 18, 25), ground = At(*icon, 55, 52), hole = At(*icon, 34, 48), sky = At(*icon, 32, 5);
        EXPECT_GT(ball.r, 200) << size;
        EXPECT_GT(ball.g, 170) << size;
        EXPECT_LT(ball.b, 120) << size << ": the ball is gold";
        EXPECT_GT(ground.g, ground.r + 60) << size << ": the hill is green";
        if (size >= 48) EXPECT_LT(hole.r + hole.g + hole.b, 120) << size << ": the hole is dark";
        EXPECT_GT(sky.b, sky.r) << size << ": the sky is evening blue at the top";
        EXPECT_EQ(sky.a, 255) << size;
    }
}

}  // namespace
