/*
 * Registers every circuit of the catalogue as a scene and builds that scene when it is opened.
 * Each registration pairs a preparation, which turns the track's data into meshes, with a build
 * step that makes objects from the result. The build step lays out light, collision, drawn pieces,
 * triggers and spawn points, and records them in a TrackBuild. That record goes to the race
 * callback from the options; where there is none, or it declines, a player car with a following
 * camera is set up instead. The record points into the prepared track rather than copying it, so
 * the track must outlive its use.
 */
#include "scenes/tracks/TrackScenes.h"

#include <cmath>
#include <tuple>

#include "engine/base/Log.h"
#include "engine/physics3d/Shape3D.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshDrawer.h"
#include "engine/settings/SettingsStore.h"
#include "engine/ui/UiBuild.h"
#include "platform/StoredKeys.h"
#include "platform/racingkit/InputBindings.h"
#include "platform/racingkit/TrackCircuit.h"
#include "platform/racingkit/VehicleController.h"
#include "race/CarAI.h"
#include "race/TrackList.h"
#include "scenes/Scenes.h"

namespace scenes {

using engine::Color;
using engine::vec3;
namespace maths = engine::maths;

namespace {

// Free driving: a camera behind and above the car that turns with it with a little lag, and a
// small speed read-out.
class FreeDriveCamera final : public engine::Component {
public:
    // Looked up again on each frame. Without a car or its camTarget the camera stays where it is;
    // without the text only the read-out is dropped.
    engine::Ref<platform::VehicleController> car;
    engine::Ref<engine::Text> speedText;
    float distance = 6.8f;        // behind the target, world units
    float height = 2.3f;          // above the target, world units
    float rotationDamping = 4.0f; // 1/s
    float heightDamping = 3.0f;   // 1/s

protected:
    // Starts right behind the car. Otherwise the camera would swing in from yaw 0 and height 0.
    void OnFirstFrame() override { Snap(); }
    void OnLateFrame() override {
        auto* vc = car.get();
        auto* target = vc ? vc->camTarget.get() : nullptr;
        if (!target) return;
        const float dt = time().frameSeconds;
        const vec3 p = target->transform()->position();
        const float wantedYaw = target->transform()->angles().y;
        // Closes a share of the remaining angle each frame: at 60 frames a second, 4 / 60 or about
        // 7 %. The cap at 1 makes a frame longer than a quarter of a second land on the target
        // instead of swinging past it.
        yaw_ = maths::LerpAngle(yaw_, wantedYaw, std::min(1.0f, rotationDamping * dt));
        y_ = maths::LerpClamped(y_, p.y + height, std::min(1.0f, heightDamping * dt));
        // The position is passed on unsmoothed: only yaw and height lag, so the car never pulls
        // away from the camera horizontally.
        Place(p);
        if (auto* t = speedText.get()) {
            // From units per second to km/h: 27.8 gives 100. The absolute value shows reversing as
            // a positive speed.
            const int kmh = static_cast<int>(std::round(std::abs(vc->localForwardSpeed()) * 3.6f));
            // The string is rebuilt only when the whole number changes, not on every frame.
            if (kmh != shownKmh_) {
                shownKmh_ = kmh;
                t->text = std::to_string(kmh) + " <color=#FFFFFFAA>km/h</color>";
            }
        }
    }

private:
    void Snap() {
        auto* vc = car.get();
        auto* target = vc ? vc->camTarget.get() : nullptr;
        if (!target) return;
        yaw_ = target->transform()->angles().y;
        y_ = target->transform()->position().y + height;
        Place(target->transform()->position());
    }
    // Uses the yaw alone, so the car's pitch and roll do not tip the camera. The height comes from
    // the smoothed y_, which must therefore be set before the call, and the view aims 0.6 above
    // the target.
    void Place(const vec3& target) {
        const vec3 back = maths::FromEuler({0.0f, yaw_, 0.0f}) * vec3(0, 0, -distance);
        vec3 at = target + back;
        at.y = y_;
        transform()->SetPosition(at);
        transform()->LookAt(target + vec3(0, 0.6f, 0));
    }
    float yaw_ = 0.0f, y_ = 0.0f;
    // No speed rounds to -1, so the first frame with a car always writes the text.
    int shownKmh_ = -1;
};

// Copies the mesh into the holder's own, unlike the track's pieces, which are shared by pointer.
engine::SceneObject* MeshObject(engine::Runtime& rt, const char* name, const engine::Mesh& mesh,
                                const std::shared_ptr<engine::Material>& material) {
    auto* o = rt.CreateObject(name);
    *o->AddComponent<engine::MeshHolder>()->mesh = mesh;
    o->AddComponent<engine::MeshDrawer>()->material = material;
    return o;
}

// Gives the object a shape to collide with but nothing to draw. The collision mesh is shared, not
// copied.
void AddShape(engine::SceneObject* o, int layer, const std::shared_ptr<const engine::CollisionMesh>& mesh) {
    o->SetLayer(layer);
    o->AddComponent<engine::MeshShape3D>()->mesh = mesh;
}

// Makes a trigger box across the road at a distance from the circuit's start: `width` spans the
// road and `length` runs along it.
engine::SceneObject* Trigger(engine::Runtime& rt, const std::string& name, const Centreline& line, float distance,
                             float length, float width) {
    auto* o = rt.CreateObject(name);
    const vec3 tan = line.TangentAt(distance);
    // Centred 1.2 above the road with a height of 3, the box reaches from 0.3 below the surface to
    // 2.7 above it. The direction is flattened, so the box stays upright on slopes.
    o->transform()->SetPose(line.At(distance, 0.0f) + vec3(0, 1.2f, 0),
                                           maths::LookRotation(glm::normalize(vec3(tan.x, 0.0f, tan.z))));
    auto* box = o->AddComponent<engine::Box3D>();
    box->trigger = true;
    box->size = {width, 3.0f, length};
    return o;
}

// Pads to two digits so that names sort in order: 7 gives "07" and 12 gives "12", while 100 keeps
// its three.
std::string TwoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// Runs when the scene is opened, after its preparation. If that failed, the reason is logged and
// the scene stays empty.
void BuildScene(engine::Runtime& rt, const TrackSceneOptions& options, bool tuningZone) {
    auto prepared = rt.scenes().Prepared<PreparedTrack>();
    if (!prepared || !prepared->error.empty()) {
        rt.log().Error("Zandrel : the track scene \"" + rt.scenes().activeName() + "\" is not built: " +
                       (prepared ? prepared->error : std::string("its preparation failed")));
        return;
    }
    TrackBuild build;
    build.tuningZone = tuningZone;
    BuildTrackEnvironment(rt, *prepared, build);
    // The tuning zone's race manager drives the cars it finds in the scene: player 1's is put there.
    engine::SceneObject* placed = tuningZone && options.race ? PlacePlayerCar(rt, build, CarCatalog::Of(rt)) : nullptr;
    // True means that the race has taken over the scene; false, or no callback at all, leads on to
    // free driving.
    if (options.race && options.race(rt, build)) return;
    // Removed at once, since SetUpFreeDrive puts another car on the same spawn point.
    if (placed) rt.DestroyNow(placed);  // free driving places its own
    SetUpFreeDrive(rt, build, CarCatalog::Of(rt));
}

}  // namespace

// Fills `out` while it creates the objects. `out` keeps pointers to the track's data, line and
// zones, so `track` must stay alive and unchanged as long as `out` is in use.
void BuildTrackEnvironment(engine::Runtime& rt, const PreparedTrack& track, TrackBuild& out) {
    const TrackData& t = track.data;
    const Centreline& line = track.line;
    out.data = &t;
    out.line = &line;
    // Road and ground share this layer, so a query with trackLayers finds both, while the barriers
    // can be told apart.
    const int trackLayer = rt.layers().Define("Track");
    const int barrierLayer = rt.layers().Define("Barrier");
    out.trackLayers = engine::Layers::Bit(trackLayer);
    out.barrierLayers = engine::Layers::Bit(barrierLayer);

    // Light and sky.
    auto* sun = rt.CreateObject("Sun");
    sun->transform()->SetRotation(maths::LookRotation(t.look.lightDirection));
    auto* light = sun->AddComponent<engine::Light>();
    light->color = t.look.lightColor;
    light->ambient = t.look.ambient;
    out.skyMaterial = engine::Material::Create(engine::Shading::SkyGradient, t.look.skyBottom);
    out.skyMaterial->SetColor("_Color2", t.look.skyTop);

    // One lit material for everything the track draws: the meshes carry their colours. The
    // road, barriers, ground and scenery are drawn as pieces of the world, each skipped by the
    // views that do not see it; the road, barriers and ground collide as wholes.
    auto lit = engine::Material::Create(engine::Shading::Lit, Color::White());
    // These three objects only collide. What is seen comes from the pieces below, so a change to
    // the shape has to reach both.
    for (const auto& [name, layer, shape] : {std::tuple{"Road", trackLayer, &track.roadCollision},
                                             std::tuple{"Barriers", barrierLayer, &track.barrierCollision},
                                             std::tuple{"Ground", trackLayer, &track.groundCollision}})
        AddShape(rt.CreateObject(name), layer, *shape);
    for (std::size_t i = 0; i < track.pieces.size(); ++i) {
        auto* o = rt.CreateObject("Track_Piece_" + TwoDigits(static_cast<int>(i)));
        o->AddComponent<engine::MeshHolder>()->mesh = track.pieces[i];
        o->AddComponent<engine::MeshDrawer>()->material = lit;
    }
    // Behind everything: drawn after the rest, its hidden part (the far ground under the track's) is never shaded.
    MeshObject(rt, "Horizon", track.horizon, lit)->GetComponent<engine::MeshDrawer>()->drawOrder = -1;

    // The racing line.
    auto* path = rt.CreateObject("Track_Path");
    auto* circuit = path->AddComponent<platform::TrackCircuit>();
    circuit->SetPath(line.points, line.halfWidths);
    out.trackPath = path;

    // OuterOffset measures from the centre line to one barrier, so twice that reaches from barrier
    // to barrier and no car can pass beside the trigger.
    const float outer = 2.0f * OuterOffset(t, line.halfWidths[static_cast<std::size_t>(line.SampleAt(line.startLine))]);
    out.startLine = Trigger(rt, "StartLine_lapCounter", line, line.startLine, 2.0f, outer);

    // Slots count from 1 but the list from 0: spawnPoints[0] is slot 1, at the back of the grid,
    // and that is where the player's car goes.
    for (int slot = 1; slot <= kRaceSlots; ++slot) {
        float s = 0.0f, lateral = 0.0f;
        GridSpot(slot, line, s, lateral);
        auto* spawn = rt.CreateObject("Start_Position_" + TwoDigits(slot));
        const vec3 tan = line.TangentAt(s);
        // The race raises cars by 0.15 above their spawn point; they then settle on their springs.
        spawn->transform()->SetPose(line.At(s, lateral) + vec3(0, 0.6f, 0),
                                                   maths::LookRotation(glm::normalize(vec3(tan.x, 0.0f, tan.z))));
        out.spawnPoints.emplace_back(spawn);
    }

    for (std::size_t i = 0; i < t.zones.size(); ++i) {
        const TrackZone& z = t.zones[i];
        // Zones are measured from the start line, the centre line from the circuit's start, hence
        // the sum. It can exceed the lap's length for a zone late in the lap.
        const float s = line.startLine + z.at;
        auto* zone = Trigger(rt, "TriggerAI_" + TwoDigits(static_cast<int>(i) + 1), line, s, z.length,
                             2.0f * OuterOffset(t, line.halfWidths[static_cast<std::size_t>(line.SampleAt(s))]));
        zone->SetTag("TriggerAI");
        // Points at the entry in the track's own list, so that list must not grow or be reordered
        // afterwards.
        out.zones.push_back({zone, &z});
    }
}

// Puts the stored car choice of the first player on the first spawn point. Returns null when there
// are no cars, no spawn point, or no copy could be made; callers must check.
engine::SceneObject* PlacePlayerCar(engine::Runtime& rt, const TrackBuild& build, const CarCatalog& cars) {
    if (cars.empty() || build.spawnPoints.empty() || !build.spawnPoints[0]) return nullptr;
    const auto& slot = cars.slots[0];
    int choice = rt.settings().GetInt(platform::keys::CarChoice(0), 0);
    // The stored number may come from a longer car list, so anything out of range falls back to
    // the first car.
    if (choice < 0 || choice >= static_cast<int>(slot.size())) choice = 0;
    const std::string& name = slot[static_cast<std::size_t>(choice)].name;
    engine::Transform* spawn = build.spawnPoints[0]->transform();
    // The spawn point is already 0.6 above the road, so the car starts 0.75 above it and drops
    // onto its springs.
    engine::SceneObject* car = rt.MakeCopy(name, spawn->position() + vec3(0, 0.15f, 0), spawn->rotation());
    if (!car) return nullptr;
    car->SetName(name);
    if (auto* vc = car->GetComponent<platform::VehicleController>()) {
        vc->playerNumber = 1;
        vc->b_CountdownActivate = false;
    }
    if (auto* ai = car->GetComponent<race::CarAI>()) ai->SetEnabled(false);  // the player drives it
    return car;
}

// Places the car, a camera that follows it and the read-outs. Returns null, with no camera made,
// if there is no car to drive.
engine::SceneObject* SetUpFreeDrive(engine::Runtime& rt, const TrackBuild& build, const CarCatalog& cars) {
    auto& settings = rt.settings();
    // PlacePlayerCar makes the same test, but it has to come first here so that no bindings are
    // written when there is nothing to drive.
    if (cars.empty() || build.spawnPoints.empty() || !build.spawnPoints[0]) return nullptr;
    // The player's bindings, written once as the race would.
    if (!settings.HasKey(platform::kBindingsMarkerKey)) platform::WriteDefaultBindings(settings);
    engine::SceneObject* car = PlacePlayerCar(rt, build, cars);
    if (!car) return nullptr;
    // May be null if the car has no controller; FreeDriveCamera checks for that on each frame.
    auto* vc = car->GetComponent<platform::VehicleController>();

    auto* camObj = rt.CreateObject("Main Camera");
    camObj->SetTag("MainCamera");
    auto* cam = camObj->AddComponent<engine::Camera>();
    cam->fieldOfView = 62.0f;
    cam->nearPlane = 0.3f;
    cam->farPlane = 2000.0f;
    cam->clearWith = engine::CameraClear::Sky;
    cam->skyMaterial = build.skyMaterial;
    auto* follow = camObj->AddComponent<FreeDriveCamera>();
    follow->car = vc;

    // A quiet read-out in the corner: speed, and what the keys do.
    namespace ui = engine::ui;
    auto* canvas = ui::CreateCanvas(rt, "Canvas_FreeDrive");
    ui::CreatePanel(*canvas->object(), "SpeedPanel", ui::Placement::At({1.0f, 0.0f}, {-120.0f, 58.0f}, {200.0f, 76.0f}));
    // Has the same anchor and offset as the panel behind it, so the two must be moved together.
    follow->speedText = ui::CreateText(*canvas->object(), "Speed", ui::Placement::At({1.0f, 0.0f}, {-120.0f, 58.0f}, {190.0f, 60.0f}),
                                       "0 km/h", 34.0f, engine::TextAnchor::MiddleCenter);
    ui::CreateText(*canvas->object(), "Hint", ui::Placement::At({0.0f, 0.0f}, {330.0f, 34.0f}, {630.0f, 36.0f}),
                   "<color=#FFFFFFCC>" + (build.data ? build.data->name : std::string()) +
                       "</color>   <color=#FFFFFF88>arrows drive, H puts the car back</color>",
                   20.0f, engine::TextAnchor::MiddleLeft);
    return car;
}

// The prepared data depends on the track alone and the build step on the options, so a track can
// appear under two scene names with different behaviour.
void RegisterTrackScenes(engine::Runtime& runtime, const TrackCatalog& catalog, const TrackSceneOptions& options) {
    auto registerOne = [&](const TrackData& t, const std::string& scene, bool tuningZone) {
        // Both functions capture copies, because they run long after this call, when the caller's
        // catalogue and options may be gone. The preparation thus works on its own track data.
        runtime.scenes().Register(
            scene, [options, tuningZone](engine::Runtime& rt) { BuildScene(rt, options, tuningZone); },
            [t](engine::PrepareProgress& progress) -> engine::PreparedData { return PrepareTrack(t, &progress); });
    };
    for (const TrackData& t : catalog.tracks) {
        registerOne(t, t.scene, false);
        // Only the circuits themselves go on the track list, in the catalogue's order. The tuning
        // zone registered below is left off it.
        race::TrackList::Of(runtime).Add(t.scene);
    }
    // The tuning zone is the first circuit again under its own scene name, so editing that circuit
    // changes both. An empty catalogue registers neither.
    if (!catalog.tracks.empty()) registerOne(catalog.tracks.front(), kTuningZoneScene, true);
}

// Has to run before any track scene is opened, since the scenes look up both the cars and the
// tracks set up here.
void RegisterTracks(engine::Runtime& runtime, const TrackSceneOptions& options) {
    RegisterCarTemplates(runtime, CarCatalog::Of(runtime), options.cars);
    const TrackCatalog& catalog = TrackCatalog::Of(runtime);
    StoreStartUnlocks(runtime, catalog);
    RegisterTrackScenes(runtime, catalog, options);
}

void RegisterTracks(engine::Runtime& runtime) { RegisterTracks(runtime, TrackSceneOptions{}); }

}  // namespace scenes
