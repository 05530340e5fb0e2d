#pragma once
// The remapping page: both players' bindings side by side, shared by the race menu and a
// race's pause page so the two always show the same rows wired the same way.
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"

namespace controls {
class RemappingMenu;
class UpdateCarSettingInUI;
}  // namespace controls

namespace scenes {

struct ControlsPageParts {
    engine::SceneObject* firstRow = nullptr;  // selected when the page opens
    engine::Button* back = nullptr;           // "Btn_BackFromControls": the caller wires where it leads
};

// Builds the title, the device switch, the nine rows (the last three only in the pad view) and
// the message line of each player, "Default values" and "Back" into `page`, wired to `menu`.
ControlsPageParts BuildControlsPage(engine::SceneObject& page, controls::RemappingMenu& menu);

// Starts listening for new bindings as the page opens.
void OpenControlsPage(controls::RemappingMenu& menu);
// Stops listening and hands the new bindings to the cars standing in the scene.
void CloseControlsPage(controls::RemappingMenu& menu, controls::UpdateCarSettingInUI* carInputs);

}  // namespace scenes
