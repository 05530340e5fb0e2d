// Playing the shot game without a pointer: Return (or the pad's south button) starts it from
// the start screen, the arrow keys (or the stick) aim and Space (or south) launches through the
// drag's launch, and the End key (or the pad's back button) ends it as running out of strokes
// does. Whole games in the headless runtime, and one through the program with a key script.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/physics2d/Body2D.h"
#include "engine/testing/RunProgram.h"
#include "engine/testing/TempFolder.h"
#include "engine/ui/Text.h"
#include "engine/testing/TestRuntime.h"
#include "engine/ui/EventSystem.h"
#include "progress/ScoreManager.h"
#include "progress/UIManager.h"
#include "scenes/Scenes.h"
#include "shot/GameManager.h"
#include "shot/PlayerController.h"
#include "shot/ShotBot.h"
#include "shot/ShotReport.h"

namespace {

using engine::Key;
using platform::GameState;

struct KeyGame {
    explicit KeyGame(std::uint64_t seed = 4) : rt(seed) {
        rt.log().SetEcho(false);
        scenes::RegisterAll(rt.runtime());
        rt->scenes().LoadNow("Main");
        rt.Step(5);
    }
    shot::GameManager& gm() { return *shot::GameManager::Instance(rt.runtime()); }
    shot::PlayerController& ball() { return *gm().playerController; }
    progress::ScoreManager& score() { return *progress::ScoreManager::Instance(rt.runtime()); }
    int holes() { return shot::report::Get(rt.runtime(), "holes"); }

    // Holds `key` until `done` (one frame is 1 degree of turn or 1/30 unit of strength).
    void HoldUntil(Key key, const std::function<bool()>& done) {
        if (done()) return;
        rt.Press(key);
        rt.StepUntil(done, 600);
        rt.Release(key);
        rt.Step();
    }
    // Sets the aim with the arrow keys alone, then launches it with `launch`.
    void Shoot(float angle, float strength, Key launch = Key::Space) {
        auto turn = [&] { return std::remainder(angle - ball().keyAngle, 360.0f); };
        HoldUntil(turn() > 0 ? Key::LeftArrow : Key::RightArrow, [&] { return std::abs(turn()) <= 0.51f; });
        auto grow = [&] { return strength - ball().keyStrength; };
        HoldUntil(grow() > 0 ? Key::UpArrow : Key::DownArrow, [&] { return std::abs(grow()) <= 0.018f; });
        rt.Tap(launch);
        rt.Step(2);
    }
    // Aims each stroke as the bot would and plays it with the keys, until a hole is made or
    // `strokes` are spent.
    bool SinkAHole(int strokes) {
        auto* observer = rt->CreateObject("Observer")->AddComponent<shot::ShotBot>();
        observer->SetEnabled(false);  // only its view of the scene, never its hand
        const int before = holes();
        for (int i = 0; i < strokes && holes() == before; ++i) {
            rt.StepUntil([&] { return holes() > before || ball().canDrag; }, 60 * 20);
            if (holes() > before) break;
            rt.Step(30);  // the camera's pan to a new segment is over and the rest check has run
            if (!rt.StepUntil([&] { return ball().canDrag; }, 60 * 20)) return false;
            const auto problem = observer->Observe();
            if (!problem) return false;
            const shot::AimResult aim = shot::Aim(*problem);
            Shoot(std::atan2(aim.direction.y, aim.direction.x) * 57.29578f, aim.dragLength);
            rt.Step(30);
        }
        rt.StepUntil([&] { return holes() > before; }, 60 * 5);
        return holes() > before;
    }

    engine::testing::TestRuntime rt;
};

}  // namespace

namespace {

TEST(ShotKeys, ReturnStartsAKeyboardGameThatScoresAndTheEndKeyEndsItAtItsScore) {
    KeyGame g;
    ASSERT_EQ(g.gm().gameState(), GameState::Prepare);
    auto& events = engine::EventSystem::Of(g.rt.runtime());
    ASSERT_NE(events.currentSelected(), nullptr) << "PLAY is selected on arrival";
    EXPECT_EQ(events.currentSelected()->name(), "Btn_Play");
    g.rt.Tap(Key::Return);
    g.rt.Step(2);
    ASSERT_EQ(g.gm().gameState(), GameState::Playing);
    EXPECT_EQ(shot::report::Get(g.rt.runtime(), "strokes_used"), 0) << "the Return that started launches nothing";

    ASSERT_TRUE(g.SinkAHole(6)) << "the keys alone sink a hole";
    const int score = g.score().Score();
    EXPECT_GE(score, 1);
    EXPECT_GE(shot::report::Get(g.rt.runtime(), "strokes_used"), 1);

    g.rt.Tap(Key::End);
    g.rt.Step(2);
    EXPECT_EQ(g.gm().gameState(), GameState::GameOver);
    EXPECT_EQ(g.score().Score(), score);
    const auto& section = g.rt.runtime().report()["shot"];
    EXPECT_EQ(section["state"], "GameOver");
    EXPECT_EQ(section["ended_by"], "player");
    EXPECT_EQ(section["score"], score);
    g.rt.StepSeconds(1.2);
    auto* ui = g.rt->FindComponent<progress::UIManager>();
    ASSERT_NE(ui, nullptr);
    EXPECT_TRUE(ui->restartBtn->liveInTree()) << "the game-over screen follows as after the last stroke";
    EXPECT_FALSE(ui->endBtn->liveInTree());
    EXPECT_EQ(ui->finalScore->text, std::to_string(score)) << "the final score, large in the middle";
    EXPECT_EQ(ui->finalBest->text, "BEST " + std::to_string(g.score().HighScore()));
    EXPECT_TRUE(ui->finalScore->object()->liveInTree());
    EXPECT_EQ(g.rt.log().Count(engine::LogLevel::Error), 0u);
}

TEST(ShotKeys, ThePadStartsAimsLaunchesAndEnds) {
    KeyGame g;
    g.rt.Tap(Key::Joystick1Button16);
    g.rt.Step(2);
    ASSERT_EQ(g.gm().gameState(), GameState::Playing);
    ASSERT_TRUE(g.rt.StepUntil([&] { return g.ball().canDrag; }, 600));
    g.rt.Step(30);
    const float angle = g.ball().keyAngle, strength = g.ball().keyStrength;
    g.rt.Axis(1, 1, -1.0f);  // stick left: the aim turns counter-clockwise
    g.rt.Axis(1, 2, 1.0f);   // stick up: stronger
    g.rt.Step(30);
    g.rt.Axis(1, 1, 0.0f);
    g.rt.Axis(1, 2, 0.0f);
    g.rt.Step();
    EXPECT_NEAR(g.ball().keyAngle, angle + 30.0f, 1.5f);
    EXPECT_NEAR(g.ball().keyStrength, strength + 1.0f, 0.05f);
    EXPECT_TRUE(g.gm().dragArrow->live()) << "the aim is shown by the drag's arrow";
    g.rt.Tap(Key::Joystick1Button16);
    g.rt.Step(2);
    EXPECT_EQ(shot::report::Get(g.rt.runtime(), "strokes_used"), 1);
    EXPECT_GT(glm::length(g.ball().myRB->velocity()), 1.0f) << "launched";
    g.rt.Tap(Key::Joystick1Button6);
    g.rt.Step(2);
    EXPECT_EQ(g.gm().gameState(), GameState::GameOver);
}

TEST(ShotKeys, EscapeStaysTheBackButtonAndTheEndKeyDoesNothingBeforeAGame) {
    KeyGame g;
    g.rt.Tap(Key::End);
    g.rt.Step(2);
    EXPECT_EQ(g.gm().gameState(), GameState::Prepare);
    g.rt.Tap(Key::Return);
    g.rt.Step(2);
    g.rt.Tap(Key::Escape);
    g.rt.Step(2);
    EXPECT_EQ(g.gm().gameState(), GameState::Playing) << "Escape asks to quit; it does not end the game";
}

TEST(ShotKeys, AScriptedRunStartedWithReturnAndEndedWithEndReportsGameOver) {
    const engine::testing::TempFolder scratch("holeshot-keys");
    const std::filesystem::path script = std::filesystem::path(__FILE__).parent_path() / "start_end_keys.txt";
    const auto run = engine::testing::RunProgram(std::string(HOLESHOT_BINARY) +
                                                 " --headless --scene Main --report json --input-script " +
                                                 script.string() + " --data-dir " + scratch.string() + " 2>/dev/null");
    ASSERT_EQ(run.code, 0) << run.out;
    const auto report = nlohmann::json::parse(run.out);
    EXPECT_EQ(report["shot"]["state"], "GameOver");
    EXPECT_EQ(report["shot"]["ended_by"], "player");
    EXPECT_EQ(report["shot"]["strokes_used"], 1) << "Space launched once, through the drag's launch";
}

}  // namespace

namespace {

TEST(ShotRestart, LeavingTheShotSceneBeforeTheReloadClearsTheRestartFlag) {
    KeyGame g;
    g.rt.Tap(Key::Return);
    g.rt.Step(2);
    g.gm().EndGame();
    g.rt.StepSeconds(1.2);
    auto* ui = g.rt->FindComponent<progress::UIManager>();
    ui->RestartGame();                   // PLAY AGAIN ...
    ui->OpenCharacterSelection();        // ... and Characters within its 0.2 s
    g.rt.Step(2);
    ASSERT_EQ(g.rt->scenes().activeName(), "CharacterSelection");
    EXPECT_FALSE(shot::GameManager::isRestart.Of(g.rt.runtime()));
    g.rt.StepSeconds(0.5);
    EXPECT_EQ(g.rt->scenes().activeName(), "CharacterSelection") << "the stale reload does not follow";
    g.rt->scenes().Load("Main");
    g.rt.Step(3);
    EXPECT_EQ(g.gm().gameState(), GameState::Prepare) << "the next game begins on its start screen";
}

}  // namespace
