// The audio settings, the first page's choice and mode furniture, the way back from track
// selection, and the start-up page's erase switch.
#include <gtest/gtest.h>

#include <utility>

#include "engine/audio/AudioService.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/settings/SettingsStore.h"
#include "engine/testing/TestRuntime.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "menus/AudioManager.h"
#include "menus/InitPage.h"
#include "menus/MainMenuInit.h"
#include "menus/ToggleSoundManager.h"
#include "menus/TrackSelection.h"
#include "platform/racingkit/MenuPageManager.h"
#include "scenes/Scenes.h"

namespace {

// Fixture that wires one AudioManager to a slider and a toggle, so a test can move either control
// and read the outcome in the stored setting, the other control and the audio service. The
// pointers are null until Make() has run; a test that needs a stored volume writes it first and
// calls Make() afterwards.
struct Audio : ::testing::Test {
    engine::testing::TestRuntime t;
    menus::AudioManager* audio = nullptr;
    engine::Slider* slider = nullptr;
    engine::Toggle* toggle = nullptr;

    void Make(bool toggleOn = false) {
        t.Build("Audio", [&](engine::SceneObject& o) {
            slider = t.Create("Slider", o.transform())->AddComponent<engine::Slider>();
            toggle = t.Create("Mute", o.transform())->AddComponent<engine::Toggle>();
            // The starting state goes in without a notification, so it counts as scene data and
            // not as a change made by the player.
            toggle->SetIsOnWithoutNotify(toggleOn);
            audio = o.AddComponent<menus::AudioManager>();
            audio->tmpSliderVolume = slider;
            audio->tmpToggleEnebleAudio = toggle;
            // Both controls report to the same manager, and a change of one moves the other: a
            // slider at 0 switches the toggle off, and a toggle switched off pulls the slider to
            // 0. The tests below check that this echo does not overwrite the value that started
            // it.
            slider->onValueChanged.Add(audio, [a = audio](float v) { a->ChangeGlobalVolume(v); });
            toggle->onValueChanged.Add(audio, [a = audio](bool on) { a->MuteUnmuteAudio(on); });
        });
        // One frame passes before a test looks, so the manager's start-up work on the stored
        // volume is done.
        t.Step();
    }
    float Master() { return engine::AudioService::Of(t.runtime()).masterVolume(); }
    // The fallback of -1 lies outside the volumes used here, so an absent key cannot pass for a
    // stored silence of 0.
    float Stored() { return t.settings().GetFloat("GlobalVolume", -1.0f); }
};

// Nothing is stored and the toggle is built off, so both the volume of 1 and the switched-on state
// have to come from the manager's start.
TEST_F(Audio, FirstStartStoresFullVolumeAndSwitchesTheSoundOn) {
    Make();
    EXPECT_FLOAT_EQ(Stored(), 1.0f);
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
    EXPECT_FLOAT_EQ(Master(), 1.0f);
    EXPECT_TRUE(toggle->isOn());
}

TEST_F(Audio, AStoredSilenceLeavesTheToggleAsTheSceneSetIt) {
    // Written before Make(), because the manager takes up the stored volume as it starts.
    t.settings().SetFloat("GlobalVolume", 0.0f);
    Make(true);
    EXPECT_TRUE(toggle->isOn());
    EXPECT_FLOAT_EQ(Master(), 0.0f);
}

TEST_F(Audio, TheSliderStoresItsVolumeAndDrivesTheToggle) {
    Make();
    slider->SetValue(0.8f);
    EXPECT_FLOAT_EQ(Stored(), 0.8f);
    // From 0 to 0.3 the toggle goes from off to on. A toggle switched on by hand sets 0.5, as the
    // next test shows, so 0.3 proves that the slider's own volume wins on this path.
    slider->SetValue(0.0f);
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FLOAT_EQ(Master(), 0.0f);
    slider->SetValue(0.3f);
    EXPECT_TRUE(toggle->isOn());
    EXPECT_FLOAT_EQ(Stored(), 0.3f) << "switching the toggle on from the slider keeps the slider's volume";
}

// The volume from before the silence is not remembered: 0.8 becomes 0 when the toggle goes off and
// 0.5 when it comes back on.
TEST_F(Audio, TheToggleSilencesAndThenRestoresHalfVolume) {
    Make();
    slider->SetValue(0.8f);
    toggle->SetIsOn(false);
    EXPECT_FLOAT_EQ(Stored(), 0.0f);
    EXPECT_FLOAT_EQ(slider->value(), 0.0f);
    toggle->SetIsOn(true);
    EXPECT_FLOAT_EQ(Stored(), 0.5f);
    EXPECT_FLOAT_EQ(slider->value(), 0.5f);
    EXPECT_FLOAT_EQ(Master(), 0.5f);
}

TEST_F(Audio, APadValidateOnMuteClicksFlipsAndSetsTheVolume) {
    Make();
    menus::ToggleSoundManager* pad = nullptr;
    engine::AudioSource* click = nullptr;
    t.Build("Pad", [&](engine::SceneObject& o) {
        click = o.AddComponent<engine::AudioSource>();
        pad = o.AddComponent<menus::ToggleSoundManager>();
        pad->clic = click;
        pad->audioListener = audio;
        pad->toggle = toggle;
    });
    t.Step();
    pad->GamePadMuteUnMuteSound();
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FLOAT_EQ(Stored(), 0.0f);
    EXPECT_TRUE(click->isPlaying() || click->clip == nullptr);
    pad->GamePadMuteUnMuteSound();
    EXPECT_TRUE(toggle->isOn());
    EXPECT_FLOAT_EQ(Stored(), 0.5f);
}

TEST(StoredVolume, EverySceneStartsAtTheStoredVolume) {
    engine::testing::TestRuntime t;
    scenes::RegisterAll(t.runtime());
    auto& audio = engine::AudioService::Of(t.runtime());
    for (auto [scene, volume] : {std::pair{"Canyon_Climb", 0.3f}, {"Main", 0.6f}, {"Canyon_Climb", 0.0f}}) {
        t.settings().SetFloat("GlobalVolume", volume);
        // Full volume differs from the three stored volumes, so a scene that left the service
        // alone would fail the check, also in the round where the stored volume is 0.
        audio.SetMasterVolume(1.0f);
        t->scenes().LoadNow(scene);
        t.Step();
        EXPECT_FLOAT_EQ(audio.masterVolume(), volume) << scene;
    }
}

struct Pages : ::testing::Test {
    engine::testing::TestRuntime t;
    platform::MenuPageManager* manager = nullptr;
    engine::SceneObject *board = nullptr, *shadow = nullptr, *diff = nullptr, *after = nullptr, *first = nullptr;

    void Make() {
        t.Build("Menu", [&](engine::SceneObject& o) {
            manager = o.AddComponent<platform::MenuPageManager>();
            for (int i = 0; i < 3; ++i) manager->pages.push_back(t.Create("Page" + std::to_string(i), o.transform()));
            board = t.Create("Board");
            shadow = t.Create("Shadow");
            diff = t.Create("Difficulty");
            after = t.Create("AfterRace");
            first = t.Create("First");
            auto* init = t.Create("Init")->AddComponent<menus::MainMenuInit>();
            init->menuManager = manager;
            init->leaderboard = board;
            init->leaderboardShadow = shadow;
            init->difficulty_01 = diff;
        });
        t.Step();
    }
};

TEST_F(Pages, TheModeDecidesBetweenBoardAndDifficulty) {
    // board is whether the leaderboard and its shadow show; the difficulty object is expected to
    // be the opposite.
    struct Case {
        const char* mode;
        bool board;
    } cases[] = {{"", false}, {"Arcade", false}, {"TimeTrial", true}};
    for (const Case& c : cases) {
        std::string mode = c.mode;
        // The case without a mode has to come first. The cases share one runtime and its settings,
        // so once "Arcade" is stored the key would no longer be absent.
        if (!mode.empty()) t.settings().SetString("Which_GameMode", mode);
        // Builds a fresh set of objects and points the members at them, so the checks below read
        // the newest set.
        Make();
        EXPECT_EQ(board->live(), c.board) << c.mode;
        EXPECT_EQ(shadow->live(), c.board) << c.mode;
        EXPECT_EQ(diff->live(), !c.board) << c.mode;
    }
}

TEST_F(Pages, BackFromTrackSelectionFollowsModeAndPlayers) {
    struct Case {
        const char* mode;
        int players;
        bool opponents, trial, p2buttons;
        const char* p2;
    } cases[] = {{"Arcade", 1, true, true, false, "CPU"},
                 {"Arcade", 2, true, false, true, "P2"},
                 {"TimeTrial", 1, false, true, false, "CPU"},
                 {"", 0, true, true, true, "as before"}};
    for (const Case& c : cases) {
        // A runtime of its own for each case, not the fixture's, so that the last case finds
        // neither the mode nor the player count stored by an earlier one.
        engine::testing::TestRuntime r;
        // An empty mode or a count of 0 leaves its key unwritten. With both absent the three
        // objects stay live and the text keeps its "as before" marker.
        if (*c.mode) r.settings().SetString("Which_GameMode", c.mode);
        if (c.players) r.settings().SetInt("HowManyPlayers", c.players);
        menus::TrackSelection* back = nullptr;
        engine::SceneObject *j2 = nullptr, *trial = nullptr, *p2b = nullptr;
        engine::Text* p2 = nullptr;
        r.Build("Tracks", [&](engine::SceneObject& o) {
            back = o.AddComponent<menus::TrackSelection>();
            back->J2 = j2 = r.Create("J2");
            back->button_Trial = trial = r.Create("Trial");
            back->Buttons_Choose_Car = p2b = r.Create("P2Buttons");
            back->TextPlayer2 = p2 = r.Create("P2")->AddComponent<engine::Text>();
            p2->text = "as before";
        });
        r.Step();
        back->BackFromTrackSelection();
        EXPECT_EQ(j2->live(), c.opponents) << c.mode << c.players;
        EXPECT_EQ(trial->live(), c.trial) << c.mode << c.players;
        EXPECT_EQ(p2b->live(), c.p2buttons) << c.mode << c.players;
        EXPECT_EQ(p2->text, c.p2) << c.mode << c.players;
    }
}

TEST(InitPage, ForcedInitialisationErasesEverythingBeforeTheWait) {
    engine::testing::TestRuntime t;
    // The page ends by opening a scene, so the scenes are registered before it is built.
    t->scenes().Register("Startup", [](engine::Runtime&) {});
    t->scenes().Register("Menu", [](engine::Runtime& rt) { rt.CreateObject("MenuRoot"); });
    t.settings().SetString("PP_1_Desktop_Left", "A");
    t.settings().SetInt("WeAreOnTrack", 1);
    t.Build("Init", [&](engine::SceneObject& o) {
        auto* p = o.AddComponent<menus::InitPage>();
        p->ForceStoredSettingsInitialization = true;
        p->WaitDuration = 0.5f;
    });
    // One frame is far less than the 0.5 s wait, so the erased keys show that erasing does not
    // wait for the hand-over.
    t.Step();
    EXPECT_FALSE(t.settings().HasKey("PP_1_Desktop_Left"));
    EXPECT_FALSE(t.settings().HasKey("WeAreOnTrack"));
    t.StepSeconds(0.6);
    EXPECT_EQ(t->scenes().activeName(), "Menu");
    // The key was erased above and reads 0 here, not the fallback -1, so it is written again on
    // the way to the menu.
    EXPECT_EQ(t.settings().GetInt("WeAreOnTrack", -1), 0);
}

}  // namespace
