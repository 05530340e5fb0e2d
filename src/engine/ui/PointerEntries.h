#pragma once
// Pointer events and a per-widget list of callbacks for them. The event system sends a
// widget pointer-down when a mouse button 0 press or a touch begins on it, pointer-up when
// that press ends (released anywhere, the touch lifted or cancelled) and, with
// `releaseOnExit`, as soon as the pressing pointer leaves the widget (a driving button lets
// go when the finger slides off); click when the press is released over the same widget.
#include <cstddef>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Maths.h"

namespace engine {

class SceneObject;

enum class PointerEventType { Down, Up, Click, Enter, Exit };

// What a pointer event carries.
struct PointerEventData {
    int pointerId = -1;              // -1 the mouse, otherwise the touch's finger id
    vec2 position{0.0f};             // screen pixels, origin bottom-left
    vec2 pressPosition{0.0f};        // where the press began
    vec2 delta{0.0f};                // pixels moved since the last frame
    SceneObject* target = nullptr;   // the widget the event is sent to
};

class PointerEntries : public Component {
public:
    using Callback = std::function<void(const PointerEventData&)>;

    // With a press held, the pointer leaving the widget sends pointer-up at once.
    bool releaseOnExit = true;

    // Adds a callback for one kind of event; callbacks run in the order they were added.
    void Add(PointerEventType type, Callback callback);
    // Removes every callback (of one kind, or all).
    void Clear();
    void Clear(PointerEventType type);
    std::size_t Count(PointerEventType type) const;

    // Runs the callbacks of `type` (the event system calls it). A callback that throws is
    // logged and the others still run.
    void Invoke(PointerEventType type, const PointerEventData& data);

private:
    struct Entry {
        PointerEventType type;
        Callback callback;
    };
    std::vector<Entry> entries_;
};

}  // namespace engine
