#pragma once
// What framework code asks about the view without depending on the modules that own it: the
// main camera's size and whether the pointer is over a user-interface element. The render and
// user-interface side fill these in (a scene builder or their own set-up); an empty hook reads
// as "no main camera" or "not over the interface". One per runtime, created on first use.
#include <functional>
#include <optional>

#include "engine/core/Runtime.h"

namespace platform {

class ViewQueries : public engine::Service {
public:
    // Orthographic size of the main camera (half its visible height, world units), or nothing
    // when there is no main camera.
    std::function<std::optional<float>()> mainCameraHalfHeight;
    // Aspect ratio (width / height) of the main camera; empty: the display's.
    std::function<float()> mainCameraAspect;
    // True while the pointer (mouse or first touch) is over a user-interface element.
    std::function<bool()> pointerOverUserInterface;

    // The runtime's hooks, created empty on first use.
    static ViewQueries& Of(engine::Runtime& runtime) {
        if (auto* q = runtime.GetService<ViewQueries>()) return *q;
        return *runtime.AddService<ViewQueries>();
    }
};

}  // namespace platform
