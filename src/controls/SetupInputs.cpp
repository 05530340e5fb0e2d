/*
 * Fills the two-player binding table either from the settings store or from defaults. At startup
 * the marker key decides: when present the stored keys are read, otherwise defaults are written to
 * the store and the resulting table is copied here. The default path ends by redrawing both
 * players' rows through the virtual view switches, while loading leaves the rows as they are.
 */
#include "controls/SetupInputs.h"

#include "engine/settings/SettingsStore.h"
#include "platform/racingkit/InputBindings.h"

namespace controls {

SetupInputs::SetupInputs() {
    for (auto& p : ListOfInputs) {
        p.Desktop.assign(kActions, std::string());
        p.Gamepad.assign(kActions, std::string());
    }
}

void SetupInputs::OnFirstFrame() {
    if (settings().HasKey(platform::kBindingsMarkerKey)) LoadInputsValues();
    else DefaultInputsParameters();
}

void SetupInputs::DefaultInputsParameters() {
    if (defaultInputsValues) InputsData();
    else InputsNoData();
}

void SetupInputs::InputsNoData() { WriteAndShow(nullptr); }

void SetupInputs::InputsData() { WriteAndShow(defaultInputsValues.get()); }

// Resizing keeps the entries already there and adds empty ones, so the indexed writes that follow
// stay in range.
void SetupInputs::EnsureShape() {
    for (auto& p : ListOfInputs) {
        p.Desktop.resize(kActions);
        p.Gamepad.resize(kActions);
    }
}

void SetupInputs::WriteAndShow(const DefaultInputsValues* record) {
    EnsureShape();
    const BindingTable t = WriteDefaultInputs(settings(), record, &log());
    for (std::size_t p = 0; p < 2; ++p)
        for (std::size_t s = 0; s < kActions; ++s) {
            ListOfInputs[p].Gamepad[s] = t.pad[p][s];
            ListOfInputs[p].Desktop[s] = t.desktop[p][s];
        }
    RefreshRows();
}

void SetupInputs::RefreshRows() {
    const std::string* types[2] = {&s_ControllerType, &s_ControllerTypeP2};
    for (int p = 0; p < 2; ++p) {
        // A type string that matches neither name leaves that player's rows untouched.
        if (*types[p] == "Gamepad") SwitchInputFromKeyboardToGamepad(p);
        else if (*types[p] == "Keyboard") SwitchInputFromGamepadToDesktop(p);
    }
}

void SetupInputs::LoadInputsValues() {
    EnsureShape();
    for (int p = 0; p < 2; ++p) {
        auto& row = ListOfInputs[static_cast<std::size_t>(p)];
        for (int s = 0; s < kActions; ++s) {
            const auto a = static_cast<platform::BindingAction>(s);
            // The table counts players from 0 and the stored bindings from 1, so p = 0 reads
            // player 1.
            row.Desktop[static_cast<std::size_t>(s)] =
                platform::ReadBinding(settings(), p + 1, platform::BindingDevice::Desktop, a);
            row.Gamepad[static_cast<std::size_t>(s)] =
                platform::ReadBinding(settings(), p + 1, platform::BindingDevice::Pad, a);
        }
    }
}

}  // namespace controls
