// The race menu scene (build number 1): the way into the race.
#include "scenes/Scenes.h"

namespace scenes {

void RegisterRaceMenu(engine::Runtime& runtime) {
    runtime.scenes().Register("RaceMenu", [](engine::Runtime& rt) { rt.CreateObject("RaceMenu"); });
}

}  // namespace scenes
