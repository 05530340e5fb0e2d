// The menu side of the kit: the input checker's pad Validate and Pause, the menu page manager,
// the mode chooser and the scene loader.
#include "KitFixture.h"
#include "engine/settings/SettingsStore.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiBuild.h"
#include "platform/racingkit/InputBindings.h"
#include "platform/racingkit/InputChecker.h"
#include "platform/racingkit/MenuPageManager.h"
#include "platform/racingkit/ModeChooser.h"
#include "platform/racingkit/SceneLoader.h"

namespace racingkit_test {
namespace {

using engine::Key;
namespace ui = engine::ui;

// Plays a menu user with simulated pad taps and direct calls, then reads the result back from
// widgets, settings, log and scene list. The fixture puts a button and a toggle on one canvas
// beside an input checker, and its handlers count what each of them raises. A pad test first
// selects a widget, because Validate acts on the event system's selection, then taps and compares
// the counters. The tests built on the plain kit fixture make their own page manager, mode chooser
// or scene loader instead.
class Menus : public Kit {
protected:
    void SetUp() override {
        // The bindings are stored before the checker exists, so its fields already hold them when
        // a test starts.
        platform::WriteDefaultBindings(rt.settings());  // pad Validate 16, Pause 9
        canvas = ui::CreateCanvas(rt.runtime(), "Canvas");
        play = ui::CreateButton(*canvas->object(), "Play", ui::Placement::At({0.5f, 0.5f}, {0, 0}, {200, 60}), "Play");
        mute = ui::CreateToggle(*canvas->object(), "Mute", ui::Placement::At({0.5f, 0.5f}, {0, -100}, {200, 60}), "Sound", true);
        play->onClick.Add(this, [this] { ++clicks; });
        rt.Build("Check_GamepadInputs", [&](SceneObject& o) { checker = o.AddComponent<platform::InputChecker>(); });
        checker->onPause.Add(this, [this] { ++pauses; });
        checker->onMuteToggle.Add(this, [this] { ++muteToggles; });
        rt.Step();
    }
    // Accepts any widget component but selects the object it sits on, so buttons and toggles share
    // this helper.
    void Select(engine::Component* widget) { engine::EventSystem::Of(rt.runtime()).SetSelected(widget->object()); }
    void TapPad(int joystick, int button) {
        rt.Tap(engine::JoystickButtonKey(joystick, button));
        // Two frames run after the tap, so a caller can check the counters straight away.
        rt.Step(2);
    }

    engine::Canvas* canvas = nullptr;
    engine::Button* play = nullptr;
    engine::Toggle* mute = nullptr;
    platform::InputChecker* checker = nullptr;
    // Running totals that are not reset within a test: an ignored tap shows as an unchanged
    // number, not as zero.
    int clicks = 0, pauses = 0, muteToggles = 0;
};

TEST_F(Menus, PadValidatePressesTheSelectedWidgetAndPauseAsksForThePause) {
    EXPECT_EQ(checker->s_P1Validate, "Joystick1Button16");
    EXPECT_EQ(checker->s_P2Pause, "Joystick2Button9");
    Select(play);
    TapPad(1, 16);
    EXPECT_EQ(clicks, 1);
    // Both pads act on the one shared selection, so Play gets this press too and the total goes
    // from 1 to 2.
    TapPad(2, 16);
    EXPECT_EQ(clicks, 2) << "either player validates";
    TapPad(1, 17);
    EXPECT_EQ(clicks, 2) << "Back does nothing";
    TapPad(2, 9);
    EXPECT_EQ(pauses, 1);
    // A button pressed to be captured as a new binding must not also press the selected widget.
    checker->b_Enabled = false;
    TapPad(1, 16);
    EXPECT_EQ(clicks, 2) << "switched off during a key capture";
}

TEST_F(Menus, ValidateOnTheMuteToggleHandsItToTheSoundSwitch) {
    Select(mute);
    TapPad(1, 16);
    EXPECT_EQ(muteToggles, 1);
    // If the checker flipped the toggle as well as raising the event, the two flips would cancel
    // out.
    EXPECT_TRUE(mute->isOn()) << "the sound switch flips it itself";
    // Another toggle simply flips.
    engine::Toggle* other = ui::CreateToggle(*canvas->object(), "Vibration", ui::Placement::At({0.5f, 0.5f}, {0, -200}, {200, 60}), "Buzz", true);
    rt.Step();
    Select(other);
    TapPad(1, 16);
    EXPECT_FALSE(other->isOn());
}

TEST_F(Menus, ANewlyStoredPadBindingIsTakenWithoutWaitingForAReRead) {
    // No frame is run between storing the key and the tap, so the checker must notice the change
    // by itself.
    rt.settings().SetString("PP_1_Pad_Validate", "Joystick1Button18");
    Select(play);
    TapPad(1, 18);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(checker->s_P1Validate, "Joystick1Button18");
    TapPad(1, 16);
    EXPECT_EQ(clicks, 1) << "the old binding is gone";
    // Button 18 worked a moment ago, so this shows that the last value read does not outlive its
    // key.
    rt.settings().DeleteKey("PP_1_Pad_Validate");
    TapPad(1, 18);
    EXPECT_EQ(clicks, 1) << "an erased binding validates nothing";
}

TEST_F(Kit, PagesShowOneAtATimeAndSlideIn) {
    auto* canvas = ui::CreateCanvas(rt.runtime(), "Canvas_MainMenu");
    platform::MenuPageManager* pages = nullptr;
    std::vector<engine::LayoutRect*> rects;
    rt.Build("Pages", [&](SceneObject& o) {
        pages = o.AddComponent<platform::MenuPageManager>();
        // Page numbers are indexes into this list. Only 0, 5 and 7 are filled below, which leaves
        // the other slots empty.
        pages->pages.resize(8);
        for (int n : {0, 5, 7}) {
            auto* r = ui::CreateRect(*canvas->object(), "Page" + std::to_string(n), ui::Placement::Fill());
            pages->pages[static_cast<std::size_t>(n)] = r->object();
            // Filled in loop order, so rects[1] belongs to page 5 and rects[2] to page 7.
            rects.push_back(r);
        }
    });
    pages->GoToPage(7);
    EXPECT_EQ(pages->currentPage(), 7);
    EXPECT_TRUE(pages->pages[7]->live());
    EXPECT_FALSE(pages->pages[0]->live());
    EXPECT_FALSE(pages->pages[5]->live());
    EXPECT_TRUE(pages->transitioning());
    EXPECT_GT(rects[2]->anchorOffset.x, 0.0f) << "starts off to the right";
    // The extra 0.05 s is two and a half frames at 50 per second, enough for the slide to have
    // ended.
    rt.StepSeconds(pages->transitionSeconds + 0.05);
    EXPECT_FALSE(pages->transitioning());
    EXPECT_FLOAT_EQ(rects[2]->anchorOffset.x, 0.0f);
    // A switch during a slide puts the page it leaves at rest.
    pages->GoToPage(5);
    rt.Step();
    pages->GoToPage(0);
    // Checked without a step in between: GoToPage itself must reset page 5, which would otherwise
    // keep a partial offset.
    EXPECT_FLOAT_EQ(rects[1]->anchorOffset.x, 0.0f);
    // Slot 3 is inside the list of eight but empty, so the call is logged and page 0 stays
    // current.
    pages->GoToPage(3);
    EXPECT_TRUE(rt.log().Contains("no page 3"));
    EXPECT_EQ(pages->currentPage(), 0);
}

TEST_F(Kit, TheModeChooserStoresOnlyItsWords) {
    platform::ModeChooser* chooser = nullptr;
    rt.Build("ModeChooser", [&](SceneObject& o) { chooser = o.AddComponent<platform::ModeChooser>(); });
    EXPECT_FALSE(rt.settings().HasKey("HowManyPlayers"));
    chooser->ChooseNumberOfPlayers("Multi");
    EXPECT_EQ(rt.settings().GetInt("HowManyPlayers"), 2);
    // An unknown word must leave the earlier choice alone, so the 2 stored by "Multi" is still
    // there.
    chooser->ChooseNumberOfPlayers("Trio");
    EXPECT_EQ(rt.settings().GetInt("HowManyPlayers"), 2);
    chooser->ChooseNumberOfPlayers("Solo");
    EXPECT_EQ(rt.settings().GetInt("HowManyPlayers"), 1);
    chooser->ChooseGameMode("TimeTrial");
    EXPECT_EQ(rt.settings().GetString("Which_GameMode"), "TimeTrial");
    chooser->ChooseGameMode("Drift");
    EXPECT_EQ(rt.settings().GetString("Which_GameMode"), "TimeTrial");
    chooser->ChooseGameMode("Arcade");
    EXPECT_EQ(rt.settings().GetString("Which_GameMode"), "Arcade");
}

TEST_F(Kit, TheSceneLoaderReloadsTheTrackOrGoesBackToTheMenu) {
    // Index 0 counts builds of the menu, index 1 builds of the track.
    int builds[2] = {0, 0};
    rt->scenes().Register("Startup", [&](engine::Runtime&) {});
    rt->scenes().Register("Menu", [&](engine::Runtime&) { ++builds[0]; });
    rt->scenes().Register("Track", [&](engine::Runtime& r) {
        ++builds[1];
        r.CreateObject("Loader")->AddComponent<platform::SceneLoader>();
    });
    ASSERT_TRUE(rt->scenes().LoadNow("Track"));
    // The loader is looked up afresh for each call, because every build of the track creates a new
    // one and a kept pointer would belong to the previous scene.
    rt->FindComponent<platform::SceneLoader>()->ReloadScene();
    rt.Step();
    EXPECT_EQ(builds[1], 2);
    rt->FindComponent<platform::SceneLoader>()->LoadSceneNumber(42);
    EXPECT_TRUE(rt.log().Contains("no scene number 42"));
    rt->FindComponent<platform::SceneLoader>()->LoadMenu();
    rt.Step();
    EXPECT_EQ(rt->scenes().activeName(), "Menu");
    EXPECT_EQ(builds[0], 1);
}

}  // namespace
}  // namespace racingkit_test
