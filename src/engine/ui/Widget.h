#pragma once
// Base of the widgets the event system can select, navigate to and press (buttons, toggles,
// sliders). A selectable tints its target graphic by its state: disabled when not
// interactable, else pressed while a pointer holds it, highlighted while selected or hovered,
// normal otherwise.
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEntries.h"

namespace engine {

class UiVisual;
class LayoutRect;

struct ColorBlock {
    Color normal = Color::White();
    Color highlighted{0.85f, 0.85f, 0.85f, 1.0f};
    Color pressed{0.7f, 0.7f, 0.7f, 1.0f};
    Color disabled{0.75f, 0.75f, 0.75f, 0.5f};
};

enum class MoveDirection { Left, Right, Up, Down };

enum class NavigationMode {
    None,       // never reached by navigation, and moves nowhere
    Automatic,  // the nearest selectable in the pressed direction
    Explicit,   // the neighbours given
};

struct Navigation {
    NavigationMode mode = NavigationMode::Automatic;
    Ref<class Widget> up, down, left, right;  // Explicit mode; empty: no move that way
};

class Widget : public Component {
public:
    bool interactable = true;      // reacts to pointer, submit and moves, and is navigated to
    ColorBlock colors;
    Ref<UiVisual> lookTarget;    // tinted by state; empty: the graphic on the same object
    Navigation navigation;
    Event<> onSelected;            // became the event system's selected widget
    Event<> onDeselected;          // stopped being it

    // Interactable, enabled and active in the hierarchy.
    bool IsInteractable() const;
    bool IsSelected() const { return selected_; }
    bool IsPressed() const { return pressCount_ > 0; }
    bool IsHovered() const { return hoverCount_ > 0; }
    // Makes this the selected widget of the scene's event system.
    void Select();
    // The selectable a move in `direction` goes to, or null.
    Widget* FindSelectable(MoveDirection direction) const;
    // The graphic tinted by state (lookTarget, or the one on this object), or null.
    UiVisual* graphic() const;

protected:
    friend class EventSystem;
    // What the event system sends. Overrides call the base.
    virtual void OnPointerDown(const PointerEventData& data) { ++pressCount_; }
    virtual void OnPointerUp(const PointerEventData& data) { if (pressCount_ > 0) --pressCount_; }
    virtual void OnPointerClick(const PointerEventData& data) {}
    virtual void OnPointerEnter(const PointerEventData& data) { ++hoverCount_; }
    virtual void OnPointerExit(const PointerEventData& data) { if (hoverCount_ > 0) --hoverCount_; }
    // The pressing pointer moved while held.
    virtual void OnDrag(const PointerEventData& data) {}
    // The submit button went down while this is selected.
    virtual void OnSubmit() {}
    // A navigation move while selected; true when the widget used it itself (a slider's step).
    virtual bool OnMove(MoveDirection direction) { return false; }

    void OnLateFrame() override;
    void OnDisabled() override;

private:
    bool selected_ = false;  // kept by the event system
    int pressCount_ = 0;
    int hoverCount_ = 0;
};

}  // namespace engine
