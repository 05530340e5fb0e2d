/*
 * Shows a recovery hint once a person's car has gone `seconds` without progress. Each physics step
 * finds the car if needed, rules out the states where standing still is expected, feeds the
 * progress watch and passes the outcome to Show. Show holds the on-off state and asks HintText for
 * the wording.
 */
#include "race/StuckHint.h"

#include "engine/core/Runtime.h"
#include "engine/ui/Text.h"
#include "platform/racingkit/InputBindings.h"
#include "platform/racingkit/PathFollower.h"
#include "platform/racingkit/VehicleController.h"
#include "race/CarAI.h"

namespace race {

std::string StuckHint::HintText() const {
    using platform::BindingAction;
    if (touchButtons && touchButtons->liveInTree()) return "Tap BACK to get back on the road";
    std::string key = platform::ReadBinding(settings(), player, platform::BindingDevice::Desktop, BindingAction::Respawn);
    // The built-in table is indexed from zero by player, so only players 1 and 2 may look there;
    // others without a binding get the general wording.
    if (key.empty() && (player == 1 || player == 2))
        key = platform::BuiltInDefaultBindings().desktop[static_cast<std::size_t>(player - 1)]
                                                        [static_cast<std::size_t>(BindingAction::Respawn)];
    return "Press " + (key.empty() ? std::string("the respawn key") : key) + " to get back on the road";
}

platform::VehicleController* StuckHint::FindCar(int number) {
    for (engine::SceneObject* o : runtime().FindAllTagged("Car"))
        if (auto* vc = o->GetComponent<platform::VehicleController>())
            if (vc->playerNumber == number && vc->isLiveAndEnabled()) return vc;
    return nullptr;
}

// A car may carry a CarAI and still be a person's: the driver counts only while it is live and
// enabled.
bool StuckHint::DrivenByPerson(const platform::VehicleController& car) const {
    const CarAI* ai = car.object()->GetComponent<CarAI>();
    return !ai || !ai->isLiveAndEnabled();
}

void StuckHint::OnPhysicsStep() {
    if (!car_) car_ = FindCar(player);
    platform::VehicleController* car = car_.get();
    const platform::PathFollower* path = car ? car->object()->GetComponent<platform::PathFollower>() : nullptr;
    // The order matters: `path` is null whenever `car` is, so testing it first protects the later
    // uses of `car`. The reset keeps time spent held, respawning or finished from counting towards
    // the hint.
    if (!path || !DrivenByPerson(*car) || car->raceIsFinished || car->b_CountdownActivate || car->b_CarIsRespawning()) {
        progress.Reset();
        Show(false);
        return;
    }
    Show(progress.Update(*path, time().stepSeconds) >= seconds);
}

void StuckHint::Show(bool show) {
    engine::Text* text = hint.get();
    if (!text) return;
    if (show && shown_) {
        text->text = HintText();  // the player may have changed from keys to touch
        return;
    }
    if (show == shown_) return;
    shown_ = show;
    text->text = show ? HintText() : std::string();
}

}  // namespace race
