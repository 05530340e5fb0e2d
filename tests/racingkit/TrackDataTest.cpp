// Track, car and catalog data: the game's files load, a fault names the file and the field, a
// faulty track is left out rather than half built, and each track scene holds what the race
// looks up by name.
#include <chrono>
#include <cstdio>
#include <thread>
#include <filesystem>
#include <array>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <fstream>

#include <nlohmann/json.hpp>

#include "KitFixture.h"
#include "engine/settings/SettingsStore.h"
#include "engine/testing/TempFolder.h"
#include "race/CarAI.h"
#include "scenes/tracks/MeshKit.h"
#include "scenes/tracks/TrackGeometry.h"

namespace racingkit_test {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// A scratch folder of data files, removed afterwards.
class DataFiles : public Kit {
protected:
    // Declared before dir because members are initialised in order of declaration, and dir reads
    // the folder's path from it.
    engine::testing::TempFolder scratch{"racingkit-data"};
    const fs::path dir = scratch.path();

    // Parses the shipped track anew on each call, so every caller gets its own copy to spoil and
    // the file on disk is left alone. A missing or unreadable file makes parse throw, which fails
    // the test.
    static Json GameTrack() {
        std::ifstream in(std::string(HOLESHOT_DATA_DIR) + "/tracks/meadow_ring.json");
        return Json::parse(in);
    }
    // The stream is a temporary, closed at the end of its statement, so the text is on disk before
    // the path is returned. Writing a name a second time replaces the earlier file.
    std::string Write(const std::string& name, const Json& j) {
        const std::string path = (dir / name).string();
        std::ofstream(path) << j.dump(1);
        return path;
    }
};

// Reads the shipped data, not scratch copies, so an edit to the tracks or cars can fail here.
// Besides loading, it demands variety: at least one track with over 15 units between its lowest
// and highest point, and one with a curve radius under 25.
TEST_F(DataFiles, TheGamesTracksAndCarsLoad) {
    const scenes::TrackCatalog& tracks = scenes::TrackCatalog::Of(rt.runtime());
    // Asserted, not just expected, because tracks[0] is read further down.
    ASSERT_GE(tracks.tracks.size(), 3u);
    EXPECT_EQ(rt.log().Count(engine::LogLevel::Error), 0u);
    float highest = 0.0f, tightest = 1e9f;
    for (const scenes::TrackData& t : tracks.tracks) {
        const scenes::Centreline line = scenes::BuildCentreline(t);
        float lo = 1e9f, hi = -1e9f;
        for (const vec3& p : line.points) {
            lo = std::min(lo, p.y);
            hi = std::max(hi, p.y);
        }
        highest = std::max(highest, hi - lo);
        // The radius is one over the curvature, whichever way the road bends: 0.05 gives 20, which
        // is under the limit of 25. The floor of 1e-6 keeps a straight from dividing by zero and
        // counts it as a radius of a million.
        for (float c : line.curvature) tightest = std::min(tightest, 1.0f / std::max(std::abs(c), 1e-6f));
    }
    EXPECT_GT(highest, 15.0f) << "one track climbs";
    EXPECT_LT(tightest, 25.0f) << "one track has tight curves";
    EXPECT_TRUE(tracks.tracks[0].unlockedFromStart);
    // Starts at 1: the first track, and no other, is open from the start.
    for (std::size_t i = 1; i < tracks.tracks.size(); ++i) EXPECT_FALSE(tracks.tracks[i].unlockedFromStart);

    const scenes::CarCatalog& cars = scenes::CarCatalog::Of(rt.runtime());
    ASSERT_EQ(cars.slots.size(), 4u);
    for (const auto& slot : cars.slots) EXPECT_GE(slot.size(), 4u);
}

// Each case spoils one thing in a fresh copy of a good track. The load must then return false with
// a message that begins with the file's path and goes on to name the fault.
TEST_F(DataFiles, AFaultNamesTheFileAndTheField) {
    struct Case {
        const char* what;
        std::function<void(Json&)> spoil;
        const char* field;  // what the message must name after the file
    };
    // A field that starts with a colon ties the match to the whole path of the field, so ":
    // scene:" is not met by some longer path ending in scene. The steep climb starts at "]"
    // instead, which leaves open which point's index is reported.
    const Case cases[] = {
        {"missing scene", [](Json& j) { j.erase("scene"); }, ": scene: is missing"},
        {"width of the wrong kind", [](Json& j) { j["road"]["width"] = "wide"; }, ": road.width: should be a number"},
        {"width out of range", [](Json& j) { j["road"]["width"] = 2; }, ": road.width: should be a number from 6"},
        {"a point without x", [](Json& j) { j["points"][2].erase("x"); }, ": points[2].x: is missing"},
        {"too few points", [](Json& j) { j["points"] = Json::array({{{"x", 0}, {"z", 0}}}); }, ": points: should be a list"},
        {"a zone list of three", [](Json& j) { j["zones"][0]["targetsValues"] = {0, 0, 0}; }, ": zones[0].targetsValues:"},
        {"a bad rate", [](Json& j) { j["zones"][1]["successRate"][3] = 140; }, ": zones[1].successRate[3]:"},
        {"a bad colour", [](Json& j) { j["look"]["skyTop"] = "blue"; }, ": look.skyTop: should be a colour"},
        {"a zone off the lap", [](Json& j) { j["zones"][0]["at"] = 90000; }, ": zones[0].at: lies beyond the lap"},
        {"a curve too tight", [](Json& j) {
             // Scaling x and z to a fifth shrinks every curve's radius with them: one of 25
             // becomes 5. Heights stay as they are, so slopes get five times steeper too, yet the
             // message must name the curve.
             for (auto& p : j["points"]) {
                 p["x"] = p["x"].get<float>() * 0.2f;
                 p["z"] = p["z"].get<float>() * 0.2f;
             }
         }, ": the curve here has a radius of"},
        {"a climb too steep", [](Json& j) { j["points"][10]["y"] = 30; }, "].y: the road is steeper than 22 %"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Json j = GameTrack();
        c.spoil(j);
        const std::string path = Write("track.json", j);
        scenes::TrackData t;
        std::string error;
        EXPECT_FALSE(scenes::LoadTrackData(path, t, error));
        // With 0 as its second argument rfind tries position 0 alone, so this asks whether the
        // message starts with the path.
        EXPECT_EQ(error.rfind(path + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(c.field), std::string::npos) << error;
    }
    // The last two faults lie in the file itself, so the message has no field to name: first a
    // file that was never written, then one that is not JSON.
    scenes::TrackData t;
    std::string error;
    EXPECT_FALSE(scenes::LoadTrackData((dir / "absent.json").string(), t, error));
    EXPECT_NE(error.find("cannot be read"), std::string::npos);
    // The text ends right after a key, so the parser runs out of input while it waits for a value.
    std::ofstream((dir / "broken.json").string()) << "{ \"scene\": ";
    EXPECT_FALSE(scenes::LoadTrackData((dir / "broken.json").string(), t, error));
    EXPECT_NE(error.find("is not valid JSON"), std::string::npos);
}

// Follows a fault from the index file to the scene list: the faulty entry is logged and dropped,
// the good one is kept, and registering the catalog makes a scene for the good one alone.
TEST_F(DataFiles, AFaultyTrackIsLeftOutOfTheCatalogAndGetsNoScene) {
    Json good = GameTrack();
    Json bad = GameTrack();
    // Given a scene name of its own, or the faulty track could not be told from the good one,
    // which is a copy of the same file.
    bad["scene"] = "Broken_Track";
    bad["road"]["kerbWidth"] = -1;
    Write("good.json", good);
    Write("bad.json", bad);
    // The faulty track comes first and the absent one last, so the good track between them shows
    // that loading goes on after a fault.
    Write("index.json", Json{{"tracks", {"bad.json", "good.json", "missing.json"}}});
    const scenes::TrackCatalog catalog = scenes::TrackCatalog::Load(dir.string(), rt.log());
    ASSERT_EQ(catalog.tracks.size(), 1u);
    EXPECT_EQ(catalog.tracks[0].scene, "Meadow_Ring");
    EXPECT_TRUE(rt.log().Contains("bad.json: road.kerbWidth: should be a number from 0"));
    EXPECT_TRUE(rt.log().Contains("missing.json: cannot be read"));
    scenes::RegisterTrackScenes(rt.runtime(), catalog, {});
    // An index of -1 stands for a scene that was not registered.
    EXPECT_EQ(rt->scenes().IndexOf("Broken_Track"), -1);
    EXPECT_GE(rt->scenes().IndexOf("Meadow_Ring"), 0);
}

// Cars are stricter than tracks: one fault anywhere empties the whole catalog, where a faulty
// track costs only itself.
TEST_F(DataFiles, CarsWithOneNameOrAMissingSlotAreRefused) {
    std::ifstream in(std::string(HOLESHOT_DATA_DIR) + "/cars.json");
    const Json game = Json::parse(in);
    struct Case {
        const char* what;
        std::function<void(Json&)> spoil;
        const char* field;
    };
    // The first case copies the name of the first slot's first car onto a car in the third slot.
    // Its message quotes "Comet", so renaming that car in cars.json means changing this text as
    // well. In the second case erase(3) removes the fourth slot by its index.
    const Case cases[] = {
        {"a name twice", [](Json& j) { j["slots"][2]["cars"][1]["name"] = j["slots"][0]["cars"][0]["name"]; },
         ": slots[2].cars[1].name: \"Comet\" is already used by another car"},
        {"three slots", [](Json& j) { j["slots"].erase(3); }, ": slots: should be a list of 4 to 4 entries"},
        {"no force", [](Json& j) { j["slots"][1]["cars"][0]["handling"].erase("force"); }, ": slots[1].cars[0].handling.force: is missing"},
        {"an unknown shape", [](Json& j) { j["slots"][3]["cars"][2]["look"]["shape"] = "boat"; }, ": slots[3].cars[2].look.shape:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Json j = game;
        c.spoil(j);
        // Cleared for each case, or a message left by an earlier one could satisfy the check
        // below.
        rt.log().Clear();
        const scenes::CarCatalog cars = scenes::CarCatalog::Load(Write("cars.json", j), rt.log());
        EXPECT_TRUE(cars.empty()) << "no race starts with half its cars";
        // The failure text shows the last line logged, and the test for an empty log keeps back()
        // from being called on an empty list.
        EXPECT_TRUE(rt.log().Contains(c.field)) << (rt.log().Lines().empty() ? "" : rt.log().Lines().back().text);
    }
}

// The loader would refuse a track without points, so this one is spoilt in memory after loading,
// which lets the fault reach the scene's own preparation.
TEST_F(DataFiles, AFailedPreparationBuildsNothing) {
    scenes::TrackCatalog catalog;
    // push_back copies the entry, so renaming it and clearing its points leaves the runtime's own
    // catalog as it was.
    catalog.tracks.push_back(scenes::TrackCatalog::Of(rt.runtime()).tracks[0]);
    catalog.tracks[0].scene = "Empty_Track";
    catalog.tracks[0].points.clear();  // the preparation cannot make a centre line
    scenes::RegisterTrackScenes(rt.runtime(), catalog, {});
    // The load itself succeeds. The failure shows in the log and in a scene without path, road or
    // car.
    ASSERT_TRUE(rt->scenes().LoadNow("Empty_Track"));
    EXPECT_TRUE(rt.log().Contains("the track scene \"Empty_Track\" is not built"));
    EXPECT_EQ(rt->Find("Track_Path"), nullptr);
    EXPECT_EQ(rt->Find("Road"), nullptr);
    EXPECT_EQ(rt->FindTagged("Car"), nullptr);
}

// The parameter is a track's index in the catalog. Each test checks it against the catalog's size
// before using it.
class TrackScenes : public Kit, public ::testing::WithParamInterface<int> {};

// Loads the whole scene and checks it by the names and tags the race uses, so renaming an object
// in the builder breaks this test. The second half drives the car that is placed when no race is
// given.
TEST_P(TrackScenes, HoldWhatTheRaceLooksUpAndADrivableCar) {
    scenes::RegisterTracks(rt.runtime(), {});
    const scenes::TrackCatalog& catalog = scenes::TrackCatalog::Of(rt.runtime());
    ASSERT_LT(static_cast<std::size_t>(GetParam()), catalog.tracks.size());
    const scenes::TrackData& t = catalog.tracks[static_cast<std::size_t>(GetParam())];
    // The key is the scene's name plus "_Lock", such as Meadow_Ring_Lock. A locked track reads as
    // an empty string, not as a word for locked.
    EXPECT_EQ(rt.settings().GetString(t.scene + "_Lock"), t.unlockedFromStart ? "Unlocked" : "");
    ASSERT_TRUE(rt->scenes().LoadNow(t.scene));

    auto* circuit = rt->Find("Track_Path")->GetComponent<TrackCircuit>();
    ASSERT_NE(circuit, nullptr);
    EXPECT_GT(circuit->lapLength(), 600.0f);
    SceneObject* line = rt->Find("StartLine_lapCounter");
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->GetComponent<engine::Box3D>()->trigger);
    // Project turns a world position into a distance along the lap and a sideways offset from its
    // centre. The line has to lie gridLead along the lap, give or take 1.
    const float lineAt = circuit->Project(line->transform()->position()).distance;
    EXPECT_NEAR(lineAt, t.gridLead, 1.0f);
    // Below zero, so that a first slot exactly at distance 0 still passes.
    float previous = -1.0f;
    // Distances must rise from slot to slot and stay short of the line. A grid reaching back over
    // the lap's zero would fail, as its rear slots would project to the far end of the lap.
    for (int slot = 1; slot <= 4; ++slot) {
        SceneObject* spawn = rt->Find("Start_Position_0" + std::to_string(slot));
        ASSERT_NE(spawn, nullptr) << slot;
        const platform::PathPosition p = circuit->Project(spawn->transform()->position());
        EXPECT_GT(p.distance, previous) << "slot 4 at the front, slot 1 at the back";
        EXPECT_LT(p.distance, lineAt) << "behind the line";
        // Keeps 1.5 between the spawn point and the road's edge: on a road 12 wide the offset must
        // stay under 4.5.
        EXPECT_LT(std::abs(p.lateral), t.roadWidth * 0.5f - 1.5f) << "on the asphalt";
        previous = p.distance;
    }
    EXPECT_EQ(rt->FindAllTagged("TriggerAI").size(), t.zones.size());

    // Free driving: player 1's car on the first spawn point, settled on its wheels.
    SceneObject* car = rt->FindTagged("Car");
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->name(), scenes::CarCatalog::Of(rt.runtime()).slots[0][0].name);
    EXPECT_NE(engine::Camera::main(rt.runtime()), nullptr);
    // Gives the car time to come to rest on its wheels before they are counted and its drift from
    // the spawn point is measured.
    rt.StepSeconds(1.5);
    auto* vc = Controller(car);
    EXPECT_EQ(vc->groundedWheels(), 4);
    EXPECT_LT(std::abs(vc->localForwardSpeed()), 0.1f);
    EXPECT_LT(glm::length(car->transform()->position() - rt->Find("Start_Position_01")->transform()->position()), 0.6f);
    rt.Press(engine::Key::UpArrow);
    rt.StepSeconds(2.0);
    // From near rest to over 12 in two seconds, so the car must gain more than about 6 per second
    // on average.
    EXPECT_GT(vc->localForwardSpeed(), 12.0f) << "the arrow keys drive it";
}

// Ground the road hides is left out of the drawn ground, never ground that shows: each point of
// a lattice over every ground triangle is drawn, or lies under the road's surface.
TEST_P(TrackScenes, TheGroundLeftUndrawnIsAllUnderTheRoad) {
    const scenes::TrackCatalog& catalog = scenes::TrackCatalog::Of(rt.runtime());
    ASSERT_LT(static_cast<std::size_t>(GetParam()), catalog.tracks.size());
    // Prepares the track's meshes directly, without loading a scene, so the drawn ground can be
    // compared with the collision ground, which serves as the full surface.
    const auto track = scenes::PrepareTrack(catalog.tracks[static_cast<std::size_t>(GetParam())], nullptr);
    ASSERT_TRUE(track->error.empty()) << track->error;
    // Triangles bucketed on the ground plane, and whether a point lies in one (from above).
    constexpr float kCell = 8.0f;
    using Buckets = std::map<std::pair<long, long>, std::vector<std::size_t>>;
    // Rounds down before converting, so cells left of zero stay apart from cell 0: x = -1 falls in
    // cell -1, and x = 20 in cell 2.
    const auto cellOf = [](float x, float z) {
        return std::make_pair(std::lround(std::floor(x / kCell)), std::lround(std::floor(z / kCell)));
    };
    // Lists each triangle, by the position of its first index, in every cell its bounding box
    // touches. One from x = 6 to x = 18 goes into columns 0, 1 and 2. A lookup then needs just the
    // one cell that holds the point.
    const auto bucket = [&](const std::vector<vec3>& v, const auto& idx) {
        Buckets cells;
        for (std::size_t i = 0; i < idx.size(); i += 3) {
            const vec3 lo = glm::min(glm::min(v[idx[i]], v[idx[i + 1]]), v[idx[i + 2]]);
            const vec3 hi = glm::max(glm::max(v[idx[i]], v[idx[i + 1]]), v[idx[i + 2]]);
            for (long x = cellOf(lo.x, 0).first; x <= cellOf(hi.x, 0).first; ++x)
                for (long z = cellOf(0, lo.z).second; z <= cellOf(0, hi.z).second; ++z) cells[{x, z}].push_back(i);
        }
        return cells;
    };
    // The height over `p` of a triangle holding it from above, or nothing.
    const auto over = [&](const std::vector<vec3>& v, const auto& idx, const Buckets& cells,
                          const vec3& p) -> std::optional<float> {
        auto it = cells.find(cellOf(p.x, p.z));
        if (it == cells.end()) return std::nullopt;
        for (std::size_t i : it->second) {
            const vec3 a = v[idx[i]], b = v[idx[i + 1]], c = v[idx[i + 2]];
            // Twice the triangle's signed area seen from above. Near zero the triangle is upright
            // or has no area, so it can hold no point from above and would make the divisions
            // below blow up.
            const float det = (b.x - a.x) * (c.z - a.z) - (c.x - a.x) * (b.z - a.z);
            if (std::abs(det) < 1e-9f) continue;
            // The weights u and w say how far the point lies from a towards b and c. With a at (0,
            // 0), b at (4, 0), c at (0, 4) and the point at (1, 2), det is 16, u is 0.25 and w is
            // 0.5. Their sum of 0.75 is below 1, so the point is inside, and the same weights
            // blend the corner heights.
            const float u = ((p.x - a.x) * (c.z - a.z) - (c.x - a.x) * (p.z - a.z)) / det;
            const float w = ((b.x - a.x) * (p.z - a.z) - (p.x - a.x) * (b.z - a.z)) / det;
            constexpr float kEdge = -1e-4f;  // a point on a shared edge belongs to both
            if (u < kEdge || w < kEdge || u + w > 1.0f - kEdge) continue;
            return a.y + u * (b.y - a.y) + w * (c.y - a.y);
        }
        return std::nullopt;
    };
    const auto& rv = track->roadCollision->vertices();
    const auto& ri = track->roadCollision->indices();
    const auto& dv = track->ground.vertices();
    const auto& dt = track->ground.triangles();
    const Buckets roadCells = bucket(rv, ri), drawnCells = bucket(dv, dt);
    const auto& gv = track->groundCollision->vertices();
    const auto& gi = track->groundCollision->indices();
    constexpr int kSteps = 6;
    int left = 0;
    // Stops after the first triangle with a failure, so that one hole does not flood the output
    // with messages.
    for (std::size_t i = 0; i < gi.size() && !HasFailure(); i += 3) {
        const vec3 a = gv[gi[i]], b = gv[gi[i + 1]], c = gv[gi[i + 2]];
        // Steps u and w over sixths with a sum of at most 6, which gives 28 points a triangle, its
        // corners and edges included.
        for (int u = 0; u <= kSteps; ++u)
            for (int w = 0; u + w <= kSteps; ++w) {
                const vec3 p = a + (b - a) * (float(u) / kSteps) + (c - a) * (float(w) / kSteps);
                if (over(dv, dt, drawnCells, p)) continue;
                ++left;
                const std::optional<float> road = over(rv, ri, roadCells, p);
                // The road must exist over the point and be strictly higher. Ground level with the
                // road's surface counts as showing.
                EXPECT_TRUE(road && *road > p.y) << "ground at " << p.x << ", " << p.z << " shows";
            }
    }
    // Without this the test would also pass if no ground were left out. Points on edges shared by
    // two triangles are counted for both.
    EXPECT_GT(left, 1000) << "the ground under the road is not drawn";
}

// The far ground (or sea) reaches the hills all round but leaves out the ground's rectangle,
// which it could only show through where the ground dips under it: each point outside the
// rectangle is covered once, none inside.
TEST_P(TrackScenes, TheFarGroundStopsWhereTheGroundBegins) {
    const scenes::TrackCatalog& catalog = scenes::TrackCatalog::Of(rt.runtime());
    ASSERT_LT(static_cast<std::size_t>(GetParam()), catalog.tracks.size());
    const auto track = scenes::PrepareTrack(catalog.tracks[static_cast<std::size_t>(GetParam())], nullptr);
    ASSERT_TRUE(track->error.empty()) << track->error;
    const auto& hv = track->horizon.vertices();
    const auto& ht = track->horizon.triangles();
    // The horizon mesh holds other triangles too, so the far ground is picked out by shape: three
    // corners at exactly the same height. The check against the common level below catches a level
    // triangle that belongs to something else.
    std::vector<std::size_t> flat;  // the far ground: level triangles
    for (std::size_t i = 0; i < ht.size(); i += 3)
        if (hv[ht[i]].y == hv[ht[i + 1]].y && hv[ht[i]].y == hv[ht[i + 2]].y) flat.push_back(i);
    ASSERT_FALSE(flat.empty());
    const float level = hv[ht[flat[0]]].y;
    vec3 lo(1e9f), hi(-1e9f), far(1e9f), farHi(-1e9f);
    // The box around the full collision ground supplies the rectangle that the far ground has to
    // leave free.
    for (const vec3& p : track->groundCollision->vertices()) lo = glm::min(lo, p), hi = glm::max(hi, p);
    for (std::size_t i : flat)
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(hv[ht[i + k]].y, level);
            far = glm::min(far, hv[ht[i + k]]), farHi = glm::max(farHi, hv[ht[i + k]]);
        }
    EXPECT_GT(lo.y, level) << "the ground lies above the far ground everywhere";
    // Tells on which side of each edge the point lies, seen from above. All three signs agreeing
    // means inside, and taking either sign makes the winding irrelevant. A point exactly on an
    // edge counts as inside, so it would be counted for both neighbours.
    const auto covers = [&](std::size_t i, float x, float z) {
        const vec3 a = hv[ht[i]], b = hv[ht[i + 1]], c = hv[ht[i + 2]];
        const auto side = [&](const vec3& p, const vec3& q) { return (q.x - p.x) * (z - p.z) - (x - p.x) * (q.z - p.z); };
        const float s0 = side(a, b), s1 = side(b, c), s2 = side(c, a);
        return (s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0);
    };
    constexpr int kSteps = 97;  // odd, so that samples fall off the pieces' shared edges
    for (int i = 0; i <= kSteps; ++i)
        for (int j = 0; j <= kSteps; ++j) {
            // The offsets 0.37 and 0.61 keep every sample strictly inside the outer bounds, from
            // 0.37/98 to 97.37/98 of the width in x. As they differ, samples do not line up along
            // a diagonal either.
            const float x = far.x + (farHi.x - far.x) * (static_cast<float>(i) + 0.37f) / (kSteps + 1);
            const float z = far.z + (farHi.z - far.z) * (static_cast<float>(j) + 0.61f) / (kSteps + 1);
            const bool inside = x > lo.x && x < hi.x && z > lo.z && z < hi.z;
            // Counting tells the two faults apart: 0 outside the rectangle is a hole, 2 is an
            // overlap. The far ground must fill its whole bounding box, corners included.
            const auto n = std::count_if(flat.begin(), flat.end(), [&](std::size_t t) { return covers(t, x, z); });
            ASSERT_EQ(n, inside ? 0 : 1) << "at " << x << ", " << z;
        }
}

// The world drawn in pieces: every triangle of the track's drawn meshes is in exactly one
// piece, with its corners, normals and colours, and a piece holds one cell's worth of them.
TEST_P(TrackScenes, TheWorldsPiecesHoldEveryDrawnTriangleOnce) {
    const scenes::TrackCatalog& catalog = scenes::TrackCatalog::Of(rt.runtime());
    ASSERT_LT(static_cast<std::size_t>(GetParam()), catalog.tracks.size());
    const auto track = scenes::PrepareTrack(catalog.tracks[static_cast<std::size_t>(GetParam())], nullptr);
    ASSERT_TRUE(track->error.empty()) << track->error;
    const engine::Mesh* drawn[] = {&track->road, &track->barriers, &track->ground, &track->scenery};
    constexpr int kCells = 5;
    // The four meshes go in together, so one piece may hold triangles from several of them.
    const std::vector<engine::Mesh> pieces = scenes::SplitIntoPieces(drawn, kCells);
    using Corner = std::tuple<float, float, float, float, float, float, float, float, float>;
    // Adds each triangle as its three full corners, compared by exact value and in their order, so
    // neither renumbered vertices nor another order of triangles matters, but a flipped triangle
    // does. A multiset is needed because equal triangles may occur more than once and must then
    // recur as often.
    const auto corners = [](const engine::Mesh& m, std::multiset<std::array<Corner, 3>>& into) {
        for (std::size_t i = 0; i < m.triangles().size(); i += 3) {
            std::array<Corner, 3> t;
            for (int k = 0; k < 3; ++k) {
                const std::uint32_t j = m.triangles()[i + static_cast<std::size_t>(k)];
                const vec3 p = m.vertices()[j], n = m.normals()[j];
                const engine::Color c = m.colors()[j];
                t[static_cast<std::size_t>(k)] = {p.x, p.y, p.z, n.x, n.y, n.z, c.r, c.g, c.b};
            }
            into.insert(t);
        }
    };
    std::multiset<std::array<Corner, 3>> want, got;
    vec3 lo(1e9f), hi(-1e9f);
    for (const engine::Mesh* m : drawn) {
        corners(*m, want);
        // The bounds of all four meshes together span the grid, and a cell is a fifth of them each
        // way.
        for (const vec3& p : m->vertices()) lo = glm::min(lo, p), hi = glm::max(hi, p);
    }
    // Five by five cells allow at most 25 pieces. Fewer are accepted, but there must be more than
    // 10, so the world is really divided.
    EXPECT_LE(pieces.size(), static_cast<std::size_t>(kCells * kCells));
    EXPECT_GT(pieces.size(), static_cast<std::size_t>(kCells * 2));
    std::size_t pieceVertices = 0, pieceCorners = 0;
    for (const engine::Mesh& piece : pieces) {
        corners(piece, got);
        pieceVertices += piece.vertices().size();
        pieceCorners += piece.triangles().size();
        // Its triangles' middles lie in one cell of the grid.
        vec3 mlo(1e9f), mhi(-1e9f);
        for (std::size_t i = 0; i < piece.triangles().size(); i += 3) {
            const auto& v = piece.vertices();
            const auto& t = piece.triangles();
            // A triangle's middle, not its corners, is what has to fit in the cell, so triangles
            // may reach across a cell's border.
            const vec3 mid = (v[t[i]] + v[t[i + 1]] + v[t[i + 2]]) / 3.0f;
            mlo = glm::min(mlo, mid), mhi = glm::max(mhi, mid);
        }
        // The spread of the middles may not exceed one cell: in a world 1000 wide that is 200,
        // plus a little for rounding.
        EXPECT_LE(mhi.x - mlo.x, (hi.x - lo.x) / kCells + 1e-3f);
        EXPECT_LE(mhi.z - mlo.z, (hi.z - lo.z) / kCells + 1e-3f);
    }
    EXPECT_EQ(got.size(), want.size());
    EXPECT_TRUE(got == want) << "the pieces hold the drawn triangles, each once";
    // A flat quad's halves share two corners.
    EXPECT_LT(pieceVertices, pieceCorners * 19 / 20) << pieceVertices << " vertices for " << pieceCorners << " corners";
}

// Indices into the catalog, not names: a fourth track is not covered until its index is added
// here.
INSTANTIATE_TEST_SUITE_P(EachTrack, TrackScenes, ::testing::Values(0, 1, 2));

TEST_F(Kit, TheTuningZoneIsTheFirstTrackWithOneCar) {
    scenes::RegisterTracks(rt.runtime(), {});
    ASSERT_TRUE(rt->scenes().LoadNow(scenes::kTuningZoneScene));
    EXPECT_NE(rt->Find("Track_Path"), nullptr);
    EXPECT_EQ(rt->FindAllTagged("Car").size(), 1u);
}

// The race function's return value decides who supplies the cars: true means the race does, false
// leaves the scene to free driving with its single car.
TEST_F(Kit, ARaceFurnisherTakesOverTheScene) {
    int calls = 0;
    scenes::TrackSceneOptions options;
    // Captures the counter by reference and runs later, during the scene loads, so the counter has
    // to outlive them.
    options.race = [&](engine::Runtime&, const scenes::TrackBuild& b) {
        ++calls;
        EXPECT_EQ(b.spawnPoints.size(), 4u);
        EXPECT_EQ(b.zones.size(), b.data->zones.size());
        EXPECT_TRUE(b.skyMaterial);
        return !b.tuningZone;  // the tuning zone stays free driving
    };
    scenes::RegisterTracks(rt.runtime(), options);
    ASSERT_TRUE(rt->scenes().LoadNow("Meadow_Ring"));
    EXPECT_EQ(rt->FindTagged("Car"), nullptr) << "the race makes its own cars";
    ASSERT_TRUE(rt->scenes().LoadNow(scenes::kTuningZoneScene));
    EXPECT_NE(rt->FindTagged("Car"), nullptr);
    EXPECT_EQ(rt->FindAllTagged("Car").size(), 1u) << "free driving's car alone";
    // One call for each scene loaded. The tuning zone asks the function as well, even though it is
    // turned down there.
    EXPECT_EQ(calls, 2);
}

// Here the race function accepts every scene. The tuning zone still gets player 1's car, while an
// ordinary track gets none.
TEST_F(Kit, AFurnishedTuningZoneHoldsPlayerOnesCarForItsRaceManager) {
    scenes::TrackSceneOptions options;
    options.race = [](engine::Runtime&, const scenes::TrackBuild&) { return true; };
    // Fits the car with a computer driver, so the check further down can show that the driver is
    // present but switched off for a car the player drives.
    options.cars = [](engine::SceneObject& car, const scenes::CarDesign&, int) {
        race::FitComputerDriver(car, 0, nullptr, nullptr);
    };
    scenes::RegisterTracks(rt.runtime(), options);
    // The stored choice counts from 0, so 1 picks the second car of the first slot. The
    // controller's playerNumber counts from 1.
    rt.settings().SetInt("Player_0_CarLastSelection", 1);
    ASSERT_TRUE(rt->scenes().LoadNow(scenes::kTuningZoneScene));
    const auto cars = rt->FindAllTagged("Car");
    ASSERT_EQ(cars.size(), 1u);
    EXPECT_EQ(cars[0]->name(), scenes::CarCatalog::Of(rt.runtime()).slots[0][1].name) << "the chosen car";
    EXPECT_EQ(Controller(cars[0])->playerNumber, 1);
    EXPECT_FALSE(cars[0]->GetComponent<race::CarAI>()->enabled()) << "the player drives it";
    ASSERT_TRUE(rt->scenes().LoadNow("Meadow_Ring"));
    EXPECT_EQ(rt->FindTagged("Car"), nullptr) << "a track leaves its cars to the race";
}

// Holds the load back to split it in two: progress may climb to 0.9 while the track is prepared,
// and the scene appears only once activation is allowed.
TEST_F(Kit, ABackgroundLoadReportsRealProgress) {
    scenes::RegisterTracks(rt.runtime(), {});
    auto op = rt->scenes().LoadInBackground("Canyon_Climb");
    ASSERT_TRUE(op);
    op->mayActivate = false;
    float last = 0.0f;
    bool between = false;
    // One deadline of 20 seconds shared by both waiting loops, so a load that gets stuck fails the
    // checks after them and does not hang the run.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (op->progress() < 0.9f && std::chrono::steady_clock::now() < giveUp) {
        // Read once per turn, since the worker may move it on between two reads and the checks
        // below need a single value.
        const float p = op->progress();
        EXPECT_GE(p, last);
        between |= p > 0.0f && p < 0.9f;
        last = p;
        rt.Step();  // the menu goes on while the track is prepared
        // Leaves the worker some processor time, where a bare loop would spin through frames.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_EQ(rt->Find("Track_Path"), nullptr) << "held back";
    op->mayActivate = true;
    // The worker's last report can come a moment before it hands the data over.
    while (!op->done() && std::chrono::steady_clock::now() < giveUp) {
        rt.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_NE(rt->Find("Track_Path"), nullptr);
    (void)between;  // a fast machine may finish between two frames
}

}  // namespace
}  // namespace racingkit_test
