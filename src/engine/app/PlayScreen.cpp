#include "engine/app/PlayScreen.h"

#include "engine/core/Runtime.h"

namespace engine {

namespace {
// The live play screens of one runtime, counted as they come and go so the windowed loop's
// question each frame costs nothing.
struct PlayScreenCount final : Service {
    int live = 0, holding = 0;
    static PlayScreenCount& Of(Runtime& runtime) {
        if (auto* c = runtime.GetService<PlayScreenCount>()) return *c;
        return *runtime.AddService<PlayScreenCount>();
    }
};
}  // namespace

bool PlayScreen::Showing(Runtime& runtime) { return PlayScreenCount::Of(runtime).live > 0; }
bool PlayScreen::Holding(Runtime& runtime) { return PlayScreenCount::Of(runtime).holding > 0; }

void PlayScreen::OnEnabled() {
    PlayScreenCount& c = PlayScreenCount::Of(runtime());
    ++c.live;
    countedHold_ = holdWhileUnfocused;
    if (countedHold_) ++c.holding;
}

void PlayScreen::OnDisabled() {
    PlayScreenCount& c = PlayScreenCount::Of(runtime());
    --c.live;
    if (countedHold_) --c.holding;
    countedHold_ = false;
}

}  // namespace engine
