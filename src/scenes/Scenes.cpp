#include "scenes/Scenes.h"

namespace scenes {

void RegisterAll(engine::Runtime& runtime) {
    RegisterStartup(runtime);
    RegisterRaceMenu(runtime);
    RegisterGallery(runtime);
    RegisterMain(runtime);
    RegisterCharacterSelection(runtime);
    RegisterRaceTracks(runtime);
    RegisterServicesTestPanel(runtime);
}

}  // namespace scenes
