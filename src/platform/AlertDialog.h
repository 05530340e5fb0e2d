#pragma once
// The game's own two-button alert: a dark rounded card with a title, a message and two buttons
// on a canvas drawn over the current scene, with the focus ring on the focused button. The
// frame loop runs on while it is up (a desktop modal box would stop it, and with it the frame
// limit and the stop signals).
//
// Keyboard: the arrows move the focus, Return or Space press the focused button, Escape
// answers the last button. Pad: the menus' navigation moves the focus, a player's Validate
// presses, Back answers the last button. Pointer: a click on a button; the dimmed backdrop
// takes every other click. The input of the frame that answers is cleared, so the key that
// answered does not act on the game too (the back key would open the prompt again); the input
// of the frame that opened it is left to the game, which already acted on it.
#include <array>
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/desktop/MessageBox.h"

namespace engine {
class Button;
class LayoutRect;
}  // namespace engine

namespace platform {

class AlertDialog final : public engine::MessageBox {
public:
    explicit AlertDialog(engine::Runtime& runtime) : runtime_(runtime) {}
    // Opens the dialog in the current scene; refused while one is open or without two buttons.
    bool Show(const engine::MessageBoxRequest& request, Answer answer) override;
    std::string LastError() const override { return error_; }

private:
    engine::Runtime& runtime_;
    engine::Ref<engine::SceneObject> open_;
    std::string error_;
};

// The open dialog, on its canvas's object: it keeps the focus on its buttons, reads the keys
// and hands the answer over once; a dialog that goes with its scene unanswered answers -1.
class AlertDialogView final : public engine::Component {
public:
    // The button of `index` (0 the first), or null.
    engine::Button* button(int index) const;
    // The focused button's index.
    int focused() const;

    int ExecutionOrder() const override { return -900; }  // after the event system, before the game

protected:
    void OnFrame() override;
    void OnLateFrame() override;
    void OnDestroyed() override;

private:
    friend class AlertDialog;
    void Answer(int button);
    bool Pressed(bool validate) const;

    engine::MessageBox::Answer answer_;
    std::array<engine::Ref<engine::Button>, 2> buttons_;
    engine::Ref<engine::LayoutRect> ring_;
    engine::Ref<engine::SceneObject> previousSelection_;
    std::int64_t openedFrame_ = 0;
    int focus_ = 0;
    bool answered_ = false;
};

}  // namespace platform
