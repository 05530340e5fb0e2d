#pragma once
// The race menu's mode buttons: the number of human players and the game mode, stored for the
// track selection and the race manager.
#include <string_view>

#include "engine/core/Component.h"

namespace platform {

class ModeChooser : public engine::Component {
public:
    // "Solo" stores "HowManyPlayers" = 1, "Multi" stores 2; any other word stores nothing.
    void ChooseNumberOfPlayers(std::string_view word);
    // "Arcade" or "TimeTrial" is stored under "Which_GameMode"; any other word stores nothing.
    void ChooseGameMode(std::string_view word);
};

}  // namespace platform
