#pragma once
// The state of a game, shared by the shot game and the race. The numbers are stable.

namespace platform {

enum class GameState : int {
    Prepare = 0,
    Playing = 1,
    Paused = 2,
    PreGameOver = 3,
    GameOver = 4,
    Halt = 5,
};

inline const char* GameStateName(GameState s) {
    switch (s) {
    case GameState::Prepare: return "Prepare";
    case GameState::Playing: return "Playing";
    case GameState::Paused: return "Paused";
    case GameState::PreGameOver: return "PreGameOver";
    case GameState::GameOver: return "GameOver";
    case GameState::Halt: return "Halt";
    }
    return "Unknown";
}

}  // namespace platform
