#include "platform/racingkit/ModeChooser.h"

#include "engine/settings/SettingsStore.h"

namespace platform {

void ModeChooser::ChooseNumberOfPlayers(std::string_view word) {
    if (word == "Solo") settings().SetInt("HowManyPlayers", 1);
    else if (word == "Multi") settings().SetInt("HowManyPlayers", 2);
}

void ModeChooser::ChooseGameMode(std::string_view word) {
    if (word == "Arcade" || word == "TimeTrial") settings().SetString("Which_GameMode", word);
}

}  // namespace platform
