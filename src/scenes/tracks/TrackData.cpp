/*
 * Turns the track files into checked TrackData and keeps them in a catalog. TrackCatalog::Load
 * reads index.json and calls LoadTrackData for the files it names; that reads the road, points and
 * zones itself, leaves colours and surroundings to ReadLook and ReadScenery, and finally has the
 * shape checked. The readers share one DataFile, whose first fault decides the fate of the whole
 * track. A bad index gives an empty catalog, while a bad track is logged and skipped, so the
 * others can still be raced.
 */
#include "scenes/tracks/TrackData.h"

#include <algorithm>

#include "engine/base/DataFolder.h"
#include "engine/core/Runtime.h"
#include "engine/core/RuntimeValue.h"
#include "platform/StoredKeys.h"
#include "scenes/tracks/DataFile.h"
#include "scenes/tracks/TrackGeometry.h"

namespace scenes {

using data::DataFile;
using data::Json;

namespace {

// The look object and its two sky colours and ground colour are required; the other fields have
// defaults.
void ReadLook(DataFile& f, const Json& root, TrackLook& look) {
    const Json* l = f.Object(root, "", "look", true);
    if (!l) return;
    const Json& n = *l;
    look.skyTop = f.Colour(n, "look", "skyTop", std::nullopt);
    look.skyBottom = f.Colour(n, "look", "skyBottom", std::nullopt);
    look.ground = f.Colour(n, "look", "ground", std::nullopt);
    // Falls back to the ground colour just read, which means no variation, so `ground` has to be
    // read first. The road and its variation below work the same way.
    look.groundVariation = f.Colour(n, "look", "groundVariation", look.ground);
    look.road = f.Colour(n, "look", "road", engine::Color::Hex(0x4A4D55FF));
    look.roadVariation = f.Colour(n, "look", "roadVariation", look.road);
    look.shoulder = f.Colour(n, "look", "shoulder", engine::Color::Hex(0xB9A37AFF));
    look.line = f.Colour(n, "look", "line", engine::Color::Hex(0xF4F4F0FF));
    look.kerbA = f.Colour(n, "look", "kerbA", engine::Color::Hex(0xD8313CFF));
    look.kerbB = f.Colour(n, "look", "kerbB", engine::Color::Hex(0xF4F4F0FF));
    look.barrierA = f.Colour(n, "look", "barrierA", engine::Color::Hex(0xD8313CFF));
    look.barrierB = f.Colour(n, "look", "barrierB", engine::Color::Hex(0xF4F4F0FF));
    look.hills = f.Colour(n, "look", "hills", engine::Color::Hex(0x8FA8B8FF));
    look.lightColor = f.Colour(n, "look", "lightColor", engine::Color(1.0f, 0.97f, 0.92f));
    look.ambient = f.Colour(n, "look", "ambient", engine::Color(0.42f, 0.45f, 0.52f));
    // Numbers has no optional form and would record a fault for a missing key, so the key is
    // looked for first. Without it the direction keeps the default from TrackLook.
    if (n.contains("lightDirection")) {
        const auto d = f.Numbers(n, "look", "lightDirection", 3, -1.0f, 1.0f);
        const engine::vec3 v(d[0], d[1], d[2]);
        // The y part must be negative for the light to come from above. A very short vector is
        // refused because its direction means little: (0, -0.05, 0) fails, while (0.3, -0.8, 0.2)
        // passes and is scaled to length 1, with y about -0.91. Numbers gives three entries even
        // after a fault, so building v needs no check.
        if (glm::length(v) < 0.1f || v.y >= 0.0f) f.Fail("look.lightDirection", "should point downwards");
        else look.lightDirection = glm::normalize(v);
    }
}

// Scenery is optional as a whole. If the object is absent the function returns at once and `s`
// keeps the defaults of its type; the fallbacks below, the colour lists included, apply just when
// the object is there.
void ReadScenery(DataFile& f, const Json& root, TrackScenery& s) {
    const Json* sc = f.Object(root, "", "scenery", false);
    if (!sc) return;
    const Json& n = *sc;
    // The upper limit fits in an int and the lower one is 0, so the cast to unsigned can't change
    // the value.
    s.seed = static_cast<unsigned>(f.Integer(n, "scenery", "seed", 1, 0, 1 << 30));
    s.trees = f.Integer(n, "scenery", "trees", 0, 0, 2000);
    if (const Json* colours = f.Array(n, "scenery", "treeColors", false, 1, 16))
        for (std::size_t i = 0; i < colours->size(); ++i) {
            engine::Color c;
            if (!(*colours)[i].is_string() || !engine::Color::Parse((*colours)[i].get<std::string>(), c))
                f.Fail(DataFile::Index("scenery.treeColors", i), "should be a colour written \"#RRGGBB\"");
            // Added even after a fault; that does no harm, since the fault makes LoadTrackData
            // reject the track.
            s.treeColors.push_back(c);
        }
    // An empty list in the file is already a fault because of the minimum of 1, so this fills in
    // for an absent one. The container colours follow the same rule.
    if (s.treeColors.empty()) s.treeColors = {engine::Color::Hex(0x3E7D45FF), engine::Color::Hex(0x58964AFF)};
    s.rocks = f.Integer(n, "scenery", "rocks", 0, 0, 2000);
    s.rockColor = f.Colour(n, "scenery", "rockColor", engine::Color::Hex(0x9A8C7EFF));
    s.containers = f.Integer(n, "scenery", "containers", 0, 0, 2000);
    s.cranes = f.Integer(n, "scenery", "cranes", 0, 0, 50);
    if (const Json* colours = f.Array(n, "scenery", "containerColors", false, 1, 16))
        for (std::size_t i = 0; i < colours->size(); ++i) {
            engine::Color c;
            if (!(*colours)[i].is_string() || !engine::Color::Parse((*colours)[i].get<std::string>(), c))
                f.Fail(DataFile::Index("scenery.containerColors", i), "should be a colour written \"#RRGGBB\"");
            s.containerColors.push_back(c);
        }
    if (s.containerColors.empty()) s.containerColors = {engine::Color::Hex(0xC0392BFF), engine::Color::Hex(0x2874A6FF)};
    if (const Json* stands = f.Array(n, "scenery", "stands", false, 0, 32))
        for (std::size_t i = 0; i < stands->size(); ++i) {
            const std::string at = DataFile::Index("scenery.stands", i);
            TrackStand st;
            // This range is just a coarse limit and lets negative values through; whether the
            // stand fits the lap is left to the shape check, which knows the track.
            st.at = f.Number((*stands)[i], at, "at", std::nullopt, -100000.0f, 100000.0f);
            st.length = f.Number((*stands)[i], at, "length", 40.0f, 8.0f, 200.0f);
            const std::string side = f.String((*stands)[i], at, "side", std::string("left"));
            if (side != "left" && side != "right") f.Fail(DataFile::Join(at, "side"), "should be \"left\" or \"right\"");
            st.left = side == "left";
            s.stands.push_back(st);
        }
    // The presence of the object switches the water on, so an empty `{}` is enough and gives level
    // -2 with the default colour.
    if (const Json* w = f.Object(n, "scenery", "water", false)) {
        s.water = true;
        s.waterLevel = f.Number(*w, "scenery.water", "level", -2.0f, -100.0f, 100.0f);
        s.waterColor = f.Colour(*w, "scenery.water", "color", engine::Color::Hex(0x2F6F9FFF));
    }
    s.hillsHeight = f.Number(n, "scenery", "hillsHeight", 40.0f, 0.0f, 300.0f);
    s.groundRelief = f.Number(n, "scenery", "groundRelief", 3.0f, 0.0f, 50.0f);
    s.groundMargin = f.Number(n, "scenery", "groundMargin", 170.0f, 30.0f, 600.0f);
    s.groundRise = f.Number(n, "scenery", "groundRise", 0.02f, 0.0f, 1.0f);
}

}  // namespace

// Reads one track completely or not at all: `out` is written on success only, and `error` on
// failure only. The work is done on a local copy, so a caller's track is never left half filled.
bool LoadTrackData(const std::string& path, TrackData& out, std::string& error) {
    DataFile f(path);
    TrackData t;
    t.file = path;
    // A file that can't be read or parsed has its fault already, so the fields are not tried.
    if (f.ok()) {
        const Json& root = f.root();
        t.scene = f.String(root, "", "scene", std::nullopt);
        t.name = f.String(root, "", "name", std::nullopt);
        t.unlockedFromStart = f.Bool(root, "", "unlocked", false);
        t.laps = f.Integer(root, "", "laps", 3, 1, 99);
        // The road object and its width are required; the other measures may be left out.
        if (const Json* road = f.Object(root, "", "road", true)) {
            t.roadWidth = f.Number(*road, "road", "width", std::nullopt, 6.0f, 40.0f);
            t.kerbWidth = f.Number(*road, "road", "kerbWidth", 1.3f, 0.0f, 4.0f);
            t.shoulderWidth = f.Number(*road, "road", "shoulderWidth", 3.0f, 0.0f, 20.0f);
            t.barrierHeight = f.Number(*road, "road", "barrierHeight", 1.1f, 0.3f, 5.0f);
            t.spacing = f.Number(*road, "road", "spacing", 3.0f, 1.0f, 10.0f);
            t.kerbRadius = f.Number(*road, "road", "kerbRadius", 90.0f, 0.0f, 1000.0f);
        }
        // The list needs 4 to 400 points, and each must give x and z. Height and width are
        // optional and read as 0 when absent.
        if (const Json* pts = f.Array(root, "", "points", true, 4, 400))
            for (std::size_t i = 0; i < pts->size(); ++i) {
                const std::string at = DataFile::Index("points", i);
                TrackControlPoint p;
                p.x = f.Number((*pts)[i], at, "x", std::nullopt, -5000.0f, 5000.0f);
                p.z = f.Number((*pts)[i], at, "z", std::nullopt, -5000.0f, 5000.0f);
                p.y = f.Number((*pts)[i], at, "y", 0.0f, -500.0f, 500.0f);
                p.width = f.Number((*pts)[i], at, "width", 0.0f, 0.0f, 40.0f);
                // The range of the read above starts at 0 so that an absent width can pass. Other
                // values must reach 6, the same minimum as road.width: 0 and 6 are accepted, 4 is
                // not.
                if (p.width != 0.0f && p.width < 6.0f) f.Fail(DataFile::Join(at, "width"), "should be at least 6");
                t.points.push_back(p);
            }
        t.startLineAt = f.Number(root, "", "startLineAt", 0.0f, 0.0f, 100000.0f);
        t.gridLead = f.Number(root, "", "gridLead", 30.0f, 28.0f, 200.0f);
        if (const Json* zones = f.Array(root, "", "zones", false, 0, 64))
            for (std::size_t i = 0; i < zones->size(); ++i) {
                const std::string at = DataFile::Index("zones", i);
                const Json& z = (*zones)[i];
                TrackZone zone;
                zone.at = f.Number(z, at, "at", std::nullopt, 0.0f, 100000.0f);
                zone.length = f.Number(z, at, "length", 12.0f, 1.0f, 200.0f);
                // These three lists have no fallback, so a zone must give all of them, with
                // exactly kRaceSlots entries each.
                zone.allowRandomValue = f.Bools(z, at, "allowRandomValue", kRaceSlots);
                zone.targetsValues = f.Numbers(z, at, "targetsValues", kRaceSlots, -20.0f, 20.0f);
                zone.successRate = f.Integers(z, at, "successRate", kRaceSlots, 0, 100);
                t.zones.push_back(std::move(zone));
            }
        ReadLook(f, root, t.look);
        ReadScenery(f, root, t.scenery);
    }
    // Runs after the fields are known to be good, since the check would otherwise judge a shape
    // made partly of stand-by values. Its fault is recorded like a field's, so it reaches the
    // caller in the same form, with the file's name.
    if (f.ok()) {
        // The shape itself: every curve must leave room for the road's inner edge, and the
        // zones and stands must lie on the lap.
        std::string field, problem;
        if (!CheckTrackShape(t, field, problem)) f.Fail(field, problem);
    }
    if (!f.ok()) {
        error = f.error();
        return false;
    }
    out = std::move(t);
    return true;
}

TrackCatalog TrackCatalog::Load(const std::string& dir, engine::Log& log) {
    TrackCatalog catalog;
    DataFile index(dir + "/index.json");
    // The list is required, so a null here means that a fault was recorded and index.error() has
    // text for the log.
    const Json* files = index.ok() ? index.Array(index.root(), "", "tracks", true, 1, 64) : nullptr;
    if (!index.ok() || !files) {
        log.Error("Zandrel : " + index.error() + "; no track can be raced");
        return catalog;
    }
    // From here on a fault costs one entry, not the catalog. Tracks keep the order of the index.
    for (std::size_t i = 0; i < files->size(); ++i) {
        if (!(*files)[i].is_string()) {
            log.Error("Zandrel : " + index.path() + ": " + DataFile::Index("tracks", i) + ": should be a file name");
            continue;
        }
        TrackData t;
        std::string error;
        if (!LoadTrackData(dir + "/" + (*files)[i].get<std::string>(), t, error)) {
            log.Error("Zandrel : " + error + "; the track is left out");
            continue;
        }
        // Find identifies a track by its scene, so a second one with the same scene could never be
        // reached. The first in the index wins.
        if (catalog.Find(t.scene)) {
            log.Error("Zandrel : " + t.file + ": scene: \"" + t.scene + "\" is used by another track; the track is left out");
            continue;
        }
        catalog.tracks.push_back(std::move(t));
    }
    return catalog;
}

// Hands RuntimeValue the loader for the "tracks" folder, with the runtime's own log for the
// faults.
const TrackCatalog& TrackCatalog::Of(engine::Runtime& runtime) {
    return engine::RuntimeValue<TrackCatalog>::Of(runtime, [&] { return Load(engine::DataPath("tracks"), runtime.log()); });
}

// Searches from the front and gives null for an unknown scene. The pointer leads into `tracks`, so
// adding to that list may make it invalid.
const TrackData* TrackCatalog::Find(const std::string& scene) const {
    const auto it = std::find_if(tracks.begin(), tracks.end(), [&](const TrackData& t) { return t.scene == scene; });
    return it == tracks.end() ? nullptr : &*it;
}

// Writes "Unlocked" for the tracks open from the start, over whatever was stored. Other tracks are
// not touched, so progress kept for them stays, and a second call changes nothing more.
void StoreStartUnlocks(engine::Runtime& runtime, const TrackCatalog& catalog) {
    for (const TrackData& t : catalog.tracks)
        if (t.unlockedFromStart) runtime.settings().SetString(platform::keys::TrackLock(t.scene), "Unlocked");
}

}  // namespace scenes
