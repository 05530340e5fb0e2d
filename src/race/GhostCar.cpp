/*
 * Records the player's run against the lap counter's clock and replays the best stored run of the
 * track as a see-through car. Attach links car and lap counter, loads the kept run and builds the
 * ghost; OnLateFrame then poses the ghost and samples the car until its finish, when KeepIfBest
 * decides whether the new run replaces the stored one.
 */
#include "race/GhostCar.h"

#include "engine/core/Runtime.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshDrawer.h"
#include "platform/StoredKeys.h"
#include "platform/racingkit/VehicleController.h"
#include "race/LapCounter.h"

namespace race {

GhostCar* GhostCar::Attach(engine::Runtime& runtime, platform::VehicleController& car, LapCounter& laps) {
    engine::SceneObject* holder = runtime.CreateObject("Ghost_Keeper");
    auto* ghost = holder->AddComponent<GhostCar>();
    ghost->car_ = &car;
    ghost->laps_ = &laps;
    ghost->track_ = runtime.scenes().activeName();
    ghost->run_.car = car.object()->name();
    engine::SettingsStore& settings = runtime.settings();
    // The key holds the track and not the car, so a run made with one car is the mark for the
    // others. It is decoded even when the ghost is switched off, because KeepIfBest compares
    // against it.
    ghost->kept_ = GhostTrack::Decode(settings.GetString(platform::keys::GhostRun(ghost->track_)));
    if (ghost->kept_ && settings.GetInt(platform::keys::kGhostShown, 1) != 0) ghost->BuildGhost(car);
    return ghost;
}

engine::vec3 GhostCar::position() const { return ghost_ ? ghost_->transform()->position() : engine::vec3(0.0f); }

namespace {

// The mesh in pale greys that keep its light and dark parts, so that the ghost's colour shows.
std::shared_ptr<engine::Mesh> Bleached(const engine::Mesh& mesh) {
    auto copy = std::make_shared<engine::Mesh>(mesh);
    std::vector<engine::Color> colors(copy->colors());
    for (engine::Color& c : colors) {
        // Maps brightness 0 to 1 onto 0.65 to 1: black becomes 0.65, pure red 0.755 and white 1.
        const float light = 0.65f + 0.35f * (0.3f * c.r + 0.59f * c.g + 0.11f * c.b);
        c = engine::Color(light, light, light, 1.0f);
    }
    copy->SetColors(colors);
    return copy;
}

}  // namespace

// A see-through copy of the car's look: its meshes, placed as on the car, in the ghost's colour.
void GhostCar::BuildGhost(const platform::VehicleController& car) {
    engine::SceneObject* root = runtime().CreateObject("Ghost_" + car.object()->name());
    auto material = engine::Material::Create(engine::Shading::Sprite, kColor);
    const engine::Transform& from = *car.object()->transform();
    for (engine::MeshDrawer* drawer : car.object()->FindAllInTree<engine::MeshDrawer>()) {
        const auto* mesh = drawer->object()->GetComponent<engine::MeshHolder>();
        if (!mesh || (drawer->material && drawer->material->transparent())) continue;  // shadows stay the car's
        const engine::Transform& part = *drawer->object()->transform();
        engine::SceneObject* copy = runtime().CreateObject("Part", root->transform());
        // Poses are taken relative to the car, so the parts keep their arrangement when the root
        // alone is moved later.
        copy->transform()->SetLocalPosition(from.ToLocalPoint(part.position()));
        copy->transform()->SetLocalRotation(glm::inverse(from.rotation()) * part.rotation());
        copy->transform()->SetLocalScale(part.worldScale() / from.worldScale());
        copy->AddComponent<engine::MeshHolder>()->mesh = Bleached(*mesh->mesh);
        copy->AddComponent<engine::MeshDrawer>()->material = material;
    }
    // Reads the kept run, so Attach must have decoded one first. The ghost waits at this pose
    // until the clock starts.
    const GhostTrack::Sample start = kept_->samples.front();
    root->transform()->SetPose(start.position, start.rotation);
    ghost_ = root;
}

void GhostCar::OnLateFrame() {
    LapCounter* laps = laps_.get();
    if (!laps || !car_) return;
    const float clock = laps->Timer;
    if (ghost_ && laps->startTimer) {
        const GhostTrack::Sample pose = kept_->At(clock);
        ghost_->transform()->SetPose(pose.position, pose.rotation);
        if (finishedAt_ < 0.0f && clock >= kept_->finishSeconds) finishedAt_ = clock;
    }
    // Placed after the ghost's update, so the ghost drives on once the player's own run has been
    // dealt with.
    if (keptDone_) return;
    std::size_t index = 0;
    while (index < laps->carController.size() && laps->carController[index].get() != car_.get()) ++index;
    const bool finished = index < laps->raceFinished.size() && laps->raceFinished[index];
    if (laps->startTimer && !finished) Record(clock);
    if (finished && index < laps->carTime.size()) {
        keptDone_ = true;
        KeepIfBest(laps->carTime[index]);
    }
}

void GhostCar::Record(float clock) {
    if (!run_.samples.empty() && clock - run_.samples.back().seconds < GhostTrack::kSampleSeconds) return;
    // Stops one short of the limit: if that were 100, sampling would end at 99 and KeepIfBest
    // would add the hundredth.
    if (run_.samples.size() + 1 >= GhostTrack::kMaxSamples) return;  // room for the finish
    const engine::Transform& t = *car_->object()->transform();
    run_.samples.push_back({clock, t.position(), t.rotation()});
}

void GhostCar::KeepIfBest(float finish) {
    // An equal time leaves the older run in place; with no kept run, any finish is stored.
    if (kept_ && kept_->finishSeconds <= finish) return;
    run_.finishSeconds = finish;
    const engine::Transform& t = *car_->object()->transform();
    // Closes the run at the exact finish time, which the spaced samples would normally miss.
    run_.samples.push_back({finish, t.position(), t.rotation()});
    settings().SetString(platform::keys::GhostRun(track_), run_.Encode());
}

}  // namespace race
