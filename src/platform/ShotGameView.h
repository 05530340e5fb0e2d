#pragma once
// What the shot game's screens ask of the game they show: its state and every change of it,
// the strokes its ball has left, and the moves their buttons make. The shot game's manager is
// the implementation; the screens see only this header, so they do not depend on the game.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "platform/GameState.h"
#include "platform/PerRuntime.h"

namespace engine {
class Runtime;
}

namespace platform {

class ShotGameView : public engine::Component {
public:
    // Raised on every real change of the state with (new state, old state), one event per
    // runtime (`GameStateChanged.Of(runtime)`); each holds one no-op handler from the start.
    static PerRuntime<engine::Event<GameState, GameState>> GameStateChanged;

    // The newest shot game of `runtime` that is not destroyed (live or not), or null.
    static ShotGameView* Of(engine::Runtime& runtime);

    virtual GameState gameState() const = 0;
    // Strokes left of the game's ball; -1 while the game has no ball.
    virtual int strokesLeft() const = 0;
    // Enters Playing.
    virtual void StartGame() = 0;
    // Ends the game (GameOver).
    virtual void GameOver() = 0;
    // The player ends the game being played: it ends as one out of strokes does.
    virtual void EndGame() = 0;
    // Reloads the scene after `delay` game seconds; the new scene plays at once.
    virtual void RestartGame(float delay) = 0;
};

}  // namespace platform
