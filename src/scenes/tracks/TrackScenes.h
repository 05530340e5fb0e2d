#pragma once
// The track scenes: one scene per track of the catalog (named after its "scene" field), plus
// the tuning zone on the first track. Each scene prepares its meshes and collision meshes on
// the loading worker thread and then builds the environment: road, barriers, ground, scenery,
// sky and light, "Track_Path" with its track circuit, "StartLine_lapCounter" (a trigger), the
// spawn points "Start_Position_01".."04" and the computer drivers' zones tagged "TriggerAI".
//
// The race is furnished by whoever registers the scenes with a race furnisher; without one (or
// in the tuning zone, when the furnisher declines) a track is set up for free driving: player
// 1's car on "Start_Position_01" with a chase camera, driven with the keyboard or a pad. A
// furnished tuning zone gets player 1's car too, for its race manager to drive.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/render/Material.h"
#include "scenes/tracks/CarCatalog.h"
#include "scenes/tracks/TrackData.h"
#include "scenes/tracks/TrackGeometry.h"

namespace scenes {

// What a track scene's builder made, for the race to use.
struct TrackBuild {
    const TrackData* data = nullptr;
    const Centreline* line = nullptr;
    bool tuningZone = false;  // the tuning-zone scene: one car, no race
    std::vector<engine::Ref<engine::SceneObject>> spawnPoints;  // slot 1..4 at index 0..3
    engine::Ref<engine::SceneObject> startLine;                 // "StartLine_lapCounter"
    engine::Ref<engine::SceneObject> trackPath;                 // "Track_Path"
    // A zone and the lists of its data file (one entry per car index).
    struct Zone {
        engine::Ref<engine::SceneObject> object;
        const TrackZone* data = nullptr;
    };
    std::vector<Zone> zones;
    std::shared_ptr<engine::Material> skyMaterial;  // for every camera of the scene (clear to sky)
    engine::LayerMask trackLayers = 0;    // road and ground
    engine::LayerMask barrierLayers = 0;  // barriers
};

// Sets up the race in a freshly built track scene; false leaves it to free driving.
using RaceFurnisher = std::function<bool(engine::Runtime&, const TrackBuild&)>;

struct TrackSceneOptions {
    RaceFurnisher race;  // empty: every track is for free driving
    CarFurnisher cars;   // added to every car template
};

// Registers the car templates and the track scenes of the game's catalogs (data/cars.json,
// data/tracks), and stores the start unlocks.
void RegisterTracks(engine::Runtime& runtime, const TrackSceneOptions& options);
// Registers one scene per track of `catalog`, and the tuning zone on its first track.
void RegisterTrackScenes(engine::Runtime& runtime, const TrackCatalog& catalog, const TrackSceneOptions& options);
// The tuning zone's scene name.
inline constexpr const char* kTuningZoneScene = "Tuning_Zone";

// The parts, for tests and benchmarks: the environment of a prepared track, and the free-drive
// set-up (returns player 1's car, or null when no car could be made).
void BuildTrackEnvironment(engine::Runtime& runtime, const PreparedTrack& track, TrackBuild& out);
engine::SceneObject* SetUpFreeDrive(engine::Runtime& runtime, const TrackBuild& build, const CarCatalog& cars);
// Player 1's chosen car (the first when that choice is gone) on "Start_Position_01", driven by
// its player; null when no car could be made.
engine::SceneObject* PlacePlayerCar(engine::Runtime& runtime, const TrackBuild& build, const CarCatalog& cars);

}  // namespace scenes
