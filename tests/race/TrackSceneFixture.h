#pragma once
// The game's track scenes with the race's objects and a difficulty table, as the race tests load
// them: no computer-driver zones unless a test adds its own `cars` option.
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/settings/SettingsStore.h"
#include "race/DifficultyManager.h"
#include "scenes/RaceSetup.h"
#include "scenes/tracks/TrackData.h"
#include "scenes/tracks/TrackScenes.h"

namespace tracktest {

inline scenes::TrackSceneOptions RaceTrackOptions() {
    scenes::TrackSceneOptions options;
    options.race = [](engine::Runtime& r, const scenes::TrackBuild& build) {
        scenes::RaceSetupOptions o;
        o.furnishGameManager = [](engine::SceneObject& gm) { gm.AddComponent<race::DifficultyManager>(); };
        scenes::BuildRaceObjects(r, build, o);
        return true;
    };
    return options;
}

// Registers the tracks with `options`, stores the mode and players and loads the first track.
inline void LoadFirstTrack(engine::Runtime& rt, const std::string& mode, int players,
                           const scenes::TrackSceneOptions& options = RaceTrackOptions()) {
    scenes::RegisterTracks(rt, options);
    const auto& tracks = scenes::TrackCatalog::Of(rt).tracks;
    ASSERT_FALSE(tracks.empty());
    rt.settings().SetString("Which_GameMode", mode);
    rt.settings().SetInt("HowManyPlayers", players);
    rt.scenes().LoadNow(tracks.front().scene);
}

}  // namespace tracktest
