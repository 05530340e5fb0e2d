// The screens' layouts, the game-over delay, the texts copied every frame and the switches.
#include <gtest/gtest.h>

#include "ScreensFixture.h"
#include "engine/render/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "platform/DeploymentConfig.h"
#include "platform/GameServices.h"
#include "progress/AchievementCatalog.h"
#include "scenes/Scenes.h"

namespace screens_test {
namespace {

// The name is only for failure messages. The pointer does not own its object, so a slot must not
// outlive the scene it was taken from.
struct Slot {
    const char* name;
    SceneObject* object;
};

// The order is a contract with Layout::expected, which is matched by index: an object added here
// needs a number at the same place in every row of the table. ui.score is a component, so its
// object is asked for, and it must be set before this call; a null in the other fields is caught
// by the caller's assertion.
std::vector<Slot> Slots(progress::UIManager& ui) {
    return {{"header", ui.header.get()},         {"title", ui.title.get()},
            {"score", ui.score->object()},       {"newBestScore", ui.newBestScore.get()},
            {"playBtn", ui.playBtn.get()},       {"restartBtn", ui.restartBtn.get()},
            {"menuButtons", ui.menuButtons.get()}, {"strokeBox", ui.strokeBox.get()},
            {"windBox", ui.windBox.get()},       {"leaderboardBtn", ui.leaderboardBtn.get()},
            {"settingsUI", ui.settingsUI.get()}, {"shareUI", ui.shareUI.get()}};
}

// 1 shown, 0 hidden, -1 left as it was; in the order of Slots.
struct Layout {
    const char* name;
    // A pointer to a member function lets one table drive all the layouts; it is called on the
    // UIManager of a fresh scene.
    void (progress::UIManager::*show)();
    // Needs one entry for each of the twelve slots, because the test indexes it by slot without a
    // bounds check.
    std::vector<int> expected;
};

// A layout must set what it names and leave the rest alone. Checking the second half takes two
// runs, since an object that ends up hidden may have been hidden by the layout or simply never
// touched.
TEST(ScreenLayouts, EachLayoutSetsExactlyItsObjects) {
    const Layout layouts[] = {
        {"ShowStartUI", &progress::UIManager::ShowStartUI, {1, 1, -1, -1, 1, 0, 1, -1, -1, -1, 0, -1}},
        {"ShowGameUI", &progress::UIManager::ShowGameUI, {1, 0, 1, -1, 0, -1, 0, 1, 1, -1, -1, -1}},
        // No hole was made, so no new best; the share panel opens over the game-over screen.
        {"ShowGameOverUI", &progress::UIManager::ShowGameOverUI, {1, 0, 1, 0, 0, 1, 1, 0, 0, -1, 0, 1}},
    };
    for (const Layout& layout : layouts) {
        // Each layout runs once with everything hidden and once with everything shown. The
        // leaderboard button, -1 in all rows, must come out hidden in the first run and shown in
        // the second.
        for (bool before : {false, true}) {
            ScreensScene s;
            s.Start();
            auto slots = Slots(s.ui());
            for (const Slot& slot : slots) {
                ASSERT_NE(slot.object, nullptr) << slot.name;
                // Done after Start, so that it overrides whatever the scene's own start has shown
                // or hidden.
                slot.object->SetLive(before);
            }
            (s.ui().*layout.show)();
            for (std::size_t i = 0; i < slots.size(); ++i) {
                const int want = layout.expected[i];
                // A negative entry expects the state set before the call; otherwise 1 means live
                // and 0 means not live.
                EXPECT_EQ(slots[i].object->live(), want < 0 ? before : want == 1)
                    << layout.name << " with everything " << (before ? "shown" : "hidden") << " before: "
                    << slots[i].name;
            }
        }
    }
}

// Walks one scene through start, play and game over, checking the screen at each stage. The state
// changes to GameOver at once, while the screen follows only after the delay.
TEST(ScreenLayouts, AGameGoesFromTheStartScreenToTheGameOverScreenOneSecondAfterTheEnd) {
    ScreensScene s;
    s.Start();
    auto& ui = s.ui();
    // The first frame: Reset, then the start screen.
    EXPECT_TRUE(ScreensScene::Shown(ui.playBtn));
    EXPECT_TRUE(ScreensScene::Shown(ui.title));
    EXPECT_FALSE(ScreensScene::Shown(ui.strokeBox));
    EXPECT_FALSE(ScreensScene::Shown(ui.shareUI));
    EXPECT_TRUE(ScreensScene::Shown(ui.leaderboardBtn));

    ui.StartGame();
    EXPECT_EQ(s.gm().gameState(), GameState::Playing);
    EXPECT_TRUE(ScreensScene::Shown(ui.strokeBox)) << "the heads-up display at once";
    EXPECT_FALSE(ScreensScene::Shown(ui.playBtn));

    ui.EndGame();
    ASSERT_EQ(s.gm().gameState(), GameState::GameOver);
    // The two steps bracket the delay: 0.95 s is just short of the second, and 0.1 s more makes
    // 1.05 s, just past it.
    s.rt.StepSeconds(0.95);
    EXPECT_TRUE(ScreensScene::Shown(ui.strokeBox)) << "nothing changes during the first second";
    EXPECT_FALSE(ScreensScene::Shown(ui.restartBtn));
    EXPECT_FALSE(ScreensScene::Shown(ui.shareUI));
    s.rt.StepSeconds(0.1);
    EXPECT_TRUE(ScreensScene::Shown(ui.restartBtn));
    EXPECT_TRUE(ScreensScene::Shown(ui.menuButtons));
    EXPECT_FALSE(ScreensScene::Shown(ui.strokeBox));
    EXPECT_FALSE(ScreensScene::Shown(ui.newBestScore)) << "a game without a hole sets no new best";
    EXPECT_TRUE(ScreensScene::Shown(ui.shareUI)) << "the share panel opens over the game-over screen";
    // The call is looked up by name. After it has run once, a second scheduling would still be
    // pending here.
    EXPECT_FALSE(ui.IsCallPending("ShowGameOverUI")) << "scheduled once";
}

TEST(ScreenLayouts, TheBallsDeathEndsTheGame) {
    ScreensScene s;
    s.Start();
    s.ui().StartGame();
    // The event is raised directly and EndGame is not called, so the state can only change through
    // whoever listens to it. Events are looked up per runtime, which keeps scenes of different
    // tests apart.
    shot::PlayerController::PlayerDied.Of(s.rt.runtime()).Raise();
    EXPECT_EQ(s.gm().gameState(), GameState::GameOver);
}

TEST(ScreenLayouts, AGameWithAHoleMadeEndsWithTheNewBestBadge) {
    ScreensScene s;
    s.Start();
    s.ui().StartGame();
    // Scoring before the death is the one difference from a game without a hole, where the badge
    // stays hidden.
    s.score().AddScore(1);  // a hole
    shot::PlayerController::PlayerDied.Of(s.rt.runtime()).Raise();
    s.rt.StepSeconds(1.05);
    EXPECT_TRUE(ScreensScene::Shown(s.ui().newBestScore));
}

TEST(ScreenLayouts, ARestartedSceneShowsTheHeadsUpDisplayAtOnce) {
    ScreensScene s;
    s.Start();
    s.ui().StartGame();
    s.ui().EndGame();
    // Goes past the one-second delay first, so the restart begins from the game-over screen and no
    // delayed call is left to interfere.
    s.rt.StepSeconds(1.1);
    s.ui().RestartGame();
    std::vector<std::pair<GameState, GameState>> seen;
    // The address of the vector serves as the owner key, by which RemoveOwner later takes off just
    // this listener. It must go before the vector does, as the lambda holds a reference to it.
    shot::GameManager::GameStateChanged.Of(s.rt.runtime()).Add(&seen, [&](GameState n, GameState o) { seen.emplace_back(n, o); });
    s.rt.StepSeconds(0.25);  // the reload after 0.2 s
    s.rt.Step();
    shot::GameManager::GameStateChanged.Of(s.rt.runtime()).RemoveOwner(&seen);

    // Taken only after the reload, so that it refers to the manager of the scene now loaded.
    auto& ui = s.ui();
    EXPECT_EQ(s.gm().gameState(), GameState::Playing);
    ASSERT_FALSE(seen.empty());
    // The pair is new state, then old state. Only the last change is pinned down; the reload may
    // raise others before it.
    EXPECT_EQ(seen.back(), std::make_pair(GameState::Playing, GameState::Prepare));
    EXPECT_TRUE(ScreensScene::Shown(ui.strokeBox));
    EXPECT_TRUE(ScreensScene::Shown(ui.score ? ui.score->object() : nullptr));
    EXPECT_FALSE(ScreensScene::Shown(ui.playBtn)) << "no start screen over a game in play";
    EXPECT_FALSE(ScreensScene::Shown(ui.title));
    EXPECT_FALSE(ScreensScene::Shown(ui.restartBtn));
}

TEST(ScreenTexts, ScoreBestAndStrokesAreCopiedEveryFrame) {
    ScreensScene s;
    // Stored before Start so that the score is already there when the scene begins. The score text
    // still opens at 0 while the best shows 7; after one hole both show 7 + 1 = 8.
    s.rt->settings().SetString("WordsFound", "7");
    s.Start();
    auto& ui = s.ui();
    s.ui().StartGame();
    s.rt.Step();
    EXPECT_EQ(ui.score->text, "0");
    EXPECT_EQ(ui.bestScore->text, "7");
    EXPECT_EQ(ui.strokeRemainingText->text, "5");
    s.score().AddScore(1);
    // The strokes text shows this field as it is, so it holds the strokes left: setting 3 gives
    // "3", not 5 - 3.
    s.gm().playerController->hitcount = 3;
    s.rt.Step();
    EXPECT_EQ(ui.score->text, "8") << "the running total";
    EXPECT_EQ(ui.bestScore->text, "8");
    EXPECT_EQ(ui.strokeRemainingText->text, "3");
}

TEST(ScreenTexts, ANewScorePopsTheScoreAndAKeyedAdditionDoesNot) {
    ScreensScene s;
    s.Start();
    auto& ui = s.ui();
    s.ui().StartGame();
    s.rt.Step();
    ASSERT_TRUE(ui.scoreAnimator);
    EXPECT_FALSE(ui.scoreAnimator->IsPlaying("NewScore"));
    s.score().AddScore(1);
    // Checked without a step in between: the animation is started inside AddScore, unlike the
    // texts, which wait for the next frame.
    EXPECT_TRUE(ui.scoreAnimator->IsPlaying("NewScore")) << "the score animation starts with the event";
    // Lets the first animation run out; otherwise the check below would see it still playing and
    // could not tell whether the keyed addition had started another.
    s.rt.StepSeconds(1.0);
    s.score().AddScore(1, "TankDestroyedCount");  // raises another event
    EXPECT_FALSE(ui.scoreAnimator->IsPlaying("NewScore"));
}

TEST(ScreenTexts, TheSettingsPanelShowsTheFaceOfEachSwitch) {
    ScreensScene s;
    s.Start();
    auto& ui = s.ui();
    ui.ShowSettingsUI();
    // The faces are refreshed by the frame update and not by the toggle itself, hence a step after
    // every change.
    s.rt.Step();
    EXPECT_TRUE(ScreensScene::Shown(ui.soundOnBtn));
    EXPECT_FALSE(ScreensScene::Shown(ui.soundOffBtn));
    EXPECT_TRUE(ScreensScene::Shown(ui.musicOnBtn));
    EXPECT_FALSE(ScreensScene::Shown(ui.musicOffBtn));

    ui.ToggleSound();
    s.rt.Step();
    EXPECT_TRUE(s.sound().IsSoundOff());
    EXPECT_FALSE(ScreensScene::Shown(ui.soundOnBtn));
    EXPECT_TRUE(ScreensScene::Shown(ui.soundOffBtn));
    EXPECT_TRUE(ScreensScene::Shown(ui.musicOnBtn)) << "music untouched";

    ui.ToggleMusic();
    s.rt.Step();
    EXPECT_TRUE(ScreensScene::Shown(ui.musicOffBtn));
    EXPECT_FALSE(ScreensScene::Shown(ui.musicOnBtn));

    // Hidden, the panel is not refreshed: the faces stay as they were.
    ui.HideSettingsUI();
    // This turns the sound back on, so a panel that was still refreshed would now show the other
    // face.
    ui.ToggleSound();
    s.rt.Step();
    EXPECT_TRUE(ScreensScene::Shown(ui.soundOffBtn));
}

// A press made before sign-in is remembered: it starts the initialising, shows nothing yet, and
// opens its own screen when that is done. Both buttons go through the same steps in a scene of
// their own.
TEST(ScreenButtons, TheLeaderboardAndAchievementsButtonsInitialiseTheServicesFirst) {
    struct Case {
        const char* name;
        void (progress::UIManager::*press)();
        platform::GameServicesScreens::Screen screen;
    };
    const Case cases[] = {
        {"leaderboard", &progress::UIManager::ShowLeaderboardUI, platform::GameServicesScreens::Screen::Leaderboard},
        {"achievements", &progress::UIManager::ShowAchievementsUI, platform::GameServicesScreens::Screen::Achievements},
    };
    for (const Case& c : cases) {
        ScreensScene s;
        s.Start();
        auto& services = platform::GameServices::Of(s.rt.runtime());
        auto& screens = s.component<platform::GameServicesScreens>();
        (s.ui().*c.press)();
        EXPECT_TRUE(services.IsInitialising()) << c.name;
        s.rt.Step();
        EXPECT_EQ(screens.shown(), platform::GameServicesScreens::Screen::None) << c.name << ": nothing this time";
        // The delay is read from the service rather than written out, with 0.05 s added to be past
        // it.
        s.rt.StepSeconds(services.initialiseDelay + 0.05);
        ASSERT_TRUE(services.IsInitialised()) << c.name;
        EXPECT_EQ(screens.shown(), c.screen) << c.name << ": the first press opens it once signed in";
        // Back to no screen, so that the next check proves the second press opened it.
        screens.Close();
        (s.ui().*c.press)();
        EXPECT_EQ(screens.shown(), c.screen) << c.name << ": signed in, a press opens it at once";
        EXPECT_TRUE(screens.panel->live());
        screens.Close();
        EXPECT_FALSE(screens.panel->live());
    }
}

TEST(ScreenButtons, TheServicesScreensListTheBoardAndTheUnlockedAchievements) {
    ScreensScene s;
    s.Start();
    auto& services = platform::GameServices::Of(s.rt.runtime());
    auto& screens = s.component<platform::GameServicesScreens>();
    // Called on the screens directly, which skips the sign-in that the UIManager's buttons go
    // through.
    screens.ShowLeaderboard();
    EXPECT_NE(screens.bodyText->text.find("No scores yet"), std::string::npos);
    // Reported lowest first, so a board in order of arrival would fail; the higher score has to be
    // listed above.
    services.ReportScore(12);
    services.ReportScore(30);
    screens.ShowLeaderboard();
    const std::string& board = screens.bodyText->text;
    EXPECT_LT(board.find("30"), board.find("12")) << board;
    // Two are unlocked but only the second belongs to the catalog. Both appear in the list, while
    // the summary counts catalog entries alone and so says 1.
    services.UnlockAchievement("First Hole");
    services.UnlockAchievement("10 HOLES SUNK");
    screens.ShowAchievements();
    EXPECT_EQ(screens.titleText->text, "Achievements");
    std::string list;
    // The list is spread over several columns; joining them keeps the test independent of which
    // column an entry lands in.
    for (const auto& column : screens.columns) list += column->text;
    EXPECT_NE(list.find("First Hole"), std::string::npos) << "an unlocked one outside the catalog is listed too";
    EXPECT_NE(list.find("<color=#FFD23FFF>\xE2\x98\x85  Sink 10 holes</color>"), std::string::npos) << "an unlocked one in gold";
    EXPECT_NE(list.find("<color=#8E96A8FF>\xE2\x98\x85  Sink 25 holes</color>"), std::string::npos)
        << "a locked one greyed with how to earn it";
    // The total comes from the catalog itself, so adding an achievement does not break this test.
    const std::size_t all = progress::AchievementCatalog::Of(s.rt.runtime()).Entries().size();
    EXPECT_EQ(screens.summaryText->text, "1 of " + std::to_string(all) + " earned");
    EXPECT_FALSE(screens.bodyText->object()->live()) << "the board's text gives way to the columns";
}

// One good address, one with another scheme and one empty: all three buttons are pressed, but only
// the first address may reach the recorder, and the other two each leave their own message in the
// log.
TEST(ScreenButtons, StoreAndSocialOpenOnlyConfiguredWebAddresses) {
    ScreensScene s;
    platform::DeploymentConfig config;
    config.store.rateUrl = "https://store.example/holeshot";
    config.store.twitterUrl = "file:///etc/passwd";
    config.store.moreGamesUrl = "";
    // Put in place before Start, so the scene begins with this configuration.
    platform::DeploymentConfig::Use(s.rt.runtime(), config);
    s.Start();
    auto& ui = s.ui();
    ui.RateApp();
    ui.OpenTwitterPage();
    ui.OpenMoreGames();
    EXPECT_EQ(s.recorded.opened, std::vector<std::string>{"https://store.example/holeshot"});
    EXPECT_TRUE(s.rt.log().Contains("is not an http or https address"));
    EXPECT_TRUE(s.rt.log().Contains("no address configured for the more-games page"));

    // The difference is compared, because the presses above may have played sounds of their own.
    const int before = s.sound().soundsPlayed();
    ui.ButtonClickSound();
    EXPECT_EQ(s.sound().soundsPlayed(), before + 1);
}

TEST(ScreenButtons, WebAddressesAreHttpOrHttpsWithoutSpacesOrControls) {
    struct Case {
        const char* address;
        bool web;
    };
    // The scheme may be in capitals but something must follow it; a space or line break anywhere
    // refuses the address, and so does a character in front of the scheme.
    const Case cases[] = {{"https://a.example/x?y=1", true}, {"HTTP://a.example", true}, {"http://", false},
                          {"ftp://a.example", false},       {"javascript:alert(1)", false},
                          {"https://a.example/ x", false},  {"https://a.example/\n--x", false},
                          {"", false},                      {"-https://a.example", false}};
    for (const Case& c : cases) EXPECT_EQ(engine::IsWebAddress(c.address), c.web) << c.address;
}

TEST(MainScene, ThePlayButtonOfTheRealSceneStartsTheGame) {
    engine::testing::TestRuntime rt;
    rt.log().SetEcho(false);
    scenes::RegisterAll(rt.runtime());
    if (rt->scenes().IndexOf("Main") < 0) GTEST_SKIP() << "no scene \"Main\" in the build list yet";
    rt->scenes().LoadNow("Main");
    // Builds the screens only if the scene did not bring a UIManager, so that there are never two
    // sets of them.
    if (!rt->FindComponent<progress::UIManager>()) scenes::BuildShotScreens(rt.runtime());
    rt.Step(3);
    auto& ui = *rt->FindComponent<progress::UIManager>();
    EXPECT_TRUE(ScreensScene::Shown(ui.playBtn));
    // Clicks the button component instead of calling StartGame, so the wiring between the two is
    // tested as well.
    ui.playBtn->GetComponent<engine::Button>()->Click();
    EXPECT_EQ(shot::GameManager::Instance(rt.runtime())->gameState(), GameState::Playing);
    EXPECT_TRUE(ScreensScene::Shown(ui.windBox));
    // The wind box is shown by the click itself, but the strokes text is copied once a frame and
    // needs this step.
    rt.Step();
    EXPECT_EQ(ui.strokeRemainingText->text, std::to_string(shot::GameManager::Instance(rt.runtime())->numberOfStroke));
}

}  // namespace
}  // namespace screens_test
