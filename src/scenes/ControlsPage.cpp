#include "scenes/ControlsPage.h"

#include <string>

#include "controls/RemappingMenu.h"
#include "controls/UpdateCarSettingInUI.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiBuild.h"
#include "scenes/Palette.h"

namespace scenes {

namespace {

namespace ui = engine::ui;
using engine::Color;
using engine::TextAnchor;
using ui::Placement;

using palette::kBlue;
using palette::kMuted;
using palette::kPanel;
using palette::kQuiet;

engine::Text* LabelOf(engine::Component* widget) {
    auto* t = widget->object()->transform()->Find("txt");
    return t ? t->object()->GetComponent<engine::Text>() : nullptr;
}

engine::Button* Big(engine::SceneObject& parent, const std::string& name, const Placement& place, const std::string& label,
                    Color color, float fontSize) {
    ui::Theme theme;
    theme.button = color;
    theme.cornerRadius = 18.0f;
    engine::Button* b = ui::CreateButton(parent, name, place, label, theme);
    if (engine::Text* t = LabelOf(b)) {
        t->fontSize = fontSize;
        t->bold = true;
    }
    return b;
}

template <class F>
engine::Button* Bind(engine::Button* b, engine::Component& owner, F action) {
    b->onClick.Add(&owner, std::function<void()>(std::move(action)));
    return b;
}

}  // namespace

ControlsPageParts BuildControlsPage(engine::SceneObject& page, controls::RemappingMenu& menu) {
    engine::Text* title = ui::CreateText(page, "Title", Placement::At({0.5f, 1}, {0, -58}, {1000, 60}), "Controls", 46.0f);
    title->bold = true;
    ui::CreateText(page, "Subtitle", Placement::At({0.5f, 1}, {0, -104}, {1000, 32}),
                   "Select a row and press Return (or click it), then the new key, button or stick", 22.0f,
                   TextAnchor::MiddleCenter, kMuted);
    static const char* const kActionNames[] = {"Left", "Right", "Acceleration", "Break", "Other",
                                               "Respawn", "Validate", "Back", "Pause"};
    static const char* const kShown[] = {"Steer left", "Steer right", "Accelerate", "Brake", "Spare",
                                         "Respawn", "Validate", "Back", "Pause"};
    ControlsPageParts parts;
    for (int p = 0; p < 2; ++p) {
        const std::string j = "_J" + std::to_string(p + 1);
        ui::Theme cardTheme;
        cardTheme.panel = kPanel;
        cardTheme.cornerRadius = 24.0f;
        engine::SceneObject* card =
            ui::CreatePanel(page, p == 0 ? "Player1" : "Player2",
                            Placement::At({0.5f, 1}, {p == 0 ? -300.0f : 300.0f, -378}, {560, 466}), cardTheme)
                ->object();
        engine::Text* head = ui::CreateText(*card, "Txt_Player", Placement::At({0, 1}, {110, -36}, {180, 40}),
                                            p == 0 ? "Player 1" : "Player 2", 28.0f, TextAnchor::MiddleLeft);
        head->bold = true;
        auto* device = Bind(Big(*card, "Btn_Choose_Controller" + j, Placement::At({1, 1}, {-110, -36}, {190, 46}), "Keyboard",
                                kBlue, 22.0f),
                            menu, [m = &menu, p] { m->ControllerType(p); });
        device->object()->SetTag("btnNavigationInputMenu");
        auto& rows = menu.ListOfVisualizationObjects[static_cast<std::size_t>(p)];
        for (int r = 0; r < 9; ++r) {
            const float y = -92.0f - 40.0f * r;
            engine::Text* label = ui::CreateText(*card, std::string("Lbl_") + kActionNames[r] + j,
                                                 Placement::At({0, 1}, {130, y}, {220, 36}), kShown[r], 21.0f,
                                                 TextAnchor::MiddleLeft, kMuted);
            auto* row = Big(*card, std::string("Btn_") + kActionNames[r] + j, Placement::At({1, 1}, {-150, y}, {270, 34}), "",
                            kQuiet, 19.0f);
            row->object()->SetTag("btnRemapInput");
            if (!parts.firstRow) parts.firstRow = row->object();
            rows.Names.push_back(label);
            rows.Buttons.push_back(row->object());
            rows.Shadow.push_back(nullptr);
            rows.InputNames.push_back(LabelOf(row));
        }
        rows.Info = ui::CreateText(*card, "Txt_Info" + j, Placement::At({0.5f, 0}, {0, 28}, {520, 30}), "", 20.0f,
                                   TextAnchor::MiddleCenter, palette::kGold);
    }
    auto* defaults = Bind(Big(page, "Btn_DefaultValue", Placement::At({0.5f, 0}, {-130, 50}, {240, 54}), "Default values",
                              kQuiet, 22.0f),
                          menu, [m = &menu] { m->DefaultInputsParameters(); });
    defaults->object()->SetTag("btnNavigationInputMenu");
    parts.back = Big(page, "Btn_BackFromControls", Placement::At({0.5f, 0}, {130, 50}, {200, 54}), "Back", kQuiet, 24.0f);
    return parts;
}

void OpenControlsPage(controls::RemappingMenu& menu) {
    menu.InitWhenButtonInputsIsPressed();
    menu.EnableDisabled_SetupInput(true);
}

void CloseControlsPage(controls::RemappingMenu& menu, controls::UpdateCarSettingInUI* carInputs) {
    menu.StopAllRoutines();
    menu.EnableDisabled_SetupInput(false);
    menu.b_WaitForInputs = false;
    engine::EventSystem::Of(menu.runtime()).sendNavigationEvents = true;
    if (carInputs) carInputs->updateAllCarInputsWhenExitInputMenu();
}

}  // namespace scenes
