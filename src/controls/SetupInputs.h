#pragma once
// The input menu's copy of the bindings: two players, each a keyboard and a pad row of nine
// entries in slot order. It loads them from the stored settings when it starts (writing the
// defaults first on a fresh installation) and again whenever the remapping menu asks.
//
// The menu views themselves belong to the remapping menu, which derives from this component
// and overrides the two view switches; here they do nothing.
#include <array>
#include <memory>
#include <string>

#include "controls/DefaultInputsValues.h"
#include "engine/core/Component.h"

namespace controls {

class SetupInputs : public engine::Component {
public:
    SetupInputs();

    // The in-menu table; always two records of nine entries each (index 0 is player 1).
    std::array<PlayerInputs, 2> ListOfInputs;
    // Replacement defaults, or none for the built-in table.
    std::shared_ptr<const DefaultInputsValues> defaultInputsValues;
    // The device each player's rows show: "Keyboard" or "Gamepad".
    std::string s_ControllerType = "Keyboard";
    std::string s_ControllerTypeP2 = "Keyboard";

    // Writes the defaults (from the record when set) to the stored settings and the table,
    // then refreshes both players' rows.
    void DefaultInputsParameters();
    void InputsNoData();
    void InputsData();
    // Reads the 36 stored keys into the table.
    void LoadInputsValues();

    // The remapping menu's views of one player's rows (player index 0 or 1).
    virtual void SwitchInputFromKeyboardToGamepad(int player) {}
    virtual void SwitchInputFromGamepadToDesktop(int player) {}

protected:
    void OnFirstFrame() override;

private:
    void WriteAndShow(const DefaultInputsValues* record);
    void RefreshRows();
    // Puts the table back into its shape (nine entries per row) if someone changed it.
    void EnsureShape();
};

}  // namespace controls
