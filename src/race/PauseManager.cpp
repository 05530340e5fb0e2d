/*
 * Looks up the parts of a race by object name or tag at the moment of the call and tells each one
 * to flip its own pause state. No paused flag is kept here, and a missing object or component is
 * simply skipped.
 */
#include "race/PauseManager.h"

#include "engine/core/Runtime.h"
#include "engine/render/ParticleSystem.h"
#include "platform/racingkit/VehicleController.h"
#include "race/Cam_Follow.h"
#include "race/Countdown.h"
#include "race/LapCounter.h"

namespace race {

void PauseManager::PauseGame() {
    if (auto* gm = runtime().Find("Game_Manager"))
        if (auto* c = gm->GetComponent<Countdown>()) c->Pause();
    for (engine::SceneObject* car : runtime().FindAllTagged("Car")) {
        if (auto* vc = car->GetComponent<platform::VehicleController>()) vc->Pause();
        if (auto* ai = car->GetComponent<platform::ComputerDriver>()) ai->Pause();
    }
    for (engine::SceneObject* cam : runtime().FindAllTagged("CarCamera"))
        if (auto* f = cam->GetComponent<Cam_Follow>()) f->Pause();
    for (engine::SceneObject* o : runtime().FindAllTagged("ParticleSystem"))
        if (auto* ps = o->GetComponent<engine::ParticleSystem>()) {
            // Particle systems have separate Pause and Play calls, so the flip is made here from
            // their current state.
            if (ps->isPlaying()) ps->Pause();
            else ps->Play();
        }
    if (auto* line = runtime().Find("StartLine_lapCounter"))
        if (auto* lc = line->GetComponent<LapCounter>()) lc->Pause();
}

}  // namespace race
