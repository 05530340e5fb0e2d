// Two runtimes in one process, side by side or one after the other: each finds only its own
// managers, hears only its own events, and nothing one leaves behind reaches the next.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/testing/TestRuntime.h"
#include "framework/AdsController.h"
#include "framework/UIScreenController.h"
#include "platform/SoundManager.h"
#include "progress/AchievementUnlocker.h"
#include "progress/CharacterManager.h"
#include "progress/CoinManager.h"
#include "progress/ScoreManager.h"
#include "race/Game_Manager.h"
#include "shot/GameManager.h"
#include "shot/PlayerController.h"

using engine::testing::TestRuntime;
using platform::GameState;

namespace {

// Hides the concrete type behind two functions so that one loop can run the same checks on
// unrelated manager classes.
struct Manager {
    const char* name;
    std::function<engine::Component*(engine::Runtime&)> add;   // one more, on an object of its own
    std::function<engine::Component*(engine::Runtime&)> find;  // the one the game reaches
};

// T is given by the caller and Find is deduced from the lambda. Each manager's accessor returns
// its own pointer type, and the wrappers turn it into a Component pointer.
template <class T, class Find>
Manager Of(const char* name, Find find) {
    // Only the pointer to the name is captured, so the text has to outlive the Manager; the string
    // literals passed below do.
    return {name, [name](engine::Runtime& r) -> engine::Component* { return r.CreateObject(name)->AddComponent<T>(); },
            [find](engine::Runtime& r) -> engine::Component* { return find(r); }};
}

std::vector<Manager> Managers() {
    return {
        Of<platform::SoundManager>("SoundManager", [](auto& r) { return platform::SoundManager::Instance(r); }),
        Of<progress::CoinManager>("CoinManager", [](auto& r) { return progress::CoinManager::Instance(r); }),
        Of<progress::ScoreManager>("ScoreManager", [](auto& r) { return progress::ScoreManager::Instance(r); }),
        Of<progress::CharacterManager>("CharacterManager",
                                       [](auto& r) { return progress::CharacterManager::Instance(r); }),
        Of<progress::AchievementUnlocker>("AchievementUnlocker",
                                          [](auto& r) { return progress::AchievementUnlocker::Instance(r); }),
        Of<shot::GameManager>("GameManager", [](auto& r) { return shot::GameManager::Instance(r); }),
        Of<race::Game_Manager>("Game_Manager", [](auto& r) { return race::Game_Manager::instance(r); }),
        Of<framework::UIScreenController>("UIScreenController",
                                          [](auto& r) { return framework::UIScreenController::Instance(r); }),
        Of<framework::AdsController>("AdsController", [](auto& r) { return framework::AdsController::Instance(r); }),
    };
}

// Alive and not on its way out at the end of the frame.
bool Standing(const engine::Component* c) {
    // The Ref is tested first because object() must not be called on a component that is already
    // gone. destroying() then catches one that is still alive but due to go when the frame ends.
    return engine::Ref<const engine::Component>(c) && !c->object()->destroying();
}

TEST(RuntimesSideBySide, EachFindsItsOwnManagersAndNoneOfTheOthers) {
    for (const Manager& m : Managers()) {
        SCOPED_TRACE(m.name);
        TestRuntime a, b;
        a.log().SetEcho(false);
        b.log().SetEcho(false);
        engine::Component* inA = m.add(a.runtime());
        EXPECT_EQ(m.find(a.runtime()), inA);
        // Has to come before b gets a manager of its own; afterwards a non-null result would say
        // nothing about a's leaking over.
        EXPECT_EQ(m.find(b.runtime()), nullptr) << "only the other runtime has one";

        engine::Component* inB = m.add(b.runtime());
        // A rule that destroys duplicates may act at once or at the end of the frame; Standing
        // notices both without a Step.
        EXPECT_TRUE(Standing(inB)) << "not a duplicate of a's";
        EXPECT_TRUE(Standing(inA)) << "nor does it push a's out";
        EXPECT_EQ(m.find(a.runtime()), inA);
        EXPECT_EQ(m.find(b.runtime()), inB);
    }
}

// The shot game's manager with its ball, past its first frame.
shot::GameManager* ShotGame(TestRuntime& rt) {
    // The log stays silent but still records. The returned manager belongs to the runtime's scene,
    // so it is valid only while rt lives.
    rt.log().SetEcho(false);
    auto* gm = rt.Create("Game Manager")->AddComponent<shot::GameManager>();
    auto* ball = rt.Create("Ball");
    ball->SetTag("Player");
    // Linked by hand, and before the Step, so that the manager has its ball when its first frame
    // runs.
    gm->playerController = ball->AddComponent<shot::PlayerController>();
    rt.Step();
    return gm;
}

TEST(RuntimesSideBySide, ABallsDeathEndsOnlyTheGameOfItsRuntime) {
    TestRuntime a, b;
    shot::GameManager* inA = ShotGame(a);
    shot::GameManager* inB = ShotGame(b);
    inA->StartGame();
    inB->StartGame();
    // Raises the event directly in place of a real death; the manager reacts within the call, so
    // no Step is needed before its state is read.
    shot::PlayerController::PlayerDied.Of(a.runtime()).Raise();
    EXPECT_EQ(inA->gameState(), GameState::GameOver);
    EXPECT_EQ(inB->gameState(), GameState::Playing);
}

TEST(RuntimeEnd, ARestartAskedForByAnEndedRuntimeDoesNotStartTheNextGame) {
    {
        TestRuntime first;
        // Asks for a restart after a delay of 0.2 and then runs no further frame, so the runtime
        // ends with the request still pending.
        ShotGame(first)->RestartGame(0.2f);
        ASSERT_TRUE(shot::GameManager::isRestart.Of(first.runtime()));
    }  // ends before its reload
    TestRuntime next;
    shot::GameManager* gm = ShotGame(next);
    EXPECT_EQ(gm->gameState(), GameState::Prepare) << "waits for the player, as any first game does";
    // Each runtime has its own isRestart; the true asserted above belonged to the first one and
    // must not be visible here.
    EXPECT_FALSE(shot::GameManager::isRestart.Of(next.runtime()));
}

TEST(RuntimeEnd, AListenerLeftOnAnEventOfAnEndedRuntimeIsNotCalledByTheNext) {
    // Outside both blocks, so the reference captured by the listener stays valid even if the next
    // runtime did call it.
    int calls = 0;
    std::size_t handlersAtStart = 0;
    {
        TestRuntime first;
        // Taken before the test adds its own listener. Comparing with this count instead of zero
        // leaves room for handlers the event has from the start.
        handlersAtStart = progress::CoinManager::CoinsUpdated.Of(first.runtime()).Count();
        progress::CoinManager::CoinsUpdated.Of(first.runtime()).Add(&calls, [&calls](int) { ++calls; });
        first.Create("Coins")->AddComponent<progress::CoinManager>()->AddCoins(1);
        // Shows that the listener works while its runtime lives; without this, the unchanged count
        // at the end would prove nothing.
        ASSERT_EQ(calls, 1);
    }  // never removed
    TestRuntime next;
    // The same action as in the first runtime: a listener carried over would raise calls to 2.
    next.Create("Coins")->AddComponent<progress::CoinManager>()->AddCoins(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(progress::CoinManager::CoinsUpdated.Of(next.runtime()).Count(), handlersAtStart)
        << "the next runtime's event starts as the first one's did";
}

}  // namespace
