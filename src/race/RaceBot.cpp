#include "race/RaceBot.h"

#include <cmath>

#include "platform/racingkit/PathFollower.h"
#include "platform/racingkit/TrackCircuit.h"
#include "platform/racingkit/VehicleController.h"
#include "race/Game_Manager.h"
#include "race/LapCounter.h"

namespace race {

RaceBot::RaceBot(engine::Runtime& runtime) : runtime_(runtime) { runtime_.input().AddSource(this); }

RaceBot::~RaceBot() { runtime_.input().RemoveSource(this); }

void RaceBot::Enable(engine::Runtime& runtime) {
    if (!Enabled(runtime)) runtime.AddService<RaceBot>(runtime);
}

void RaceBot::Poll(engine::InputFeed& feed, std::int64_t) {
    Game_Manager* gm = Game_Manager::instance(runtime_);
    for (std::size_t p = 0; p < hands_.size(); ++p) {
        Hands& h = hands_[p];
        for (engine::KeyCode k : h.held) feed.SetKey(k, false);
        h.held.clear();
        if (!gm || p >= gm->list_Cars.size()) continue;
        platform::VehicleController* car = gm->list_Cars[p].get();
        if (!car || IsComputerDriven(*car) || car->raceIsFinished || car->b_Pause) continue;
        auto* follower = car->object()->GetComponent<platform::PathFollower>();
        platform::TrackCircuit* track = follower ? follower->track() : nullptr;
        if (!track || track->lapLength() <= 0.0f) continue;

        const engine::Transform* t = car->transform();
        const float speed = car->localForwardSpeed();
        const engine::vec3 aim = track->PointAt(follower->pathDistance() + lookAhead + lookAheadPerSpeed * std::max(speed, 0.0f));
        engine::vec3 to = aim - t->position();
        engine::vec3 fwd = t->forward();
        to.y = fwd.y = 0.0f;
        if (glm::length(to) < 1e-3f || glm::length(fwd) < 1e-3f) continue;
        to = glm::normalize(to);
        fwd = glm::normalize(fwd);
        const float angle = glm::degrees(std::atan2(glm::cross(fwd, to).y, glm::dot(fwd, to)));  // + is to the right

        auto hold = [&](engine::KeyCode k) {
            if (k == engine::KeyCode::None) return;
            feed.SetKey(k, true);
            h.held.push_back(k);
        };
        if (angle > deadBand) hold(car->bindings.keyRight);
        else if (angle < -deadBand) hold(car->bindings.keyLeft);
        if (std::abs(angle) > brakeAngle && speed > 12.0f) hold(car->bindings.keyBreak);
        else hold(car->bindings.keyAcceleration);

        // Stuck against something during the race: ask for a respawn (tapped, so it goes down once).
        const double now = runtime_.time().time;
        const float dt = h.lastTime < 0.0 ? 0.0f : static_cast<float>(now - h.lastTime);
        h.lastTime = now;
        const bool racing = gm->lapcounter && gm->lapcounter->startTimer && !car->b_CountdownActivate;
        h.still = racing && std::abs(speed) < 0.8f && !car->b_CarIsRespawning ? h.still + dt : 0.0f;
        if (h.still > stuckSeconds) {
            hold(car->bindings.keyRespawn);
            h.still = 0.0f;
        }
    }
}

}  // namespace race
