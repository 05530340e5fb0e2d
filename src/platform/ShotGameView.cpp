/*
 * Defines the per-runtime state event and finds a runtime's game view among its objects.
 */
#include "platform/ShotGameView.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

namespace platform {

namespace {

engine::Event<GameState, GameState> WithNoOpHandler() {
    engine::Event<GameState, GameState> e;
    e.Add(+[](GameState, GameState) {});
    return e;
}

}  // namespace

PerRuntime<engine::Event<GameState, GameState>> ShotGameView::GameStateChanged(WithNoOpHandler);

ShotGameView* ShotGameView::Of(engine::Runtime& runtime) {
    const auto& objects = runtime.objects();
    // Walks the list from the back, so with two views present the one listed later is returned.
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
        if (auto* view = (*it)->GetComponent<ShotGameView>()) return view;
    return nullptr;
}

}  // namespace platform
