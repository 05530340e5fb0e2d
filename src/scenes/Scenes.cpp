/*
 * Calls the scene registrations in build order, start-up as 0 and the race menu as 1, then hooks
 * up the stored volume.
 */
#include "scenes/Scenes.h"

#include "menus/AudioManager.h"

namespace scenes {

void RegisterAll(engine::Runtime& runtime) {
    RegisterStartup(runtime);
    RegisterRaceMenu(runtime);
    RegisterGallery(runtime);
    RegisterMain(runtime);
    RegisterCharacterSelection(runtime);
    RegisterRaceTracks(runtime);
    RegisterServicesTestPanel(runtime);
    menus::AudioManager::ApplyStoredVolumeInEveryScene(runtime);
}

}  // namespace scenes
