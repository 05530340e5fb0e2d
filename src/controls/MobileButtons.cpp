/*
 * Turns pointer events on a widget into press and release calls on a player driver. OnEnabled
 * hooks up the two handlers once. Each handler asks TakeDriver first, which keeps the driver the
 * group yields, and does nothing while there is none.
 */
#include "controls/MobileButtons.h"

#include "controls/InitMobileInputs.h"
#include "engine/core/SceneObject.h"
#include "platform/racingkit/PlayerDriver.h"

namespace controls {

void MobileButtons::OnEnabled() {
    // Being shown again must not add the entries a second time, or one touch would press twice.
    if (registered_) return;
    registered_ = true;
    auto* entries = object()->GetComponent<engine::PointerEntries>();
    if (!entries) entries = object()->AddComponent<engine::PointerEntries>();
    // The callbacks hold a Ref and check it at each event, rather than relying on a bare this.
    engine::Ref<MobileButtons> self(this);
    entries->Add(engine::PointerEventType::Down, [self](const engine::PointerEventData& d) {
        if (auto* b = self.get()) b->OnPointerDownDelegate(d);
    });
    entries->Add(engine::PointerEventType::Up, [self](const engine::PointerEventData& d) {
        if (auto* b = self.get()) b->OnPointerUpDelegate(d);
    });
}

platform::PlayerDriver* MobileButtons::TakeDriver() {
    if (!driver_ && grpInputs) driver_ = grpInputs->driver();
    return driver_.get();
}

void MobileButtons::OnPointerDownDelegate(const engine::PointerEventData&) {
    platform::PlayerDriver* car = TakeDriver();
    if (!car) return;  // no car has handed itself over yet; the next event tries again
    if (btn_Left) car->PressLeft();
    if (btn_Right) car->PressRight();
    if (btn_Accelerate) car->PressAccelerate();
    if (btn_Break) car->PressBrake();
    if (btn_Respawn) car->RequestRespawn();
}

void MobileButtons::OnPointerUpDelegate(const engine::PointerEventData&) {
    platform::PlayerDriver* car = TakeDriver();
    if (!car) return;
    if (btn_Left) car->ReleaseLeft();
    if (btn_Right) car->ReleaseRight();
    if (btn_Accelerate) car->ReleaseAccelerate();
    if (btn_Break) car->ReleaseBrake();
}

}  // namespace controls
