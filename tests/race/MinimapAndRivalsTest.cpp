// The minimap follows every car of a real race, and computer cars never wear a person's colour.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TrackSceneFixture.h"

#include "engine/testing/TestRuntime.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/UiImage.h"
#include "platform/StoredKeys.h"
#include "platform/racingkit/VehicleController.h"
#include "race/Game_Manager.h"
#include "race/Minimap.h"
#include "race/RivalPaint.h"

namespace {

using engine::Color;

TEST(RivalPaint, AComputerSlotKeepsItsCarUnlessItWearsAPersonsColour) {
    const Color yellow = Color::Hex(0xF5C518FF), darkYellow = Color::Hex(0xF2C230FF), orange = Color::Hex(0xF26B1DFF),
                blue = Color::Hex(0x1F5FBFFF), white = Color::Hex(0xECECE6FF);
    // kSamePaint is the dividing line: two paints closer than this count as the same colour, and
    // those further apart as different.
    EXPECT_LT(race::PaintDistance(yellow, darkYellow), race::kSamePaint) << "two yellows are one colour on the grid";
    EXPECT_GT(race::PaintDistance(yellow, orange), race::kSamePaint);
    EXPECT_FLOAT_EQ(race::PaintDistance(blue, blue), 0.0f);

    // The position in this list is the car number used below: 0 orange, 1 dark yellow, 2 blue, 3
    // white.
    const std::vector<Color> slot = {orange, darkYellow, blue, white};
    // One row of the table: the car stored for a computer slot, the paints people already wear,
    // and the car number expected back. In the third row the stored blue is too close to the
    // second person's blue, and dark yellow is too close to the first person's yellow, so white,
    // number 3, is chosen.
    struct Case {
        int stored;
        std::vector<Color> taken;
        int expected;
        const char* why;
    } cases[] = {
        {1, {blue}, 1, "clear of every person: the stored car"},
        {1, {yellow}, 2, "a yellow person: the car furthest from yellow"},
        {2, {yellow, Color::Hex(0x1A50B0FF)}, 3, "blue and yellow people: the car furthest from both"},
        {1, {}, 1, "nobody to clash with"},
        {7, {yellow}, 7, "a stored number out of range is left for the race's own check"},
        {-1, {yellow}, -1, "so is a negative one"},
    };
    for (const Case& c : cases) EXPECT_EQ(race::DistinctCarChoice(slot, c.stored, c.taken), c.expected) << c.why;
    // With an empty paint list the stored number comes back unchanged, even though a person's
    // colour is given.
    EXPECT_EQ(race::DistinctCarChoice({}, 0, {yellow}), 0) << "no paints known: nothing to choose by";
}

// Runs a real track scene in Arcade mode. The runtime reference is taken from tr, so tr has to
// stay declared before it.
struct RaceOnTrack : ::testing::Test {
    engine::testing::TestRuntime tr{1, 1.0f / 60.0f};
    engine::Runtime& rt = tr.runtime();

    // Loads the first track and steps until the game manager exists and lists four cars, giving up
    // after 600 steps. Settings the race reads while it is built, such as the car choices, have to
    // be stored before this call.
    void Load(int players) {
        tr.log().SetEcho(false);
        tracktest::LoadFirstTrack(rt, "Arcade", players);
        ASSERT_TRUE(tr.StepUntil([&] {
            race::Game_Manager* gm = race::Game_Manager::instance(rt);
            return gm && gm->list_Cars.size() == 4;
        }, 600));
        tr.Step(2);
    }
    // Plain pointers in slot order, index 0 being person 1. An entry can be null, which is why the
    // colour test checks each one before using it.
    std::vector<platform::VehicleController*> cars() {
        std::vector<platform::VehicleController*> out;
        for (auto& c : race::Game_Manager::instance(rt)->list_Cars) out.push_back(c.get());
        return out;
    }
};

TEST_F(RaceOnTrack, RivalsAvoidTheColoursOfBothPeople) {
    // Person 1 chose the yellow car and person 2 the purple one; slot 3's stored car is yellow
    // too and slot 4's purple.
    tr.settings().SetInt(platform::keys::CarChoice(0), 1);
    // The keys count from 0 while slots count from 1, so slots 1 to 4 are given cars 1, 3, 2 and
    // 0.
    tr.settings().SetInt(platform::keys::CarChoice(1), 3);
    tr.settings().SetInt(platform::keys::CarChoice(2), 2);
    tr.settings().SetInt(platform::keys::CarChoice(3), 0);
    Load(2);
    const std::vector<platform::VehicleController*> c = cars();
    ASSERT_EQ(c.size(), 4u);
    for (auto* car : c) ASSERT_NE(car, nullptr);
    EXPECT_EQ(c[0]->object()->name(), "Sparrow") << "people drive what they chose";
    EXPECT_EQ(c[1]->object()->name(), "Bison");
    // Indices 2 and 3 are the computer cars, 0 and 1 the people. All four pairs are compared,
    // because a rival moved away from one person's colour could land on the other's.
    for (int rival : {2, 3})
        for (int person : {0, 1})
            EXPECT_GE(race::PaintDistance(c[static_cast<std::size_t>(rival)]->paint, c[static_cast<std::size_t>(person)]->paint),
                      race::kSamePaint)
                << c[static_cast<std::size_t>(rival)]->object()->name() << " against " << c[static_cast<std::size_t>(person)]->object()->name();
    // A rival's replacement car is for this race only: the setting still reads 2 after the cars
    // are built.
    EXPECT_EQ(tr.settings().GetInt(platform::keys::CarChoice(2)), 2) << "the stored choice is the player's, left alone";
}

TEST_F(RaceOnTrack, TheMinimapShowsTheTrackAndEveryCarWhereItIs) {
    Load(1);
    engine::SceneObject* canvas = rt.Find("Canvas_MainMenu");
    ASSERT_NE(canvas, nullptr);
    engine::Transform* mapObject = canvas->transform()->Find("Page_Race/P1_Hud/Minimap");
    ASSERT_NE(mapObject, nullptr);
    auto* map = mapObject->object()->GetComponent<race::Minimap>();
    ASSERT_NE(map, nullptr);
    // The cars have to have left the grid, or a map that placed its dots once and never moved them
    // would pass as well.
    tr.StepSeconds(6.0);  // the countdown, then a few seconds of racing

    int trackDots = 0;
    for (engine::Transform* t : mapObject->children()) {
        // Only children whose name begins with TrackDot are counted; the map has others, such as
        // the Cars layer.
        if (t->object()->name().rfind("TrackDot", 0) != 0) continue;
        ++trackDots;
        const auto* r = t->object()->GetComponent<engine::LayoutRect>();
        // Anchors are fractions of the map's own rectangle, so 0 to 1 on both axes means inside it
        // at whatever size it is drawn.
        EXPECT_TRUE(r->anchorMin.x >= 0.0f && r->anchorMin.x <= 1.0f && r->anchorMin.y >= 0.0f && r->anchorMin.y <= 1.0f)
            << t->object()->name() << " lies outside the map";
    }
    // Compared with the map's own setting, so dots that were not made, or were made under another
    // name, are noticed.
    EXPECT_EQ(trackDots, map->trackDots);

    engine::Transform* layer = mapObject->Find("Cars");
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(layer->children().size(), 4u);
    for (platform::VehicleController* car : cars()) {
        // Dots are found by the name of the car's object, so the cars in a race need different
        // names.
        engine::Transform* dot = layer->Find("Car_" + car->object()->name());
        ASSERT_NE(dot, nullptr) << car->object()->name();
        const auto* r = dot->object()->GetComponent<engine::LayoutRect>();
        // The expected place comes from the map's own projection of the car's present position.
        // This checks that the dots keep up with the cars, not that the projection itself is
        // right.
        const engine::vec2 at = map->MapPoint(car->transform()->position());
        EXPECT_NEAR(r->anchorMin.x, at.x, 1e-4f) << car->object()->name();
        EXPECT_NEAR(r->anchorMin.y, at.y, 1e-4f) << car->object()->name();
        const auto* paint = dot->Find("Paint")->object()->GetComponent<engine::UiImage>();
        EXPECT_EQ(paint->color.r, car->paint.r) << "each dot wears its car's colour";
    }
    // The person's dot: drawn last, larger, ringed in white.
    engine::Transform* last = layer->children().back();
    // Later children are drawn over earlier ones, so being last keeps the person's dot visible
    // when cars bunch up.
    EXPECT_EQ(last->object()->name(), "Car_" + cars()[0]->object()->name());
    EXPECT_EQ(last->Find("Ring")->object()->GetComponent<engine::UiImage>()->color.g, 1.0f);
}

}  // namespace
