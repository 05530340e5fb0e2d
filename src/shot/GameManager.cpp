/*
 * Runs one game of the shot scene from the start screen to game over and restart. PrepareGame,
 * StartGame and GameOver set the state and switch the ball's controller to match it. PlayerDied
 * leads to GameOver, whether the strokes ran out or EndGame made the ball die. A restart reloads
 * the scene, so the wish to play at once travels in the per-runtime isRestart flag, which the next
 * manager's PrepareGame consumes.
 */
#include "shot/GameManager.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/render/ParticleSystem.h"
#include "platform/GameServices.h"
#include "platform/StoredKeys.h"
#include "platform/SoundManager.h"
#include "progress/ScoreManager.h"
#include "shot/PlayerController.h"
#include "shot/ShotReport.h"

namespace shot {

platform::SingleInstance<GameManager> GameManager::Instance;
platform::PerRuntime<bool> GameManager::isRestart;

void GameManager::OnCreate() {
    // A scene built while an older manager still exists replaces it, so Instance gives the manager
    // of the newest scene.
    Instance.Register(*this, platform::OnDuplicate::DestroyOlderNow);
    // The particles' velocity over lifetime is what the wind steers.
    if (auto* fx = fallingEffect.get()) fx->velocityOverLifetime = true;
}

void GameManager::OnEnabled() {
    PlayerController::PlayerDied.Of(runtime()).Add(this, &GameManager::PlayerController_PlayerDied);
    platform::GameServices::Of(runtime()).achievementUnlocked.Add(
        this, [this](const std::string&) { report::Count(runtime(), "achievements_unlocked"); });
}

void GameManager::OnDisabled() {
    PlayerController::PlayerDied.Of(runtime()).Remove(this, &GameManager::PlayerController_PlayerDied);
    // The handler is a lambda and cannot be named for removal as the method above is, so it is
    // removed by its owner.
    platform::GameServices::Of(runtime()).achievementUnlocked.RemoveOwner(this);
}

void GameManager::OnFirstFrame() {
    time().frameRateCap = targetFrameRate;
    if (auto* score = progress::ScoreManager::Instance(runtime())) {
        score->Reset();
        report::Set(runtime(), "score", score->Score());
        report::Set(runtime(), "high_score", score->HighScore());
    } else {
        log().Warning("GameManager: no ScoreManager in the game; the score is not kept.");
    }
    PrepareGame();
    if (auto* fx = fallingEffect.get())
        fx->velocityY = engine::ValueRange::Between(minFallingSpeed, maxFallingSpeed);
}

void GameManager::OnFrame() { UpdateFallingEffect(); }

void GameManager::SetGameState(GameState value) {
    if (value == gameState_) return;
    const GameState old = gameState_;
    // Stored before the event is raised, so a listener that reads gameState() already sees the new
    // state.
    gameState_ = value;
    report::Set(runtime(), "state", platform::GameStateName(value));
    GameStateChanged.Of(runtime()).Raise(value, old);
}

void GameManager::PrepareGame() {
    // A new manager already holds Prepare, so this raises no event at scene start; after a restart
    // the first event is Prepare to Playing.
    SetGameState(GameState::Prepare);
    SetBallControl(false);
    HideArrow();
    bool& restart = isRestart.Of(runtime());
    if (restart) {
        // Cleared before play starts, so one restart request starts one game only.
        restart = false;
        StartGame();
    }
}

int GameManager::strokesLeft() const {
    const PlayerController* ball = playerController.get();
    return ball ? ball->hitcount : -1;
}

void GameManager::StartGame() {
    // Tested before the state changes: a second call while already Playing does not count another
    // game.
    if (gameState_ != GameState::Playing) platform::GameServices::Of(runtime()).ReportProgress(platform::keys::kGamesPlayed);
    SetGameState(GameState::Playing);
    if (auto* sound = platform::SoundManager::Instance(runtime()); sound && sound->HasBackgroundMusic())
        sound->PlayMusic();
    SetBallControl(true);
}

void GameManager::GameOver() {
    if (auto* sound = platform::SoundManager::Instance(runtime())) {
        if (sound->HasBackgroundMusic()) sound->StopMusic();
        sound->PlaySound(sound->gameOverSound, /*special=*/true, /*autoScale=*/true, 1.0f);
    }
    report::Set(runtime(), "ended_by", endedByPlayer_ ? "player" : "strokes");
    SetGameState(GameState::GameOver);
    SetBallControl(false);
    HideArrow();
}

void GameManager::EndGame() {
    if (gameState_ != GameState::Playing) return;
    endedByPlayer_ = true;
    if (PlayerController* ball = playerController.get()) {
        // Has to be set before Die(), because a CRDeathCheck that is still waiting tests it before
        // it announces a death of its own.
        ball->checkTwo = true;  // announced here; the ball's own death check stays quiet
        ball->Die();
    }
    // Die() reaches GameOver through the PlayerDied handler, and then this call is skipped, so the
    // sound and the report come once. Without a ball, this is what ends the game.
    if (gameState_ != GameState::GameOver) GameOver();
}

void GameManager::RestartGame(float delay) {
    isRestart.Of(runtime()) = true;
    // Only the reload takes the flag: any other scene built first (a quick tap on Characters)
    // clears it, so the next game still begins on its start screen.
    engine::Runtime* rt = &runtime();
    auto& built = scenes().sceneBuilt;
    // The flag's address is the owner key, not this manager, because the handler has to work after
    // this manager's scene is gone; for the same reason it captures the runtime and not this.
    // Removing the old handler first keeps a single one over repeated restarts.
    built.RemoveOwner(&isRestart);
    built.Add(&isRestart, [rt, shotScene = scenes().activeName()](const std::string& name) {
        if (name != shotScene) isRestart.Of(*rt) = false;
    });
    report::Count(runtime(), "restarts");
    StartRoutine(CRRestartGame(delay));
}

engine::Routine GameManager::CRRestartGame(float delay) {
    co_await engine::Seconds(delay);
    scenes().Load(scenes().activeName());
}

void GameManager::PlayerController_PlayerDied() { GameOver(); }

void GameManager::HoleSunk() {
    ++holesThisGame_;
    auto& services = platform::GameServices::Of(runtime());
    services.ReportProgress(platform::keys::kHolesSunk);
    // The counter holds the best game's holes: it grows only while this game beats it.
    const auto* score = progress::ScoreManager::Instance(runtime());
    const int best = score ? score->GetHighScore(platform::keys::kHolesInOneGame) : 0;
    // Only the excess over the best is sent: with a best of 7, the seventh hole reports nothing
    // and the eighth reports 8 - 7 = 1.
    if (holesThisGame_ > best) services.ReportProgress(platform::keys::kHolesInOneGame, holesThisGame_ - best);
}

void GameManager::SetBallControl(bool enabled) {
    // Found by its tag, so control of the ball does not depend on playerController being set.
    engine::SceneObject* ball = runtime().FindTagged("Player");
    PlayerController* control = ball ? ball->GetComponent<PlayerController>() : nullptr;
    if (!control) {
        log().Warning("GameManager: no ball tagged \"Player\" with a PlayerController; the state changes without it.");
        return;
    }
    control->SetEnabled(enabled);
}

void GameManager::HideArrow() {
    if (auto* a = dragArrow.get()) a->SetLive(false);
}

void GameManager::UpdateFallingEffect() {
    // The particles are touched only when the wind differs from the one last applied.
    if (curWindForce == windForce) return;
    const float w = windForce * ratioWithWindForce;
    if (auto* fx = fallingEffect.get()) {
        // Calm air narrows the range to downward speeds: with a minimum of -20 it runs from -20 to
        // -10. With wind it reaches up to maxFallingSpeed, so at 5 some particles rise.
        fx->velocityY = w == 0.0f ? engine::ValueRange::Between(minFallingSpeed, minFallingSpeed * 0.5f)
                                  : engine::ValueRange::Between(minFallingSpeed, maxFallingSpeed);
        // Negated to match the push on the ball: a wind of 3 at ratio 1 drifts the particles at -3
        // in x.
        fx->velocityX = engine::ValueRange::Constant(-w);
    }
    curWindForce = windForce;
}

}  // namespace shot
