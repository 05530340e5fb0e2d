#pragma once
// The race menu's mode buttons: the number of human players and the game mode, stored for the
// track selection and the race manager.
#include <string_view>

#include "engine/core/Component.h"

namespace engine {
class SettingsStore;
}

namespace platform {

// The race's game mode; its word ("Arcade", "TimeTrial") is what the stored settings hold.
enum class RaceMode { None, Arcade, TimeTrial };

// RaceMode::None for any word but "Arcade" and "TimeTrial".
RaceMode ParseRaceMode(std::string_view word);
// "Arcade", "TimeTrial", or "" for None.
std::string_view RaceModeWord(RaceMode mode);
// The stored choice ("Which_GameMode").
RaceMode StoredRaceMode(engine::SettingsStore& settings);

class ModeChooser : public engine::Component {
public:
    // "Solo" stores "HowManyPlayers" = 1, "Multi" stores 2; any other word stores nothing.
    void ChooseNumberOfPlayers(std::string_view word);
    // "Arcade" or "TimeTrial" is stored under "Which_GameMode"; any other word stores nothing.
    void ChooseGameMode(std::string_view word);
};

}  // namespace platform
