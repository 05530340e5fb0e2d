#pragma once
// Where the user interface's components make themselves known, so that a frame never walks
// every object to find them: the scene's event system and the live canvases. One per runtime,
// created on first use.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"

namespace engine {

class Canvas;
class EventSystem;

class UiRegistry final : public Service {
public:
    static UiRegistry& Of(Runtime& runtime);

    // The event system Of found or made last; empty once it is destroyed.
    Ref<EventSystem> eventSystem;

    // Canvases live and enabled, in creation order (kept by their OnEnabled and OnDisabled).
    const std::vector<Canvas*>& canvases() const { return canvases_; }
    void AddCanvas(Canvas* canvas);
    void RemoveCanvas(const Canvas* canvas);

private:
    std::vector<Canvas*> canvases_;
};

}  // namespace engine
