#include "scenes/Scenes.h"

namespace scenes {

void RegisterAll(engine::Runtime& runtime) {
    RegisterStartup(runtime);
    RegisterRaceMenu(runtime);
    RegisterGallery(runtime);
    RegisterMain(runtime);
    RegisterCharacterSelection(runtime);
    RegisterTracks(runtime);
    RegisterServicesTestPanel(runtime);
}

}  // namespace scenes
