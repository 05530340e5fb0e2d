// The track scenes of the build list, each furnished for a race: race manager, lap counter,
// cameras, pages and on-screen buttons, a difficulty table on "Game_Manager", and a computer
// driver fitted to every car template (the race manager switches it on for computer slots).
#include "engine/core/Runtime.h"
#include "race/CarAI.h"
#include "race/DifficultyManager.h"
#include "scenes/RaceSetup.h"
#include "scenes/Scenes.h"
#include "scenes/tracks/TrackScenes.h"

namespace scenes {

void RegisterRaceTracks(engine::Runtime& runtime) {
    TrackSceneOptions options;
    options.race = [](engine::Runtime& rt, const TrackBuild& build) {
        RaceSetupOptions race;
        race.furnishGameManager = [](engine::SceneObject& gm) { gm.AddComponent<race::DifficultyManager>(); };
        BuildRaceObjects(rt, build, race);
        return true;
    };
    options.cars = [](engine::SceneObject& car, const CarSpec&, int) {
        auto& layers = car.runtime().layers();
        race::FitComputerDriver(car, engine::Layers::Bit(layers.Define("Barrier")) | engine::Layers::Bit(layers.Define("Car")),
                                nullptr, nullptr);
    };
    RegisterTracks(runtime, options);
}

}  // namespace scenes
