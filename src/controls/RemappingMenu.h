#pragma once
// The remapping page on top of the input menu's table: each player sees the nine bindings of
// one device (keyboard or pad) and replaces them one at a time. A capture takes the next
// suitable key, pad button or full stick deflection; unsuitable inputs are refused with a
// message on the player's line for 2 seconds. Accepted bindings are stored at once.
#include <cstdint>
#include <string>
#include <vector>

#include "controls/SetupInputs.h"
#include "engine/core/Ref.h"

namespace engine {
class EventSystem;
class Text;
}  // namespace engine

namespace controls {

// One player's rows, in slot order, as the scene wires them.
struct _ListOfVisualizationObjects {
    std::vector<engine::Ref<engine::Text>> Names;          // row labels; their count is the row count
    std::vector<engine::Ref<engine::SceneObject>> Buttons;  // row buttons ("Btn_Left_J1", ...)
    std::vector<engine::Ref<engine::SceneObject>> Shadow;   // optional decoration per row
    std::vector<engine::Ref<engine::Text>> InputNames;      // each row's binding text
    engine::Ref<engine::Text> Info;                         // the player's message line
};

class RemappingMenu : public SetupInputs {
public:
    bool b_Enabled = false;        // row presses start captures only while set
    bool b_WaitForInputs = false;  // a capture is running
    engine::Ref<engine::Text> m_Text;  // the binding text of the row being captured
    engine::Ref<engine::EventSystem> eventSystem;
    std::vector<std::string> l_gamepadNames;  // "<name> : <index>" per connected joystick
    std::string s_currentButtonToModify;      // the row button being captured
    std::vector<_ListOfVisualizationObjects> ListOfVisualizationObjects{2};
    float messageSeconds = 2.0f;

    // Enabling ignores the keys of the frame it happens in: the press that opened the page
    // would otherwise also start a capture on the row selected as it opens.
    void EnableDisabled_SetupInput(bool newBool);
    // Opening the page: reload, both players on the keyboard view.
    void InitWhenButtonInputsIsPressed();
    // The device buttons: 0 player 1 (needs a pad), 1 player 2 (needs two).
    void ControllerType(int PlayerNumber);
    void SwitchInputFromGamepadToDesktop(int PlayerNumber) override;
    void SwitchInputFromKeyboardToGamepad(int PlayerNumber) override;
    // Starts a capture into `ui_Text` for player 1 or 2.
    void ChangeInput(engine::Text* ui_Text, int PlayerNumber);
    std::string FindTheKeyCodeUpdate() const;
    std::string FindTheKeyCode() const;
    void UpdateStoredGamepadInputs(const std::string& newString, int gamepadNumber);
    void UpdateStoredKeyboardInputs(const std::string& newString);
    // Shows `newText` on `tmpText` for messageSeconds (one message timer for the whole page).
    void NewTextInfo(engine::Text* tmpText, const std::string& newText);
    // Ends a capture and the message timer (every routine of the component) and empties both
    // message lines.
    void StopAllRoutines();

protected:
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    engine::Routine New_Input_Keyboard();
    engine::Routine New_Input_Gamepad();
    engine::Routine IE_NewTextInfo(engine::Ref<engine::Text> text, std::string message);
    void SetNavigation(bool on);
    std::string SelectedName() const;
    engine::SceneObject* Selected() const;
    engine::Text* ChildText(engine::SceneObject* o) const;
    void ShowLastRows(int player, bool show);
    void ShowRows(int player, bool pad);
    void RestoreRow(int player, int row);
    void RestoreAllRows();
    void RebuildGamepadNames();
    void Refuse(const std::string& message, bool pad);
    // Starts a capture when the selected row is one of `tag`'s ("J1", "J2") and `key` may start
    // it; true when the selected widget was such a row and no capture ran, started or not.
    bool TryStart(const char* tag, int player, const std::string& key);
    void FlipDevice(int player);
    engine::RoutineId capture_{}, message_{};
    std::int64_t enabledFrame_ = -1;
};

}  // namespace controls
