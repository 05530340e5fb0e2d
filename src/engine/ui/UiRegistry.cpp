#include "engine/ui/UiRegistry.h"

#include <algorithm>

#include "engine/ui/Canvas.h"

namespace engine {

UiRegistry& UiRegistry::Of(Runtime& runtime) {
    if (auto* r = runtime.GetService<UiRegistry>()) return *r;
    return *runtime.AddService<UiRegistry>();
}

void UiRegistry::AddCanvas(Canvas* canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), canvas) != canvases_.end()) return;
    // Creation order, as the objects list holds them: ties in sorting order go to the later one.
    const auto seq = ComponentAccess::Sequence(*canvas);
    const auto at = std::find_if(canvases_.begin(), canvases_.end(),
                                 [&](const Canvas* c) { return ComponentAccess::Sequence(*c) > seq; });
    canvases_.insert(at, canvas);
}

void UiRegistry::RemoveCanvas(const Canvas* canvas) { std::erase(canvases_, canvas); }

}  // namespace engine
