#pragma once
// The build list: every scene of the game, registered in build order.
#include "engine/core/Runtime.h"

namespace scenes {

// Registers the scenes (0 start-up, 1 race menu, then the rest) and their templates.
void RegisterAll(engine::Runtime& runtime);

void RegisterStartup(engine::Runtime& runtime);
void RegisterRaceMenu(engine::Runtime& runtime);
void RegisterGallery(engine::Runtime& runtime);
void RegisterMain(engine::Runtime& runtime);
void RegisterCharacterSelection(engine::Runtime& runtime);
// The track scenes from data/tracks and the car templates from data/cars.json.
void RegisterTracks(engine::Runtime& runtime);
// The track scenes furnished for a race (what the build list holds).
void RegisterRaceTracks(engine::Runtime& runtime);
void RegisterServicesTestPanel(engine::Runtime& runtime);

}  // namespace scenes
