#pragma once
// Prepares the race menu when it opens: page 2 (the page after a race) when a race scene was
// entered since the menu was last opened, page 0 otherwise; then the furniture of the stored
// game mode (the time-trial board, or the arcade difficulty buttons). Unset references are
// skipped.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class EventSystem;
}
namespace platform {
class MenuPageManager;
}

namespace menus {

class MainMenuInit : public engine::Component {
public:
    engine::Ref<platform::MenuPageManager> menuManager;
    engine::Ref<engine::EventSystem> eventSystem;
    engine::Ref<engine::SceneObject> Case01_FirstSelectedWidget;  // selected after a race
    engine::Ref<engine::SceneObject> Case02_FirstSelectedWidget;  // selected otherwise
    engine::Ref<engine::SceneObject> leaderboard, leaderboardShadow;
    engine::Ref<engine::SceneObject> difficulty_01, difficulty_02, difficulty_03, difficulty_04;

    // The stored mode's furniture: the time-trial board, or the arcade difficulty buttons
    // (also with no mode chosen yet).
    void ShowModeFurniture();

protected:
    void OnCreate() override;
};

}  // namespace menus
