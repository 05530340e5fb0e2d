/*
 * Shows both players' bindings for keyboard or pad and rebinds the selected row. OnFrame passes a
 * press to TryStart, which calls ChangeInput; that starts a capture routine, which stores the new
 * binding or refuses it and puts the old text back. While b_WaitForInputs is set no second capture
 * can start from a row. A new binding goes both to the settings and to ListOfInputs, from which
 * the rows are redrawn. Players count from 0 in the view methods, but from 1 in setting keys, row
 * names and ChangeInput.
 */
#include "controls/RemappingMenu.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/settings/SettingsStore.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "platform/racingkit/InputBindings.h"
#include "platform/racingkit/InputChecker.h"

namespace controls {

namespace {

constexpr const char* kRowTag = "btnRemapInput";
constexpr const char* kPageTag = "btnNavigationInputMenu";
// Row names by slot, completed with the player's number: slot 2 of player 1 is
// "Btn_Acceleration_J1".
const char* const kRowButton[kActions] = {"Btn_Left_J",    "Btn_Right_J",    "Btn_Acceleration_J",
                                          "Btn_Break_J",   "Btn_Other_J",    "Btn_Respawn_J",
                                          "Btn_Validate_J", "Btn_Back_J",    "Btn_Pause_J"};

bool Has(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

std::string PadKey(int player, int slot) {
    return platform::BindingKey(player, platform::BindingDevice::Pad, static_cast<platform::BindingAction>(slot));
}

}  // namespace

// --- Looking things up --------------------------------------------------------------------

engine::SceneObject* RemappingMenu::Selected() const {
    auto* es = eventSystem.get();
    return es ? es->currentSelected() : nullptr;
}

std::string RemappingMenu::SelectedName() const {
    auto* s = Selected();
    return s ? s->name() : std::string();
}

// Accepts null, so callers can pass Selected() or a failed lookup straight in.
engine::Text* RemappingMenu::ChildText(engine::SceneObject* o) const {
    auto* t = o ? o->transform()->Find("txt") : nullptr;
    return t ? t->object()->GetComponent<engine::Text>() : nullptr;
}

void RemappingMenu::SetNavigation(bool on) {
    if (auto* es = eventSystem.get()) es->sendNavigationEvents = on;
}

// Gives the first key in enum order that went down this frame: of two pressed together, the lower
// value wins.
std::string RemappingMenu::FindTheKeyCodeUpdate() const {
    if (!input().anyWentDown()) return "None";  // asked every frame: most frames press nothing
    for (int k = 0; k < engine::kKeyCount; ++k) {
        const auto key = static_cast<engine::Key>(k);
        if (key != engine::Key::None && input().KeyWentDown(key)) return std::string(engine::KeyName(key));
    }
    return "None";
}

// Looks at held keys, not only this frame's presses, and also gives the first in enum order.
std::string RemappingMenu::FindTheKeyCode() const {
    if (!input().anyHeld()) return "None";
    for (int k = 0; k < engine::kKeyCount; ++k) {
        const auto key = static_cast<engine::Key>(k);
        if (key != engine::Key::None && input().KeyHeld(key)) return std::string(engine::KeyName(key));
    }
    return "None";
}

// The index in the label keeps two pads of the same model apart, as in "Pad : 0" and "Pad : 1".
void RemappingMenu::RebuildGamepadNames() {
    l_gamepadNames.clear();
    const auto& names = input().joystickNames();
    for (std::size_t i = 0; i < names.size(); ++i) l_gamepadNames.push_back(names[i] + " : " + std::to_string(i));
}

// --- Views ----------------------------------------------------------------------------------

void RemappingMenu::OnFirstFrame() {
    auto* es = runtime().Find("EventSystem");
    eventSystem = es ? es->GetComponent<engine::EventSystem>() : nullptr;
    if (!eventSystem)
        log().Warning("Zandrel : The scene needs an object named EventSystem with an event system for the input menu.");
    SetupInputs::OnFirstFrame();
    s_ControllerType = s_ControllerTypeP2 = "Keyboard";
    if (auto* b = runtime().Find("Btn_Choose_Controller_J1"))
        if (auto* t = ChildText(b)) t->text = s_ControllerType;
    if (auto* b = runtime().Find("Btn_Choose_Controller_J2"))
        if (auto* t = ChildText(b)) t->text = s_ControllerTypeP2;
    SwitchInputFromGamepadToDesktop(2);
}

// Loads before redrawing, since the rows take their text from ListOfInputs. Both players go back
// to the keyboard view, whichever device they had chosen.
void RemappingMenu::InitWhenButtonInputsIsPressed() {
    LoadInputsValues();
    s_ControllerType = s_ControllerTypeP2 = "Keyboard";
    for (const char* name : {"Btn_Choose_Controller_J1", "Btn_Choose_Controller_J2"})
        if (auto* b = runtime().Find(name))
            if (auto* t = ChildText(b)) t->text = s_ControllerType;
    SwitchInputFromGamepadToDesktop(2);
}

// Covers the last three rows, counted by Names: with nine names, rows 6 to 8, which are Validate,
// Back and Pause. The defaults give these no keyboard binding, so they are shown for a pad only.
// With fewer than three names, all rows are covered.
void RemappingMenu::ShowLastRows(int p, bool show) {
    auto& v = ListOfVisualizationObjects[static_cast<std::size_t>(p)];
    const int rows = static_cast<int>(v.Names.size());
    for (int r = std::max(0, rows - 3); r < rows; ++r) {
        // A row without a button is skipped whole, its name and shadow included.
        auto* button = r < static_cast<int>(v.Buttons.size()) ? v.Buttons[r].get() : nullptr;
        if (!button) continue;
        button->SetLive(show);
        if (auto* n = v.Names[r].get()) n->object()->SetLive(show);
        if (r < static_cast<int>(v.Shadow.size()))
            if (auto* s = v.Shadow[r].get()) s->SetLive(show);
    }
}

void RemappingMenu::ShowRows(int p, bool pad) {
    ShowLastRows(p, pad);
    auto& v = ListOfVisualizationObjects[static_cast<std::size_t>(p)];
    const auto& list = pad ? ListOfInputs[static_cast<std::size_t>(p)].Gamepad : ListOfInputs[static_cast<std::size_t>(p)].Desktop;
    // Stops at the shorter of the two lists, so a row beyond the bindings keeps its text.
    for (std::size_t r = 0; r < v.InputNames.size() && r < list.size(); ++r)
        if (auto* t = v.InputNames[r].get()) t->text = list[r];
}

// `p` is 0 or 1 for one player and 2 for both.
void RemappingMenu::SwitchInputFromGamepadToDesktop(int p) {
    for (int i = 0; i < 2; ++i)
        if (p == i || p == 2) ShowRows(i, false);
}

void RemappingMenu::SwitchInputFromKeyboardToGamepad(int p) {
    for (int i = 0; i < 2; ++i)
        if (p == i || p == 2) ShowRows(i, true);
}

// Puts back the binding for the device this player is viewing, which is how "press key" disappears
// from a row.
void RemappingMenu::RestoreRow(int p, int r) {
    auto& v = ListOfVisualizationObjects[static_cast<std::size_t>(p)];
    auto* t = r < static_cast<int>(v.InputNames.size()) ? v.InputNames[r].get() : nullptr;
    if (!t) return;
    const bool pad = (p == 0 ? s_ControllerType : s_ControllerTypeP2) == "Gamepad";
    const auto& list = pad ? ListOfInputs[static_cast<std::size_t>(p)].Gamepad : ListOfInputs[static_cast<std::size_t>(p)].Desktop;
    if (r < static_cast<int>(list.size())) t->text = list[r];
}

void RemappingMenu::RestoreAllRows() {
    for (int p = 0; p < 2; ++p)
        for (int r = 0; r < static_cast<int>(ListOfVisualizationObjects[p].Buttons.size()); ++r)
            if (ListOfVisualizationObjects[p].Buttons[r]) RestoreRow(p, r);
}

void RemappingMenu::FlipDevice(int player) {
    // Player 1 needs one joystick connected and player 2 needs two. With fewer, the device stays
    // as it is, in either direction.
    const std::size_t needed = player == 0 ? 1 : 2;
    if (input().joystickNames().size() < needed) return;
    std::string& type = player == 0 ? s_ControllerType : s_ControllerTypeP2;
    type = type == "Keyboard" ? "Gamepad" : "Keyboard";
    if (type == "Gamepad") SwitchInputFromKeyboardToGamepad(player);
    else SwitchInputFromGamepadToDesktop(player);
    // Expects the chooser button to be the selected object, since the new type is written on the
    // selection's label.
    if (auto* t = ChildText(Selected())) t->text = type;
}

void RemappingMenu::ControllerType(int PlayerNumber) {
    if (PlayerNumber == 0 || PlayerNumber == 1) FlipDevice(PlayerNumber);
}

// --- Frames ---------------------------------------------------------------------------------

bool RemappingMenu::TryStart(const char* tag, int player, const std::string& key) {
    // True means that the selected row is this player's and no capture was waiting, even if the
    // key does not open the row. OnFrame relies on that to end its work for the frame.
    auto* sel = Selected();
    if (!sel || !sel->HasTag(kRowTag) || !Has(sel->name(), tag) || b_WaitForInputs) return false;
    const std::string& type = player == 1 ? s_ControllerType : s_ControllerTypeP2;
    const bool mouseOrReturn = key == "Return" || Has(key, "Mouse");
    // Return and the mouse buttons open a row in both views, a joystick button only in the pad
    // view: "Joystick1Button0" on a keyboard row does nothing.
    if ((type == "Gamepad" && (Has(key, "Button") || mouseOrReturn)) || (type == "Keyboard" && mouseOrReturn)) {
        // The name decides later which player and slot are stored, so it has to be set before the
        // capture starts.
        s_currentButtonToModify = sel->name();
        ChangeInput(ChildText(sel), player);
    }
    return true;
}

// Only the change from off to on notes the frame. OnFrame ignores key presses on rows during that
// frame, so the press that opened the menu does not start a capture as well.
void RemappingMenu::EnableDisabled_SetupInput(bool newBool) {
    if (newBool && !b_Enabled) enabledFrame_ = time().frameCount;
    b_Enabled = newBool;
}

void RemappingMenu::OnFrame() {
    const std::string key = FindTheKeyCodeUpdate();
    if (b_Enabled && key != "None" && time().frameCount != enabledFrame_) {
        // Only player 2's row ends the frame's handling; after player 1's the page-button step
        // runs, and a row is never a page button.
        TryStart("J1", 1, key);
        if (TryStart("J2", 2, key)) return;
    }
    auto* sel = Selected();
    // Page buttons answer a joystick press here whether or not b_Enabled is set.
    if (input().anyWentDown() && Has(key, "Joystick") && sel && sel->HasTag(kPageTag)) {
        SetNavigation(false);
        if (sel->name() == "Btn_Choose_Controller_J1") FlipDevice(0);
        else if (sel->name() == "Btn_Choose_Controller_J2") FlipDevice(1);
        else if (sel->name() == "Btn_DefaultValue") DefaultInputsParameters();
        SetNavigation(true);
    }
}

void RemappingMenu::ChangeInput(engine::Text* ui_Text, int PlayerNumber) {
    // Kept for the capture routine, which writes the new binding's name into it some frames later.
    m_Text = ui_Text;
    SetNavigation(false);
    // Must be set before the routine starts: the pad capture loops only while it is true.
    b_WaitForInputs = true;
    if (ui_Text) ui_Text->text = "press key";
    const std::string selected = SelectedName();
    const std::string parent = ui_Text && ui_Text->transform()->parent() ? ui_Text->transform()->parent()->object()->name() : "";
    // Puts the other rows back to their bindings, so that only one shows "press key". The row
    // being edited is spared by the selection's name or by the name of its text's parent.
    for (int p = 0; p < 2; ++p)
        for (int r = 0; r < static_cast<int>(ListOfVisualizationObjects[p].Buttons.size()); ++r)
            if (auto* b = ListOfVisualizationObjects[p].Buttons[r].get(); b && b->name() != selected && b->name() != parent)
                RestoreRow(p, r);
    RebuildGamepadNames();
    // Comes before the capture starts, so that the press that opened the row is not taken as the
    // new binding.
    input().ResetInput();
    const std::string* type = PlayerNumber == 1 ? &s_ControllerType : PlayerNumber == 2 ? &s_ControllerTypeP2 : nullptr;
    // PlayerNumber has to be 1 or 2; with any other value no capture starts.
    if (!type) return;
    // Ends an earlier capture, so that two routines never wait for the same press.
    StopRoutine(capture_);
    if (*type == "Gamepad") capture_ = StartRoutine(New_Input_Gamepad());
    else if (*type == "Keyboard") capture_ = StartRoutine(New_Input_Keyboard());
}

// --- Captures -------------------------------------------------------------------------------

void RemappingMenu::Refuse(const std::string& message, bool pad) {
    // Finds the row by the selection's name. With nothing selected, no text is put back and no
    // message appears, so callers handle that case themselves.
    const std::string selected = SelectedName();
    for (int p = 0; p < 2; ++p) {
        auto& v = ListOfVisualizationObjects[p];
        for (int r = 0; r < static_cast<int>(v.Buttons.size()); ++r) {
            auto* b = v.Buttons[r].get();
            if (!b || b->name() != selected) continue;
            const auto& list = pad ? ListOfInputs[p].Gamepad : ListOfInputs[p].Desktop;
            if (r < static_cast<int>(v.InputNames.size()))
                if (auto* t = v.InputNames[r].get(); t && r < static_cast<int>(list.size())) t->text = list[r];
            NewTextInfo(v.Info.get(), message);
        }
    }
}

// Waits for one press and judges it in this order: already used, joystick button, mouse button,
// Escape, and otherwise a new binding. A refusal ends the capture too, so the row must be opened
// again for another try.
engine::Routine RemappingMenu::New_Input_Keyboard() {
    auto pressed = engine::Until([this] { return input().anyWentDown(); });
    co_await pressed;
    b_WaitForInputs = false;
    const std::string name = FindTheKeyCode();
    bool used = false;
    // Checks both players' lists, since they share one keyboard. The row's own present key counts
    // as used as well; refusing it leaves the binding unchanged.
    for (const auto& p : ListOfInputs)
        for (const auto& k : p.Desktop) used = used || k == name;
    if (used) {
        Refuse("Key is already used", false);
    } else if (Has(name, "Button")) {
        Refuse("Joystick button is not allowed", false);
    } else if (Has(name, "Mouse")) {
        Refuse("Mouse button is not allowed", false);
        // A click can leave nothing selected, and Refuse then finds no row. Restoring them all
        // still removes "press key".
        if (!Selected()) RestoreAllRows();
    } else if (name == "Escape") {
        Refuse("Input canceled", false);
    } else {
        if (auto* t = m_Text.get()) t->text = name;
        // UpdateStoredKeyboardInputs matches rows by this name, so it must be set before that
        // call.
        s_currentButtonToModify = SelectedName();
        UpdateStoredKeyboardInputs(name);
    }
    SetNavigation(true);
}

// Polls frame by frame until a full axis, a joystick button or Escape clears b_WaitForInputs.
engine::Routine RemappingMenu::New_Input_Gamepad() {
    RebuildGamepadNames();
    while (b_WaitForInputs) {
        const int joysticks = static_cast<int>(input().joystickNames().size());
        for (int j = 0; j < joysticks && b_WaitForInputs; ++j) {
            // Axes are read for the first two joysticks only, as there are two players.
            if (j < 2)
                for (int a = 1; a <= 10; ++a) {
                    const std::string axis = "Joystick" + std::to_string(j + 1) + "Axis" + std::to_string(a);
                    // Only full deflection counts, exactly 1 or -1: a stick resting at 0.2 or
                    // pushed to 0.9 is not taken.
                    if (std::abs(input().RawAxis(axis)) == 1.0f) {
                        b_WaitForInputs = false;
                        UpdateStoredGamepadInputs(axis, j);
                    }
                }
            for (int k = 0; k < engine::kKeyCount; ++k) {
                const auto key = static_cast<engine::Key>(k);
                if (key == engine::Key::None || !input().KeyHeld(key)) continue;
                if (key == engine::Key::Escape) {
                    Refuse("Input canceled", true);
                    b_WaitForInputs = false;
                }
                const std::string name(engine::KeyName(key));
                // Accepts buttons 0 to 19 of joystick `j` alone. "Joystick2Button3" matches on the
                // pass with j = 1, so `j` tells the storing step which pad was pressed. A name
                // without a pad number does not match.
                for (int b = 0; b < 20; ++b)
                    if (name == "Joystick" + std::to_string(j + 1) + "Button" + std::to_string(b)) {
                        b_WaitForInputs = false;
                        UpdateStoredGamepadInputs(name, j);
                    }
            }
            // Unlike in the keyboard capture, a mouse button does not end the wait: the texts go
            // back and polling goes on. With nothing selected, every row that has a button is
            // restored and no message is shown.
            if (Has(FindTheKeyCode(), "Mouse")) {
                const std::string selected = SelectedName();
                for (int p = 0; p < 2; ++p)
                    for (int r = 0; r < static_cast<int>(ListOfVisualizationObjects[p].Buttons.size()); ++r) {
                        auto* b = ListOfVisualizationObjects[p].Buttons[r].get();
                        if (!b) continue;
                        if (!selected.empty() && b->name() == selected) {
                            RestoreRow(0, r);
                            RestoreRow(1, r);
                            NewTextInfo(ListOfVisualizationObjects[p].Info.get(), "Mouse button is not allowed");
                        } else if (selected.empty()) {
                            RestoreRow(0, r);
                            RestoreRow(1, r);
                        }
                    }
            }
        }
        // Once an input has been taken there is no further wait, so navigation comes back in the
        // same frame.
        if (b_WaitForInputs) co_await engine::NextFrame();
    }
    SetNavigation(true);
}

// --- Storing --------------------------------------------------------------------------------

void RemappingMenu::UpdateStoredGamepadInputs(const std::string& newString, int gamepadNumber) {
    // Stores a pad binding only if the pressed pad belongs to the row's player: pad 0 to player 1,
    // pad 1 to player 2. With gamepadNumber 1 the label ends in " : 1" and equals
    // l_gamepadNames[1], so i is 2 and only row names ending in "2" can match.
    const auto& names = input().joystickNames();
    const std::string source =
        gamepadNumber >= 0 && gamepadNumber < static_cast<int>(names.size())
            ? names[gamepadNumber] + " : " + std::to_string(gamepadNumber)
            : std::string();
    bool handled = false;
    const bool axis = Has(newString, "Axis");
    for (int i = 1; i <= static_cast<int>(names.size()) && i <= 2; ++i) {
        // l_gamepadNames dates from the start of the capture. If another pad has taken this index
        // since, the labels differ and nothing is stored.
        if (i - 1 >= static_cast<int>(l_gamepadNames.size()) || l_gamepadNames[i - 1] != source) continue;
        auto& pad = ListOfInputs[static_cast<std::size_t>(i - 1)].Gamepad;
        for (int s = 0; s < kActions; ++s) {
            if (s_currentButtonToModify != kRowButton[s] + std::to_string(i)) continue;
            // Set even if the axis is refused just below, so that the wrong-joystick message does
            // not follow.
            handled = true;
            auto* shown = m_Text.get();
            // Slots 5 to 8, from Respawn to Pause, take buttons only. "Joystick1Axis3" is refused
            // there and the row shows its stored binding again.
            if (s >= 5 && axis) {
                NewTextInfo(ListOfVisualizationObjects[i - 1].Info.get(), "You need to use a Joystick button");
                if (shown) shown->text = settings().GetString(PadKey(i, s));
                continue;
            }
            settings().SetString(PadKey(i, s), newString);
            // The list must already hold an entry for the slot, because assigning does not extend
            // it.
            pad[s] = newString;
            if (shown) shown->text = newString;
            // A stick names both directions of one axis: Left and Right move together.
            if ((s == 0 || s == 1) && axis) {
                // Turns slot 0 into 1 and slot 1 into 0.
                const int other = 1 - s;
                settings().SetString(PadKey(i, other), newString);
                pad[other] = newString;
                // Redraws the player's rows, because m_Text covers only the row being edited and
                // the opposite direction has changed too.
                SwitchInputFromKeyboardToGamepad(i - 1);
            }
        }
    }
    // Reached when no row matched, as when the other player's pad was pressed. The selected row
    // gets its binding back, and the message names the joystick it needs: Joystick 2 for a row of
    // player 2.
    if (!handled && Selected()) {
        const std::string selected = SelectedName();
        for (int p = 0; p < 2; ++p) {
            auto& v = ListOfVisualizationObjects[p];
            for (int r = 0; r < static_cast<int>(v.Buttons.size()); ++r)
                if (auto* b = v.Buttons[r].get(); b && b->name() == selected) {
                    // A scene may wire more rows than there are bindings: such a row has none to show.
                    const auto& pad = ListOfInputs[static_cast<std::size_t>(p)].Gamepad;
                    if (r < static_cast<int>(v.InputNames.size()) && r < static_cast<int>(pad.size()))
                        if (auto* t = v.InputNames[r].get()) t->text = pad[static_cast<std::size_t>(r)];
                    NewTextInfo(v.Info.get(), "You need to use Joystick " + std::to_string(p + 1));
                }
        }
    }
    // Runs on every call, even when nothing was stored; a scene without this object is accepted.
    if (auto* o = runtime().Find("Check_GamepadInputs"))
        if (auto* c = o->GetComponent<platform::InputChecker>()) c->ReloadPadBindings();
}

// Finds player and slot by the row's name: "Btn_Break_J2" gives i = 2 and s = 3. A name that
// matches no row stores nothing.
void RemappingMenu::UpdateStoredKeyboardInputs(const std::string& newString) {
    for (int i = 1; i <= 2; ++i)
        for (int s = 0; s < kActions; ++s)
            if (s_currentButtonToModify == kRowButton[s] + std::to_string(i)) {
                settings().SetString(
                    platform::BindingKey(i, platform::BindingDevice::Desktop, static_cast<platform::BindingAction>(s)),
                    newString);
                // Keeps the list in step with the settings, because the next redraw and the check
                // for used keys read the list.
                ListOfInputs[static_cast<std::size_t>(i - 1)].Desktop[s] = newString;
            }
}

// --- Messages -------------------------------------------------------------------------------

void RemappingMenu::NewTextInfo(engine::Text* tmpText, const std::string& newText) {
    // The earlier message's timer must stop first, or it could clear the new text too soon.
    StopRoutine(message_);
    message_ = StartRoutine(IE_NewTextInfo(tmpText, newText));
}

// Takes its own copy of the message, because the routine runs on after the caller's string is
// gone. The text is looked up again after the wait, as it may have gone in the meantime.
engine::Routine RemappingMenu::IE_NewTextInfo(engine::Ref<engine::Text> text, std::string message) {
    if (auto* t = text.get()) t->text = message;
    co_await engine::Seconds(messageSeconds);
    if (auto* t = text.get()) t->text.clear();
}

// A stopped message routine no longer clears its text, so the message texts are emptied here.
void RemappingMenu::StopAllRoutines() {
    StopRoutines();
    for (auto& v : ListOfVisualizationObjects)
        if (auto* t = v.Info.get()) t->text.clear();
}

}  // namespace controls
