/*
 * Turns the menu's words for player count and game mode into stored settings and reads the mode
 * back. ParseRaceMode filters words both before storing and after reading, so an unknown stored
 * word comes out as RaceMode::None.
 */
#include "platform/racingkit/ModeChooser.h"

#include "engine/settings/SettingsStore.h"
#include "platform/StoredKeys.h"

namespace platform {

RaceMode ParseRaceMode(std::string_view word) {
    if (word == "Arcade") return RaceMode::Arcade;
    if (word == "TimeTrial") return RaceMode::TimeTrial;
    return RaceMode::None;
}

std::string_view RaceModeWord(RaceMode mode) {
    switch (mode) {
        case RaceMode::Arcade: return "Arcade";
        case RaceMode::TimeTrial: return "TimeTrial";
        case RaceMode::None: break;
    }
    // ParseRaceMode turns this empty word back into None, so the two functions agree both ways.
    return {};
}

RaceMode StoredRaceMode(engine::SettingsStore& settings) {
    return ParseRaceMode(settings.GetString(keys::kGameMode));
}

void ModeChooser::ChooseNumberOfPlayers(std::string_view word) {
    if (word == "Solo") settings().SetInt(keys::kHowManyPlayers, 1);
    else if (word == "Multi") settings().SetInt(keys::kHowManyPlayers, 2);
}

void ModeChooser::ChooseGameMode(std::string_view word) {
    if (ParseRaceMode(word) != RaceMode::None) settings().SetString(keys::kGameMode, word);
}

}  // namespace platform
