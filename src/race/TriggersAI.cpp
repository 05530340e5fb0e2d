/*
 * Gives computer cars a new steering offset as they enter a zone. InitTriggersAI must supply the
 * drivers first; on entry the zone finds the car's driver in that list, and its index selects the
 * chance, the offset and the random-values flag to apply.
 */
#include "race/TriggersAI.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "platform/racingkit/VehicleController.h"
#include "race/CarAI.h"

namespace race {

void TriggersAI::InitTriggersAI(const std::vector<engine::Ref<platform::VehicleController>>& carAI) {
    for (const auto& slot : carAI)
        if (auto* car = slot.get()) l_Cars.emplace_back(car->object()->GetComponent<CarAI>());
}

void TriggersAI::OnTriggerEntry(const engine::Contact3D& other) {
    engine::SceneObject* entering = other.other;
    if (!entering || !entering->HasTag("Car")) return;
    // The draw covers 101 values, 0 to 100. A rate of 60 applies for draws 0 to 60, and a rate of
    // 100 applies every time.
    const int r = random().IntInclusive(0, 100);
    const CarAI* driver = entering->FindUpTree<CarAI>();
    if (!driver) return;
    for (std::size_t i = 0; i < l_Cars.size(); ++i) {
        CarAI* car = l_Cars[i].get();
        // An empty entry never matches, since `driver` is not null here.
        if (car != driver || !car->enabled()) continue;
        if (i >= l_allowRandomValue.size() || i >= l_targetsValues.size() || i >= successRate_BestTargetPos.size()) {
            // Warns once per zone, not on every pass of the car.
            if (!warnedShort_) {
                warnedShort_ = true;
                log().Warning("[TriggersAI] " + object()->name() + " has no values for car index " +
                              std::to_string(i) + "; that car keeps its line here");
            }
            continue;
        }
        if (r > successRate_BestTargetPos[i]) continue;
        car->allowRandomValues = l_allowRandomValue[i];
        // The offset goes on local x; y and z are set to zero.
        if (auto* target = car->Target.get())
            target->transform()->SetLocalPosition(engine::vec3(l_targetsValues[i], 0.0f, 0.0f));
    }
}

}  // namespace race
