/*
 * Lays out the widgets for rebinding two players' inputs and hands them to a RemappingMenu, which
 * then works on them through its own lists. Building fills those lists once; opening and closing
 * only switch the menu's listening on and off and touch no widgets. Each close should follow an
 * open, since it also restores the event system's navigation and passes the bindings on.
 */
#include "scenes/ControlsPage.h"

#include <string>

#include "controls/RemappingMenu.h"
#include "controls/UpdateCarSettingInUI.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiBuild.h"
#include "scenes/MenuWidgets.h"
#include "scenes/Palette.h"

namespace scenes {

namespace ui = engine::ui;
using engine::TextAnchor;
using palette::kBlue;
using palette::kMuted;
using palette::kQuiet;
using ui::Placement;

ControlsPageParts BuildControlsPage(engine::SceneObject& page, controls::RemappingMenu& menu) {
    PageTitle(page, "Controls", "Select a row and press Return (or click it), then the new key, button or stick");
    // Both tables are read with the same index r, so they must keep the same order and nine
    // entries each. These names go into object names, so row 3 is "Btn_Break_J1" while the player
    // reads "Brake".
    static const char* const kActionNames[] = {"Left", "Right", "Acceleration", "Break", "Other",
                                               "Respawn", "Validate", "Back", "Pause"};
    static const char* const kShown[] = {"Steer left", "Steer right", "Accelerate", "Brake", "Spare",
                                         "Respawn", "Validate", "Back", "Pause"};
    ControlsPageParts parts;
    for (int p = 0; p < 2; ++p) {
        const std::string j = "_J" + std::to_string(p + 1);
        engine::SceneObject* card = Card(page, p == 0 ? "Player1" : "Player2",
                                         Placement::At({0.5f, 1}, {p == 0 ? -300.0f : 300.0f, -378}, {560, 466}));
        // One above the other in a tall window.
        ui::PlaceWhenTall(*card->GetComponent<engine::LayoutRect>(),
                          Placement::At({0.5f, 1}, {0, p == 0 ? -398.0f : -884.0f}, {600, 466}));
        engine::Text* head = ui::CreateText(*card, "Txt_Player", Placement::At({0, 1}, {110, -36}, {180, 40}),
                                            p == 0 ? "Player 1" : "Player 2", 28.0f, TextAnchor::MiddleLeft);
        head->bold = true;
        // The click runs long after the loop, so p is captured by value; the menu is held by
        // pointer and must still exist then.
        auto* device = Bind(BoldButton(*card, "Btn_Choose_Controller" + j, Placement::At({1, 1}, {-110, -36}, {190, 46}), "Keyboard",
                                kBlue, 22.0f),
                            menu, [m = &menu, p] { m->ControllerType(p); });
        device->object()->SetTag("btnNavigationInputMenu");
        // A reference, so the pushes below land in the menu itself. They append: building twice
        // for one menu would leave eighteen rows per player.
        auto& rows = menu.ListOfVisualizationObjects[static_cast<std::size_t>(p)];
        for (int r = 0; r < 9; ++r) {
            // Rows step down by 40 from -92 to -412 at r = 8; at 34 high, buttons stay 6 apart.
            const float y = -92.0f - 40.0f * r;
            engine::Text* label = ui::CreateText(*card, std::string("Lbl_") + kActionNames[r] + j,
                                                 Placement::At({0, 1}, {130, y}, {220, 36}), kShown[r], 21.0f,
                                                 TextAnchor::MiddleLeft, kMuted);
            auto* row = BoldButton(*card, std::string("Btn_") + kActionNames[r] + j, Placement::At({1, 1}, {-150, y}, {270, 34}), "",
                            kQuiet, 19.0f);
            row->object()->SetTag("btnRemapInput");
            if (!parts.firstRow) parts.firstRow = row->object();
            rows.Names.push_back(label);
            rows.Buttons.push_back(row->object());
            // An empty entry keeps this list's indices in step with the other three.
            rows.Shadow.push_back(nullptr);
            rows.InputNames.push_back(LabelOf(row));
        }
        rows.Info = ui::CreateText(*card, "Txt_Info" + j, Placement::At({0.5f, 0}, {0, 28}, {520, 30}), "", 20.0f,
                                   TextAnchor::MiddleCenter, palette::kGold);
    }
    auto* defaults = Bind(BoldButton(page, "Btn_DefaultValue", Placement::At({0.5f, 0}, {-130, 50}, {240, 54}), "Default values",
                              kQuiet, 22.0f),
                          menu, [m = &menu] { m->DefaultInputsParameters(); });
    defaults->object()->SetTag("btnNavigationInputMenu");
    parts.back = BoldButton(page, "Btn_BackFromControls", Placement::At({0.5f, 0}, {130, 50}, {200, 54}), "Back", kQuiet, 24.0f);
    return parts;
}

void OpenControlsPage(controls::RemappingMenu& menu) {
    menu.InitWhenButtonInputsIsPressed();
    menu.EnableDisabled_SetupInput(true);
}

// Stopped routines run no further, so the waiting flag and navigation are set here directly. A
// null carInputs skips the hand-over.
void CloseControlsPage(controls::RemappingMenu& menu, controls::UpdateCarSettingInUI* carInputs) {
    menu.StopAllRoutines();
    menu.EnableDisabled_SetupInput(false);
    menu.b_WaitForInputs = false;
    engine::EventSystem::Of(menu.runtime()).sendNavigationEvents = true;
    if (carInputs) carInputs->updateAllCarInputsWhenExitInputMenu();
}

}  // namespace scenes
