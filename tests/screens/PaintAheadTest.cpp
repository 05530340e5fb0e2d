// Pictures drawn ahead, side by side on threads: the screens then take the very pictures drawn
// ahead, which are the ones a single painter makes, and pictures already kept are not drawn again.
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "engine/render/Pictures.h"
#include "engine/testing/TestRuntime.h"
#include "scenes/ShotScreensParts.h"

namespace {

using scenes::shotscreens::NamedPicture;

TEST(PaintAhead, ScreensTakeThePicturesDrawnAheadAndKeptOnesAreNotDrawnAgain) {
    engine::testing::TestRuntime tr;
    engine::Runtime& rt = tr.runtime();
    std::atomic<int> drawn{0};
    auto counted = [&drawn](auto draw) {
        return [&drawn, draw] {
            ++drawn;
            return std::shared_ptr<const engine::Image>(draw());
        };
    };
    const std::vector<NamedPicture> pictures = {
        {"coin", counted([] { return engine::pictures::Coin(96); })},
        {"gift", counted([] { return engine::pictures::GiftBox(128); })},
        {"rays", counted([] { return engine::pictures::Sunburst(128, 12); })},
    };
    const auto kept = scenes::shotscreens::Picture(rt, pictures[0]);  // drawn before, on its own
    ASSERT_EQ(drawn, 1);

    scenes::shotscreens::PaintAhead(rt, pictures);
    EXPECT_EQ(drawn, 3) << "the kept picture is not drawn again";
    EXPECT_EQ(scenes::shotscreens::Picture(rt, pictures[0]), kept);
    const auto gift = scenes::shotscreens::Picture(rt, pictures[1]);
    const auto rays = scenes::shotscreens::Picture(rt, pictures[2]);
    EXPECT_EQ(drawn, 3) << "the screens take what was drawn ahead";
    EXPECT_EQ(gift->pixels, engine::pictures::GiftBox(128)->pixels);
    EXPECT_EQ(rays->pixels, engine::pictures::Sunburst(128, 12)->pixels);

    scenes::shotscreens::PaintAhead(rt, pictures);  // a second start of the scene
    EXPECT_EQ(drawn, 3);
}

}  // namespace
