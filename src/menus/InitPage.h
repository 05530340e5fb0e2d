#pragma once
// The start-up page's timer: after `WaitDuration` seconds it lowers "WeAreOnTrack" (a game
// closed during a race starts on the first menu page) and loads the race menu.
#include "engine/core/Component.h"

namespace menus {

class InitPage : public engine::Component {
public:
    float WaitDuration = 2.0f;                       // seconds of game time on the page
    bool ForceStoredSettingsInitialization = false;  // erase every stored setting at creation
    int menuSceneNumber = 1;                         // the race menu in the build list

    // Waits WaitDuration, stores "WeAreOnTrack" = 0 and loads the race menu.
    engine::Routine F_WaitBeforeLaunchingGame();

protected:
    void OnCreate() override;
};

}  // namespace menus
