/*
 * Checks how the race manager sets up a race from stored settings and how it ends one. The fixture
 * builds the scene from a set of options, and the manager does its setup in the first frame: it
 * picks the cars, places them, assigns drivers and cameras, and arms the countdown. Changes to the
 * settings or the scene therefore go between building the scene and the first Step. Later frames
 * release the cars, start the clock and, after the finish is reported, lead through the result
 * pages to the game-over state.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "RaceFixture.h"
#include "platform/racingkit/InputBindings.h"

using racetest::Computer;
using racetest::RaceOptions;
using racetest::RaceScene;

namespace {

// What one mode and number of players must produce. In slot2Person a person drives the second car;
// split means that two cameras share the screen.
struct SetupCase {
    const char* mode;
    int players;
    int cars;
    bool slot2Person;
    bool split;
};
// Test names read "Arcade_2_players" rather than the case's bytes.
void PrintTo(const SetupCase& c, std::ostream* out) { *out << c.mode << "_" << c.players << "_players"; }

class RaceSetupByMode : public ::testing::TestWithParam<SetupCase> {};

TEST_P(RaceSetupByMode, CarsDriversCamerasAndDisplays) {
    const SetupCase c = GetParam();
    RaceScene s(RaceOptions{c.mode, c.players});
    s.tr.Step();

    ASSERT_EQ(static_cast<int>(s.cars().size()), c.cars);
    for (engine::SceneObject* car : s.cars()) {
        EXPECT_EQ(car->name().find("(Clone)"), std::string::npos) << car->name();
        EXPECT_EQ(car->name().find("Placeholder"), std::string::npos) << "placeholder cars are removed";
    }
    ASSERT_NE(s.slot(1), nullptr);
    EXPECT_FALSE(Computer(s.slot(1)));
    EXPECT_EQ(s.slot(1)->object()->name(), "Red");  // stored choice 0 of slot 1
    EXPECT_EQ(s.slot(1)->playerNumber, 1);

    if (std::string(c.mode) == "Arcade") {
        EXPECT_EQ(s.slot(2)->object()->name(), "Navy");  // stored choice 1 of slot 2
        // The second slot is filled in either case; with one player the computer drives it, as it
        // does the third and fourth.
        EXPECT_EQ(Computer(s.slot(2)), !c.slot2Person);
        EXPECT_TRUE(Computer(s.slot(3)));
        EXPECT_TRUE(Computer(s.slot(4)));
        // Placed on its spawn point, raised a little, turned like it.
        const auto* spawn = s.tr->Find("Start_Position_03")->transform();
        // The car sits 0.15 above the height of its spawn point and takes over its turn of 30
        // degrees.
        const auto* car3 = s.slot(3)->object()->transform();
        EXPECT_NEAR(car3->position().y, spawn->position().y + 0.15f, 1e-4f);
        EXPECT_NEAR(car3->position().z, spawn->position().z, 1e-4f);
        EXPECT_NEAR(car3->angles().y, 30.0f, 1e-3f);
        EXPECT_TRUE(s.p1Pos->live());
    } else {
        // Outside Arcade the single car starts from the fourth position, not the first, and the
        // position displays are hidden because there is nobody to be ranked against.
        EXPECT_EQ(s.slot(2), nullptr);
        const auto* spawn = s.tr->Find("Start_Position_04")->transform();
        EXPECT_NEAR(s.slot(1)->object()->transform()->position().z, spawn->position().z, 1e-4f);
        EXPECT_FALSE(s.p1Pos->live());
        EXPECT_FALSE(s.p1Pos2->live());
    }
    EXPECT_EQ(s.p2Pos->live(), c.slot2Person);
    EXPECT_EQ(s.p2Pos2->live(), c.slot2Person);
    EXPECT_EQ(s.p2Lap->live(), c.slot2Person);

    EXPECT_EQ(s.cam1->target.get(), s.slot(1)->camTarget.get());
    // With a split screen the first camera keeps the left half: x stays 0 and the width drops from
    // 1 to 0.5.
    const engine::ViewportRect r1 = s.cam1->object()->GetComponent<engine::Camera>()->rect;
    EXPECT_FLOAT_EQ(r1.width, c.split ? 0.5f : 1.0f);
    EXPECT_FLOAT_EQ(r1.x, 0.0f);
    EXPECT_EQ(s.cam2->object()->live(), c.split);
    if (c.split) EXPECT_EQ(s.cam2->target.get(), s.slot(2)->camTarget.get());
    EXPECT_EQ(s.divider1->live(), c.split);
    EXPECT_EQ(s.divider2->live(), c.split);

    EXPECT_TRUE(s.countdown->b_ActivateCountdown);
    EXPECT_TRUE(s.lap->initDone);
    // This is also true in a time trial, where there is no second car at all, so it does not prove
    // that one exists.
    EXPECT_EQ(s.lap->player2IsManageByCPU, !c.slot2Person);
    // The order counts: page 7 is shown before page 5, both within the first frame.
    EXPECT_EQ(s.pagesShown, (std::vector<int>{7, 5}));
    EXPECT_EQ(s.tr.settings().GetInt("WeAreOnTrack"), 1);
}

// The last case stores two players for a time trial and still expects one car and an undivided
// screen: the mode overrules the stored number.
INSTANTIATE_TEST_SUITE_P(Modes, RaceSetupByMode,
                         ::testing::Values(SetupCase{"Arcade", 1, 4, false, false},
                                           SetupCase{"Arcade", 2, 4, true, true},
                                           SetupCase{"TimeTrial", 1, 1, false, false},
                                           SetupCase{"TimeTrial", 2, 1, false, false}));

TEST(RaceManager, UnknownModeCreatesNoCarAndMissingSpawnKeepsTemplateNumber) {
    {
        RaceScene unknown(RaceOptions{"Rally", 1});
        unknown.tr.Step();
        EXPECT_TRUE(unknown.cars().empty());
    }

    RaceOptions o;
    // Without spawn points there is nothing to take a car's number from, so the number set in the
    // template must remain.
    o.spawns = false;
    o.placeholders = 0;
    RaceScene noSpawns(o);
    // Stored players count from 0 and slots from 1, so this chooses the car for slot 3. It has to
    // be written before the first frame, which reads it.
    noSpawns.tr->settings().SetInt("Player_2_CarLastSelection", 0);
    noSpawns.tr.Step();
    ASSERT_EQ(noSpawns.cars().size(), 4u);
    EXPECT_EQ(noSpawns.slot(3)->playerNumber, 3);  // the template's own number
}

// The stored index 7 lies beyond the list of cars. The first car is used instead, so the race can
// still be set up, and the log names the bad value.
TEST(RaceManager, BadStoredCarChoiceFallsBackToTheFirstCarWithALogLine) {
    RaceScene s;
    s.tr.settings().SetInt("Player_0_CarLastSelection", 7);
    s.tr.Step();
    ASSERT_NE(s.slot(1), nullptr);
    EXPECT_EQ(s.slot(1)->object()->name(), "Red");
    EXPECT_TRUE(s.tr.log().Contains("stored car choice 7"));
}

TEST(RaceManager, SceneCarsRaceInTuningZoneAndTestMode) {
    // One of the two options is on in each round. In both, the cars already in the scene are used
    // as they are, in their own order, and no race page is requested.
    for (bool tuning : {true, false}) {
        RaceOptions o;
        o.tuningZone = tuning;
        o.testMode = !tuning;
        o.placeholders = 2;
        RaceScene s(o);
        s.tr.Step();
        ASSERT_EQ(s.cars().size(), 2u);
        EXPECT_EQ(s.slot(1)->object()->name(), "Placeholder0");
        EXPECT_EQ(s.slot(2)->object()->name(), "Placeholder1");
        EXPECT_TRUE(s.pagesShown.empty());
        if (tuning) {
            // In free driving there is no start to wait for, so the car is not held by a
            // countdown.
            EXPECT_FALSE(s.slot(1)->b_InitInputWhenGameStart);
            EXPECT_FALSE(s.slot(1)->b_CountdownActivate);
            // The list of pages may contain empty places, hence the check before each use.
            for (auto& page : s.pages->pages)
                if (page) EXPECT_FALSE(page->live()) << page->name() << ": free driving shows no race page";
        } else {
            EXPECT_TRUE(s.lap->initDone);  // the lap counter fills its slots itself in test mode
        }
    }
}

TEST(RaceManager, DefaultBindingsAreWrittenBeforeAnyCarReadsThem) {
    {
        RaceScene s;
        // Checked before any Step: the defaults are stored while the scene is being built, ahead
        // of the first frame in which cars are created.
        EXPECT_TRUE(s.tr.settings().HasKey(platform::kBindingsMarkerKey));
        // The cars appear in the first frame; the second gives their drivers time to have read the
        // bindings.
        s.tr.Step(2);
        const platform::PlayerDriver* p1 = s.driver(1);
        ASSERT_NE(p1, nullptr);
        EXPECT_EQ(p1->bindings().keyLeft, engine::Key::LeftArrow);
        EXPECT_EQ(p1->bindings().padAcceleration, "Joystick1Axis6");
    }

    // Bindings already stored are kept, even when others were lost.
    RaceOptions o;
    // One stored binding is enough for the defaults to be left out altogether. The missing right
    // key is not filled in, so the driver ends up with no key for it.
    o.storedLeft = "A";
    RaceScene kept(o);
    kept.tr.Step(2);
    EXPECT_EQ(kept.tr.settings().GetString("PP_1_Desktop_Left"), "A");
    EXPECT_FALSE(kept.tr.settings().HasKey("PP_1_Desktop_Right"));
    EXPECT_EQ(kept.driver(1)->bindings().keyLeft, engine::Key::A);
    EXPECT_EQ(kept.driver(1)->bindings().keyRight, engine::Key::None);
}

TEST(RaceManager, CountdownHoldsTheCarsUntilRaceStartAndWithoutItTheClockNeverRuns) {
    {
        RaceScene s;
        s.tr.Step();
        for (int n = 1; n <= 4; ++n) EXPECT_TRUE(s.slot(n)->b_CountdownActivate) << n;
        // 3.1 s is just past the last entry of the countdown at 3 s, where the cars are released
        // and the clock starts together.
        s.tr.StepSeconds(3.1);
        for (int n = 1; n <= 4; ++n) EXPECT_FALSE(s.slot(n)->b_CountdownActivate) << n;
        EXPECT_TRUE(s.lap->startTimer);
    }
    {
        RaceOptions o;
        // The cars are free from the first frame, but the clock is started by the countdown and by
        // nothing else here, so it stands still even after 5 s.
        o.countdown = false;
        RaceScene s(o);
        s.tr.Step();
        for (int n = 1; n <= 4; ++n) EXPECT_FALSE(s.slot(n)->b_CountdownActivate) << n;
        EXPECT_FALSE(s.countdown->b_ActivateCountdown);
        s.tr.StepSeconds(5.0);
        EXPECT_FALSE(s.lap->startTimer);
    }
}

TEST(RaceManager, ResultSequenceRaisesGameOverOncePerRace) {
    for (const char* mode : {"Arcade", "TimeTrial"}) {
        RaceScene s(RaceOptions{mode, 1});
        std::vector<std::pair<platform::GameState, platform::GameState>> seen;
        // Its address merely identifies this handler's owner; the value is not used. The handler
        // receives the new state first and the old one second.
        int owner = 0;
        race::Game_Manager::GameStateChanged.Of(s.tr.runtime()).Add(&owner, [&](platform::GameState n, platform::GameState o) {
            seen.emplace_back(n, o);
        });
        auto* buttons = s.tr.Create("Canvas_MobileButtons");
        s.gm->canvasMobileInputs = buttons;
        s.tr.Step();
        s.gm->RaceIsFinished();
        s.gm->RaceIsFinished();  // a second report of the end changes nothing
        EXPECT_FALSE(buttons->live());
        // Page 10 is shown for 2 s after the finish. The checks at 1.9 s and 2.1 s lie on either
        // side of that change, and the state event comes with the second page, not with the finish
        // itself.
        s.tr.StepSeconds(1.9);
        EXPECT_EQ(s.pagesShown.back(), 10);
        EXPECT_TRUE(seen.empty());
        s.tr.StepSeconds(0.2);
        // The closing page depends on the mode: 6 for Arcade, 9 for a time trial.
        EXPECT_EQ(s.pagesShown.back(), std::string(mode) == "Arcade" ? 6 : 9);
        ASSERT_EQ(seen.size(), 1u) << mode;
        EXPECT_EQ(seen[0].first, platform::GameState::GameOver);
        EXPECT_EQ(seen[0].second, platform::GameState::Prepare);
        EXPECT_EQ(s.gm->GameState(), platform::GameState::GameOver);
    }
}

TEST(RaceManager, ASecondManagerRemovesItself) {
    RaceScene s;
    auto* second = s.tr.Build("Game_Manager2", [](engine::SceneObject& o) { o.AddComponent<race::Game_Manager>(); });
    // The handle turns empty when its object is destroyed. The plain pointer would keep its old
    // value and could not show that.
    engine::Ref<engine::SceneObject> handle(second);
    s.tr.Step();
    EXPECT_FALSE(handle);
    EXPECT_EQ(race::Game_Manager::instance(s.tr.runtime()), s.gm);
}

}  // namespace
