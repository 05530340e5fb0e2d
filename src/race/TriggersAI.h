#pragma once
// A trigger zone along the track (tagged "TriggerAI") that sets, for each computer car driving
// through it, a sideways offset of the car's steering target and whether the car's random
// re-rolls may move it again, each car with its own chance: so a track can give the cars chosen
// lines through chosen curves. The three value lists are scene data, one entry per car index;
// car index i is the i-th car handed over by InitTriggersAI (the slots holding a car, in order).
#include <vector>

#include "engine/core/Ref.h"
#include "race/CarListReceiver.h"

namespace race {

class CarAI;

class TriggersAI : public CarListReceiver {
public:
    std::vector<engine::Ref<CarAI>> l_Cars;      // the cars' drivers, filled by InitTriggersAI
    std::vector<bool> l_allowRandomValue;        // new allowRandomValues of car index i
    std::vector<float> l_targetsValues;          // new sideways target offset of car i, world units
    std::vector<int> successRate_BestTargetPos;  // percent: chance measure of applying them to car i

    // Appends the driver of every slot that holds a car, in slot order (a car without a driver
    // keeps its index with an empty entry).
    void InitTriggersAI(const std::vector<engine::Ref<platform::VehicleController>>& carAI) override;

protected:
    void OnTriggerEntry(const engine::Contact3D& other) override;

private:
    bool warnedShort_ = false;
};

}  // namespace race
