#pragma once
// What the result pages' buttons do: race the same track again, or go back to the race menu.
#include "engine/core/Component.h"

namespace platform {

class SceneLoader : public engine::Component {
public:
    int menuSceneNumber = 1;  // the race menu's number in the build list

    // Loads the active scene again (at the end of the frame).
    void ReloadScene();
    // Loads the scene with this number of the build list; an unknown number is logged.
    void LoadSceneNumber(int number);
    // Loads the race menu.
    void LoadMenu() { LoadSceneNumber(menuSceneNumber); }
};

}  // namespace platform
