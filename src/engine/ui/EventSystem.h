#pragma once
// The scene's user-interface input: the selected widget, navigation between selectables with
// the arrow keys and the pads' left sticks and d-pads, submit, and pointer events from the
// mouse and from touches. One per scene, on the object named "EventSystem", created on first
// use (Of); it runs its frame call before ordinary components, so they see this frame's
// selection.
//
// Each frame:
//   1. pointers: the mouse (button 0), or the touches when there are any; each is hit-tested
//      against the canvases front to back (sorting order, then hierarchy order) and sends
//      enter/exit, down, drag, up and click to the widget that handles it: the nearest object,
//      from the graphic hit upwards, that has a Widget or PointerEntries. A press selects
//      the selectable pressed, or clears the selection when it is none.
//   2. only while `sendNavigationEvents`: a move (on press, then repeated while held) goes to
//      the selected widget, which may use it (a slider) or hands the selection on; the submit
//      button going down submits the selected widget. A direction held when navigation comes
//      back on moves nothing until it is released.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Maths.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEntries.h"
#include "engine/ui/Widget.h"

namespace engine {

class UiVisual;
class Runtime;

class EventSystem : public Component {
public:
    // The scene's event system: the existing one, or a new object "EventSystem" with one.
    static EventSystem& Of(Runtime& runtime);

    bool sendNavigationEvents = true;     // moves and submit reach widgets (off during a key capture)
    std::string submitButtonName = "Submit";  // a virtual button, or a key name ("Joystick1Button16")
    float repeatDelay = 0.5f;             // seconds of real time before a held direction repeats
    float repeatInterval = 0.1f;          // seconds of real time between repeats
    float axisThreshold = 0.5f;           // stick deflection that counts as a direction
    Ref<SceneObject> firstSelected;       // selected by a move when nothing is

    // The selected widget, or null.
    SceneObject* currentSelected() const { return selected_.get(); }
    // Its selectable, or null.
    Widget* currentSelectable() const;
    // Selects `object` (null clears): the old selectable hears onDeselected, the new one
    // onSelected. Refused with a warning while a selection change is being announced.
    void SetSelected(SceneObject* object);

    // The topmost pointer-taking graphic at a screen point (pixels), over all canvases.
    UiVisual* RaycastAll(vec2 screenPoint) const;
    // The widget a pointer at this point would talk to, or null.
    SceneObject* WidgetAt(vec2 screenPoint) const;
    // True when the mouse or a touch is over a pointer-taking graphic.
    bool IsPointerOverWidget() const;

    int ExecutionOrder() const override { return -1000; }

protected:
    void OnFrame() override;
    void OnDisabled() override;

private:
    struct PointerState {
        int id = -1;
        bool pressed = false;
        bool entriesReleased = false;  // pointer-up entries already ran (the pointer left)
        bool tested = false;           // hit-tested at least once
        Ref<SceneObject> press, hover;
        vec2 pressPosition{0.0f}, last{0.0f};
    };
    void ProcessMouse();
    void ProcessTouches();
    void Process(PointerState& s, vec2 position, bool down, bool up);
    void Release(PointerState& s, vec2 position, bool overPress);
    void Send(SceneObject* target, PointerEventType type, const PointerState& s, vec2 position);
    void Navigate();
    std::optional<MoveDirection> ReadDirection() const;
    void Move(MoveDirection direction);
    bool SubmitDown() const;

    Ref<SceneObject> selected_;
    bool announcing_ = false;
    PointerState mouse_;
    std::vector<PointerState> touches_;
    std::optional<MoveDirection> held_;
    double nextRepeat_ = 0.0;
    bool waitForRelease_ = false;
    mutable std::vector<class Canvas*> canvasScratch_;  // reused by hit tests
};

}  // namespace engine
