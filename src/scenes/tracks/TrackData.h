#pragma once
// A track as its data file describes it (data/tracks/*.json): the closed centre line through
// control points with elevation and width, the road's cross-section, the start line, the
// computer drivers' trigger zones with their per-car lists, the look and the scenery. The
// catalog (data/tracks/index.json) lists the track files in menu order.
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Maths.h"
#include "platform/StoredKeys.h"

namespace engine {
class Log;
class Runtime;
}  // namespace engine

namespace scenes {

constexpr int kRaceSlots = 4;  // cars of a race; every per-car list has one entry per slot

struct TrackControlPoint {
    float x = 0.0f, z = 0.0f;  // ground position, world units
    float y = 0.0f;            // road height, world units
    float width = 0.0f;        // road width here; 0 takes the road's width
};

// A zone that sets the computer drivers' lines (index = car index, slot order).
struct TrackZone {
    float at = 0.0f;       // distance after the start line, world units
    float length = 12.0f;  // along the road, world units
    std::vector<bool> allowRandomValue;  // new allowRandomValues of car i
    std::vector<float> targetsValues;    // sideways target offset of car i, world units
    std::vector<int> successRate;        // chance measure of applying the zone to car i, percent
};

struct TrackStand {
    float at = 0.0f;       // distance after the start line of its middle, world units
    float length = 40.0f;  // world units
    bool left = true;      // which side of the road
};

struct TrackLook {
    engine::Color skyTop, skyBottom;
    engine::Color ground, groundVariation;
    engine::Color road, roadVariation;
    engine::Color shoulder, line;
    engine::Color kerbA, kerbB;
    engine::Color barrierA, barrierB;
    engine::Color hills;
    engine::Color lightColor, ambient;
    engine::vec3 lightDirection{0.3f, -0.8f, 0.5f};  // the way the light travels
};

struct TrackScenery {
    unsigned seed = 1;
    int trees = 0;
    std::vector<engine::Color> treeColors;
    int rocks = 0;
    engine::Color rockColor;
    int containers = 0;
    std::vector<engine::Color> containerColors;
    int cranes = 0;
    std::vector<TrackStand> stands;
    bool water = false;
    float waterLevel = -2.0f;
    engine::Color waterColor;
    float hillsHeight = 40.0f;
    float groundRelief = 3.0f;   // height of the ground's own waves away from the road
    float groundMargin = 170.0f; // the ground reaches this far beyond the road, world units
    float groundRise = 0.02f;    // how steeply the ground climbs away from the road (valleys, canyons)
};

struct TrackData {
    std::string file;          // where it was read from
    std::string scene;         // scene name; also the prefix of its stored keys
    std::string name;          // display name
    bool unlockedFromStart = false;
    int laps = 3;

    float roadWidth = 14.0f;       // world units
    float kerbWidth = 1.3f;
    float shoulderWidth = 3.0f;    // run-off between kerb and barrier
    float barrierHeight = 1.1f;
    float spacing = 3.0f;          // distance between centre-line samples
    float kerbRadius = 90.0f;      // curves tighter than this get kerbs
    std::vector<TrackControlPoint> points;  // in the direction of travel; the last joins the first
    float startLineAt = 0.0f;      // distance from the first control point to the start line
    float gridLead = 30.0f;        // the circuit starts this far before the start line
    std::vector<TrackZone> zones;
    TrackLook look;
    TrackScenery scenery;
};

// Reads one track file; false and `error` ("file: field: problem") on the first fault.
bool LoadTrackData(const std::string& path, TrackData& out, std::string& error);

// Every track of the game in menu order, read from data/tracks/index.json at start. A track
// whose file is faulty is left out with an error line naming the file and the field.
class TrackCatalog {
public:
    std::vector<TrackData> tracks;

    // Reads `dir`/index.json and the files it lists.
    static TrackCatalog Load(const std::string& dir, engine::Log& log);
    // The runtime's catalog: the tracks folder in the data folder, read on first use.
    static const TrackCatalog& Of(engine::Runtime& runtime);
    const TrackData* Find(const std::string& scene) const;
};

// Stores scene + "_Lock" = "Unlocked" for every track that is unlocked from the start; the
// others stay locked until the menus unlock them.
void StoreStartUnlocks(engine::Runtime& runtime, const TrackCatalog& catalog);

}  // namespace scenes
