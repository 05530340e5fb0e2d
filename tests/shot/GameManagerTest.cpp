// The shot game's state machine, its event, the restart by reload and the falling particles
// that follow the wind.
#include <utility>
#include <vector>

#include "ShotFixture.h"
#include "engine/render/ParticleSystem.h"
#include "platform/SoundManager.h"

namespace shot_test {
namespace {

using State = platform::GameState;

// Records the runtime's GameStateChanged from now on.
struct StateLog {
    std::vector<std::pair<State, State>> seen;  // (new, old)
    std::vector<std::int64_t> frames;
    // The handler keeps this log's address, so a StateLog must not be copied or moved once built.
    // It subscribes to the runtime's event and not to one manager, so it goes on hearing changes
    // after a scene reload brings a new manager.
    explicit StateLog(engine::Runtime& rt) {
        shot::GameManager::GameStateChanged.Of(rt).Add(this, [this, &rt](State n, State o) {
            seen.emplace_back(n, o);
            frames.push_back(rt.time().frameCount);
        });
    }
};

// Without the restart flag nothing starts the game by itself: 30 further frames leave the state as
// it was, with the ball's controller off and the drag arrow hidden.
TEST(GameManager, ASceneLoadedWithoutARestartWaitsInPrepare) {
    ShotScene s;
    s.rt.Step();
    EXPECT_EQ(s.gm->gameState(), State::Prepare);
    EXPECT_FALSE(s.control->enabled());
    EXPECT_FALSE(s.gm->dragArrow->live());
    s.rt.Step(30);
    EXPECT_EQ(s.gm->gameState(), State::Prepare);
}

TEST(GameManager, PlayingEnablesTheBallsControllerAndTheEndDisablesIt) {
    ShotScene s;
    s.rt.Step();
    s.gm->StartGame();
    EXPECT_EQ(s.gm->gameState(), State::Playing);
    EXPECT_TRUE(s.control->enabled());
    s.gm->GameOver();
    EXPECT_EQ(s.gm->gameState(), State::GameOver);
    EXPECT_FALSE(s.control->enabled());
}

TEST(GameManager, GameStateChangedIsRaisedOncePerRealChange) {
    ShotScene s;
    // The log is attached before the first frame, so an event for the initial Prepare would be
    // caught too.
    StateLog log(s.runtime());
    s.rt.Step();
    s.gm->StartGame();
    s.gm->GameOver();
    s.gm->GameOver();  // not guarded: nothing changes, so nothing is raised
    const std::vector<std::pair<State, State>> expected = {{State::Playing, State::Prepare},
                                                           {State::GameOver, State::Playing}};
    EXPECT_EQ(log.seen, expected) << "one event per real change, as (new, old); Prepare was the start value";
    s.gm->SetGameState(State::GameOver);
    EXPECT_EQ(log.seen.size(), 2u) << "an equal value raises nothing";
}

TEST(GameManager, MusicPlaysWhileAGameRunsAndTheEndPlaysItsSound) {
    ShotScene s;
    auto* sound = s.runtime().CreateObject("SoundManager")->AddComponent<platform::SoundManager>();
    s.rt.Step();
    EXPECT_FALSE(sound->IsMusicPlaying());
    s.gm->StartGame();
    s.rt.Step();
    EXPECT_TRUE(sound->IsMusicPlaying());
    // Counted from here, so sounds played at the start of the game do not matter.
    const int played = sound->soundsPlayed();
    s.gm->GameOver();
    s.rt.Step();
    EXPECT_FALSE(sound->IsMusicPlaying());
    EXPECT_EQ(sound->soundsPlayed(), played + 1) << "the game-over sound";
    // Unlike the state event, the sound belongs to the call and not to the change, so ending a
    // game that is already over plays it again.
    s.gm->GameOver();
    EXPECT_EQ(sound->soundsPlayed(), played + 2) << "again on a second call";
}

TEST(GameManager, PlayerDiedEndsTheGame) {
    ShotScene s;
    s.rt.Step();
    s.gm->StartGame();
    // Nothing calls the manager directly here: it has to be listening to the ball's event by the
    // first frame.
    shot::PlayerController::PlayerDied.Of(s.runtime()).Raise();
    EXPECT_EQ(s.gm->gameState(), State::GameOver);
}

// The restart flag is kept per runtime and not in the manager, so it outlives the scene that set
// it. RestartGame sets the flag and waits, the reload builds a new manager, and that manager's
// first frame reads the flag, clears it and starts the game.
TEST(GameManager, RestartReloadsAfterTheDelayAndTheNewSceneGoesStraightToPlaying) {
    // A registered scene so that the restart can reload it.
    engine::testing::TestRuntime rt;
    rt.log().SetEcho(false);
    int builds = 0;
    rt->scenes().Register("Shot", [&](engine::Runtime& r) {
        ++builds;
        r.CreateObject("Game Manager")->AddComponent<shot::GameManager>();
        auto* ball = r.CreateObject("Ball");
        ball->SetTag("Player");
        ball->AddComponent<shot::PlayerController>();
    });
    rt->scenes().LoadNow("Shot");
    rt.Step();
    shot::GameManager* first = shot::GameManager::Instance(rt.runtime());
    // A Ref turns false when its object is destroyed, so it can be tested after the reload, when
    // the plain pointer no longer may be used.
    const engine::Ref<shot::GameManager> firstRef(first);
    first->StartGame();
    first->GameOver();

    // Attached after the first game has ended, so only what the restart causes is recorded.
    StateLog log(rt.runtime());
    first->RestartGame(0.2f);
    EXPECT_TRUE(shot::GameManager::isRestart.Of(rt.runtime()));
    rt.StepSeconds(0.15);
    EXPECT_EQ(builds, 1) << "the reload waits for the delay";
    ASSERT_TRUE(rt.StepUntil([&] { return builds == 2; }, 30));
    shot::GameManager* second = shot::GameManager::Instance(rt.runtime());
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(firstRef) << "the old manager went with its scene";
    EXPECT_EQ(second->gameState(), State::Prepare) << "created with the scene, not started yet";
    rt.Step();
    EXPECT_EQ(second->gameState(), State::Playing) << "Prepare, then Playing within the first frame";
    EXPECT_FALSE(shot::GameManager::isRestart.Of(rt.runtime())) << "the flag is used up";
    // The new manager begins in Prepare without a change, so going to Playing is its single event.
    ASSERT_EQ(log.seen.size(), 1u);
    EXPECT_EQ(log.seen[0], std::make_pair(State::Playing, State::Prepare));
}

TEST(GameManager, ANewerManagerReplacesTheOlderOne) {
    ShotScene s;
    auto* older = s.gm;
    auto* newer = s.runtime().CreateObject("Second Manager")->AddComponent<shot::GameManager>();
    EXPECT_EQ(shot::GameManager::Instance(s.runtime()), newer);
    EXPECT_FALSE(engine::Ref<shot::GameManager>(older)) << "the older manager's object is destroyed at once";
}

// The sideways speed is the wind with its sign turned: 3 gives -3 and -2 gives 2. Any wind lets
// particles rise as well as fall, from -20 up to 5, while calm air caps the range at -10 so that
// they all fall.
TEST(GameManager, FallingParticlesFollowTheWind) {
    ShotScene s;
    auto* fxObj = s.runtime().CreateObject("Falling");
    auto* fx = fxObj->AddComponent<engine::ParticleSystem>();
    s.gm->fallingEffect = fx;
    s.rt.Step();
    // First frame: the full range, whatever the wind.
    EXPECT_FLOAT_EQ(fx->velocityY.min, -20.0f);
    EXPECT_FLOAT_EQ(fx->velocityY.max, 5.0f);

    struct Case {
        float wind;
        float yMin, yMax, x;
    };
    const Case cases[] = {{3.0f, -20.0f, 5.0f, -3.0f}, {0.0f, -20.0f, -10.0f, 0.0f}, {-2.0f, -20.0f, 5.0f, 2.0f}};
    for (const Case& c : cases) {
        s.gm->windForce = c.wind;
        s.rt.Step();
        // Vertical speed is drawn from a range for variety, while the sideways speed is one fixed
        // value, so its minimum alone is checked.
        EXPECT_TRUE(fx->velocityY.random);
        EXPECT_FLOAT_EQ(fx->velocityY.min, c.yMin) << "wind " << c.wind;
        EXPECT_FLOAT_EQ(fx->velocityY.max, c.yMax) << "wind " << c.wind;
        EXPECT_FALSE(fx->velocityX.random);
        EXPECT_FLOAT_EQ(fx->velocityX.min, c.x) << "the particles drift the way the wind pushes the ball";
        // The manager also remembers the wind it last applied, which has to follow each change.
        EXPECT_FLOAT_EQ(s.gm->curWindForce, c.wind);
    }
}

}  // namespace
}  // namespace shot_test
