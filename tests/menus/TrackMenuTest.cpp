// The track list and its buttons: first start, browsing, locks and the reward, difficulty,
// and the background load behind the loading page.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Draw2D.h"
#include "engine/settings/SettingsStore.h"
#include "engine/testing/TestRuntime.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "race/MainMenu.h"
#include "race/UIButtons.h"

namespace {

// The tests build a small menu scene in a test runtime, press its buttons by calling their
// methods, and compare what the player would see with what the settings store holds. Make creates
// the objects, wires the track list and the buttons to the same labels, and runs one frame; after
// that a test calls the buttons and reads the list's index, the live flags, the texts and the
// saved keys. Anything the start should find in the settings has to be written before Make.
// Loading is the exception to instant results: it takes frames, so those tests step until the
// scene changes.
struct TrackMenu : ::testing::Test {
    engine::testing::TestRuntime t;
    race::MainMenu* list = nullptr;
    race::UIButtons* buttons = nullptr;
    engine::SceneObject* lock = nullptr;
    engine::SceneObject* play = nullptr;
    engine::SceneObject* badge = nullptr;
    engine::Text* name = nullptr;
    engine::Text* difficulty = nullptr;
    engine::Text* loading = nullptr;
    std::vector<std::shared_ptr<engine::Image>> thumbs;
    engine::UiImage *last = nullptr, *current = nullptr, *next = nullptr;

    void Make(std::vector<bool> open = {true, false, false}) {
        for (int i = 0; i < 3; ++i) thumbs.push_back(std::make_shared<engine::Image>(2, 2));
        t.Build("Furniture", [&](engine::SceneObject& o) {
            lock = t.Create("ButtonLock", o.transform());
            play = t.Create("Play", o.transform());
            badge = t.Create("Unlocked", o.transform());
            // Hidden from the start, so a live badge later on can only come from a reward.
            badge->SetLive(false);
            auto text = [&](const char* n) { return t.Create(n, o.transform())->AddComponent<engine::Text>(); };
            name = text("Name");
            difficulty = text("Difficulty");
            loading = text("Loading");
            loading->object()->KeepAcrossLoads();  // read after the switch
            auto image = [&](const char* n) { return t.Create(n, o.transform())->AddComponent<engine::UiImage>(); };
            last = image("Last");
            current = image("Current");
            next = image("Next");
            auto* m = t.Create("ScrollMenu_Manager")->AddComponent<race::MainMenu>();
            m->TableName = {"Alpha", "Beta", "Gamma"};
            m->SceneName = {"Track_A", "Track_B", "Track_C"};
            m->UnlockOrLock = open;
            m->TableSpriteList = {thumbs[0], thumbs[1], thumbs[2]};
            // Names and scores per track, in two parallel lists. The three boards cover two
            // entries, none and one; the empty one checks that a board without entries is saved as
            // well.
            m->LeadName = {{{"AB", "CD"}, {70000, 65250}}, {}, {{"X"}, {1}}};
            m->ButtonLock = lock;
            m->PlayButton = play;
            m->TextTableName = name;
            m->S_LastScene = last;
            m->S_CurrentScene = current;
            m->S_NextScene = next;
            list = m;
            buttons = t.Create("TrackSelection")->AddComponent<race::UIButtons>();
            buttons->TextDifficulty = difficulty;
            buttons->TextTableName = name;
            buttons->LoadingText = loading;
            buttons->unlockedBadge = badge;
        });
        // The tests read settings and labels straight after Make, so the start work has to be done
        // within this one frame.
        t.Step();
    }
    // Finds which track a picture belongs to by comparing image pointers, as the three images have
    // the same size and cannot be told apart otherwise. Gives -1 when there is no sprite or its
    // image is not one of the three.
    int Thumb(engine::UiImage* img) {
        for (int i = 0; i < 3; ++i)
            if (img->sprite && img->sprite->image.get() == thumbs[i].get()) return i;
        return -1;
    }
};

TEST_F(TrackMenu, FirstStartWritesBoardsLocksAndTheLastTrack) {
    Make();
    EXPECT_EQ(t.settings().GetInt("LastTableLoaded", -1), 0);
    EXPECT_TRUE(t.log().Contains("Start for the first Time"));
    // Each entry is written as name, score, an empty field and the score again, each followed by a
    // comma: AB with 70000 becomes "AB,70000,,70000,".
    EXPECT_EQ(t.settings().GetString("Track_A_Lead"), "AB,70000,,70000,CD,65250,,65250,");
    // The key is checked apart from its value, to show that the empty board was really written and
    // not just skipped.
    EXPECT_TRUE(t.settings().HasKey("Track_B_Lead"));
    EXPECT_EQ(t.settings().GetString("Track_B_Lead"), "");
    EXPECT_EQ(t.settings().GetString("Track_A_Lock"), "Unlocked");
    // A locked track has no lock entry at all; one appears when the reward opens it.
    EXPECT_FALSE(t.settings().HasKey("Track_B_Lock"));
    EXPECT_FALSE(lock->live());
    EXPECT_EQ(name->text, "Alpha");
    EXPECT_FALSE(buttons->b_lock);
}

TEST_F(TrackMenu, ALaterStartKeepsBoardsAndOpensOnTheLastTrack) {
    t.settings().SetInt("LastTableLoaded", 2);
    // Differs from the board in Make's LeadName, so a start that wrote the boards again would be
    // noticed.
    t.settings().SetString("Track_A_Lead", "ME,1,,1,");
    Make();
    EXPECT_EQ(list->CurrentScene, 2);
    EXPECT_EQ(t.settings().GetString("Track_A_Lead"), "ME,1,,1,");
    // Index 2 is Gamma, which Make leaves locked by default, so opening on it must show the lock
    // without any browsing.
    EXPECT_TRUE(lock->live());
    EXPECT_TRUE(buttons->b_lock);
}

TEST_F(TrackMenu, BrowsingWrapsAndShowsTheNeighbours) {
    Make();
    // One step back from track 0 wraps to 2, whose neighbours are 1 before it and, wrapping again,
    // 0 after it.
    buttons->LastScene();
    EXPECT_EQ(list->CurrentScene, 2);
    EXPECT_EQ((std::vector<int>{Thumb(last), Thumb(current), Thumb(next)}), (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(name->text, "Gamma");
    // The index is saved on every move, not only when a track is played.
    EXPECT_EQ(t.settings().GetInt("LastTableLoaded"), 2);
    EXPECT_TRUE(lock->live());
    EXPECT_TRUE(buttons->b_lock);
    buttons->NextScene();
    EXPECT_EQ(list->CurrentScene, 0);
    EXPECT_EQ((std::vector<int>{Thumb(last), Thumb(current), Thumb(next)}), (std::vector<int>{2, 0, 1}));
    EXPECT_FALSE(buttons->b_lock);
}

TEST_F(TrackMenu, PlayOnALockedTrackOnlyHintsUntilTheRewardUnlocksIt) {
    // Registered so that the second press of Play has a scene to switch to; the first press must
    // not reach it.
    t->scenes().Register("Track_B", [](engine::Runtime& rt) { rt.CreateObject("TrackB"); });
    Make();
    buttons->NextScene();
    buttons->LoadASceneWhenPlayIsPressed_MainMenu();
    // A few frames give a load that was started by mistake the time to show itself.
    t.Step(5);
    EXPECT_TRUE(t.log().Contains("Script your code to unlock this Scene"));
    EXPECT_FALSE(buttons->loading());
    // The reward applies to the track being shown, here index 1. It has to change both the saved
    // entry and the list's own flag, since the next press of Play happens without a restart.
    buttons->F_Reward();
    EXPECT_EQ(t.settings().GetString("Track_B_Lock"), "Unlocked");
    EXPECT_FALSE(lock->live());
    EXPECT_TRUE(list->UnlockOrLock[1]);
    buttons->LoadASceneWhenPlayIsPressed_MainMenu();
    ASSERT_TRUE(t.StepUntil([&] { return t->scenes().activeName() == "Track_B"; }, 50));
}

// Play never shows over a lock: the lock's button stands in for it until the advert is watched,
// then "Unlocked!" shows for a moment before Play comes back.
TEST_F(TrackMenu, PlayAndTheLockTakeTurnsWithAnUnlockedMomentBetween) {
    Make();
    int returned = 0;
    buttons->playReturned.Add(buttons, [&] { ++returned; });
    // Order of the flags: lock, Play, badge. One comparison covers all three, so two of them
    // showing together fails as well.
    const auto shown = [&] { return std::vector<bool>{lock->live(), play->live(), badge->live()}; };
    using V = std::vector<bool>;
    EXPECT_EQ(shown(), (V{false, true, false}));
    buttons->NextScene();
    EXPECT_EQ(shown(), (V{true, false, false}));
    buttons->F_Reward();
    EXPECT_EQ(shown(), (V{false, false, true}));
    // Half a second after the reward the badge still stands; at 0.5 + 0.7 = 1.2 seconds it must be
    // gone. The moment may therefore last any time between the two.
    t.StepSeconds(0.5);
    EXPECT_EQ(shown(), (V{false, false, true}));
    EXPECT_EQ(returned, 0);
    t.StepSeconds(0.7);
    EXPECT_EQ(shown(), (V{false, true, false}));
    EXPECT_EQ(returned, 1);

    // Browsing away during the moment ends it at once, and it never comes back.
    buttons->NextScene();
    // The list has moved on from track 1 to the locked track 2. This reward starts a second moment
    // there, and the next move wraps to track 0, which is open, so Play shows at once.
    buttons->F_Reward();
    buttons->NextScene();
    EXPECT_EQ(list->CurrentScene, 0);
    EXPECT_EQ(shown(), (V{false, true, false}));
    // Longer than the 1.2 seconds that were enough above, so a timer left running would have fired
    // and raised the count to 2.
    t.StepSeconds(1.5);
    EXPECT_EQ(returned, 1);
}

TEST_F(TrackMenu, DifficultyCyclesFromAFreshInstall) {
    Make();
    // With nothing saved, the first press gives the first word, not the second. The fourth press
    // wraps round, which leaves 0 in the settings.
    for (const char* word : {"Easy", "Medium", "Expert", "Easy"}) {
        buttons->chooseDifficulty();
        EXPECT_EQ(difficulty->text, word);
    }
    EXPECT_EQ(t.settings().GetInt("DifficultyChoise", -1), 0);
}

TEST_F(TrackMenu, LoadingCountsFromZeroToAHundredAndActivatesAtTheEnd) {
    // A track whose preparation advances only when the test says so.
    std::atomic<int> stage{0};
    // The second function is the preparation, which runs beside the frames. It waits for `stage`,
    // an atomic because the test thread sets it while the preparation reads it.
    t->scenes().Register(
        "Track_A", [](engine::Runtime& rt) { rt.CreateObject("TrackA"); },
        [&stage](engine::PrepareProgress& p) -> engine::PreparedData {
            while (stage.load() < 1) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            p.Report(0.5f);
            while (stage.load() < 2) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return nullptr;
        });
    Make();
    buttons->LoadASceneWhenPlayIsPressed_MainMenu();
    t.Step(3);
    // The preparation has reported nothing yet, and the label must already read zero.
    EXPECT_EQ(loading->text, "Loading 0%");
    stage = 1;
    ASSERT_TRUE(t.StepUntil([&] {
        // Frames here cost almost no real time, so without this pause all 2000 could pass before
        // the preparation wakes from its own sleep.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return loading->text == "Loading 50%";
    }, 2000));
    // Half way through the preparation no registered scene has become active yet.
    EXPECT_EQ(t->scenes().activeName(), "");
    stage = 2;
    ASSERT_TRUE(t.StepUntil([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return t->scenes().activeName() == "Track_A";
    }, 2000));
    EXPECT_EQ(loading->text, "Loading 100%");
}

}  // namespace
