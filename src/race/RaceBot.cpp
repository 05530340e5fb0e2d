/*
 * Works out, before each frame, which controls to hold for the cars in the first slots of the race
 * manager's list, one slot per entry in hands_. Each car steers by the flat angle between its
 * heading and a point ahead on the track, and a timer per slot turns standing still into a respawn
 * request.
 */
#include "race/RaceBot.h"

#include <cmath>

#include "platform/racingkit/PathFollower.h"
#include "platform/racingkit/PlayerDriver.h"
#include "platform/racingkit/TrackCircuit.h"
#include "platform/racingkit/VehicleController.h"
#include "race/Game_Manager.h"
#include "race/LapCounter.h"

namespace race {

void RaceBot::Enable(engine::Runtime& runtime) {
    if (!Enabled(runtime)) runtime.AddService<RaceBot>(runtime);
}

void RaceBot::OnBeginFrame() {
    Game_Manager* gm = Game_Manager::instance(runtime_);
    if (!gm) return;
    for (std::size_t p = 0; p < hands_.size() && p < gm->list_Cars.size(); ++p) {
        platform::VehicleController* car = gm->list_Cars[p].get();
        auto* driver = car ? car->object()->GetComponent<platform::PlayerDriver>() : nullptr;
        if (!driver) continue;
        platform::HeldControls& held = driver->standIn;
        // Cleared before the checks below, so a car that is finished, paused or without a track is
        // left with no control held.
        held = {};
        if (IsComputerDriven(*car) || car->raceIsFinished || car->b_Pause()) continue;
        auto* follower = car->object()->GetComponent<platform::PathFollower>();
        platform::TrackCircuit* track = follower ? follower->track() : nullptr;
        if (!track || track->lapLength() <= 0.0f) continue;

        const engine::Transform* t = car->transform();
        const float speed = car->localForwardSpeed();
        // At speed 20 the aim is 7 + 0.5 * 20 = 17 units ahead. Reverse speed counts as 0, so the
        // aim never falls behind the car.
        const engine::vec3 aim = track->PointAt(follower->pathDistance() + lookAhead + lookAheadPerSpeed * std::max(speed, 0.0f));
        engine::vec3 to = aim - t->position();
        engine::vec3 fwd = t->forward();
        to.y = fwd.y = 0.0f;
        // Normalizing a vector of almost no length would give a meaningless direction.
        if (glm::length(to) < 1e-3f || glm::length(fwd) < 1e-3f) continue;
        to = glm::normalize(to);
        fwd = glm::normalize(fwd);
        const float angle = glm::degrees(std::atan2(glm::cross(fwd, to).y, glm::dot(fwd, to)));  // + is to the right

        held.right = angle > deadBand;
        held.left = angle < -deadBand;
        // A sharp angle alone does not brake: below the speed limit the car keeps accelerating, so
        // it can still turn out of a standstill.
        held.brake = std::abs(angle) > brakeAngle && speed > 12.0f;
        held.accelerate = !held.brake;

        // Stuck against something during the race: ask for a respawn.
        Hands& h = hands_[p];
        const double now = runtime_.time().time;
        // The first pass has no earlier time to measure from, so it adds nothing to the timer.
        const float dt = h.lastTime < 0.0 ? 0.0f : static_cast<float>(now - h.lastTime);
        h.lastTime = now;
        const bool racing = gm->lapcounter && gm->lapcounter->startTimer && !car->b_CountdownActivate;
        h.still = racing && std::abs(speed) < 0.8f && !car->b_CarIsRespawning() ? h.still + dt : 0.0f;
        if (h.still > stuckSeconds) {
            driver->RequestRespawn();
            // Restarting the timer spaces the requests: another full stuckSeconds must pass before
            // the next one.
            h.still = 0.0f;
        }
    }
}

}  // namespace race
