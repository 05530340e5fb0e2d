// The track scenes of the build list, each furnished for a race: race manager, lap counter,
// cameras, pages and on-screen buttons, a difficulty table on "Game_Manager", and a computer
// driver fitted to every car template (the race manager switches it on for computer slots), and
// the track's computer-driver zones with their per-car lists (the race manager hands them the cars).
#include "engine/core/Runtime.h"
#include "race/CarAI.h"
#include "race/DifficultyManager.h"
#include "race/TriggersAI.h"
#include "scenes/RaceSetup.h"
#include "scenes/Scenes.h"
#include "scenes/tracks/TrackScenes.h"

namespace scenes {

void RegisterRaceTracks(engine::Runtime& runtime) {
    TrackSceneOptions options;
    options.race = [](engine::Runtime& rt, const TrackBuild& build) {
        RaceSetupOptions race;
        race.furnishGameManager = [](engine::SceneObject& gm) { gm.AddComponent<race::DifficultyManager>(); };
        for (const auto& zone : build.zones) {
            engine::SceneObject* object = zone.object.get();
            if (!object || !zone.data || object->GetComponent<race::TriggersAI>()) continue;
            auto* t = object->AddComponent<race::TriggersAI>();
            t->l_allowRandomValue = zone.data->allowRandomValue;
            t->l_targetsValues = zone.data->targetsValues;
            t->successRate_BestTargetPos = zone.data->successRate;
        }
        BuildRaceObjects(rt, build, race);
        return true;
    };
    options.cars = [](engine::SceneObject& car, const CarDesign&, int) {
        auto& layers = car.runtime().layers();
        race::FitComputerDriver(car, engine::Layers::Bit(layers.Define("Barrier")) | engine::Layers::Bit(layers.Define("Car")),
                                nullptr, nullptr);
    };
    RegisterTracks(runtime, options);
}

}  // namespace scenes
