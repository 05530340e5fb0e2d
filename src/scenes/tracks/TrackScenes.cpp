#include "scenes/Scenes.h"

namespace scenes {

void RegisterTracks(engine::Runtime& runtime) { (void)runtime; }

}  // namespace scenes
