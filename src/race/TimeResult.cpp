#include "race/TimeResult.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "platform/racingkit/VehicleController.h"
#include "race/Game_Manager.h"
#include "race/LapCounter.h"

namespace race {

void TimeResult::OnFrame() {
    if (!lapCounter) return;
    const LapCounter& lc = *lapCounter;
    for (std::size_t i = 0; i < Player_Name.size() && i < lc.carPosition.size(); ++i) {
        const int p = lc.carPosition[i];
        if (p >= 1 && p <= 4) FillRow(p, static_cast<int>(i) + 1);
    }
}

void TimeResult::FillRow(int row, int slot) {
    const LapCounter& lc = *lapCounter;
    const auto r = static_cast<std::size_t>(row - 1);
    const auto i = static_cast<std::size_t>(slot - 1);
    platform::VehicleController* vc = i < lc.carController.size() ? lc.carController[i].get() : nullptr;
    std::string name;
    if (vc && vc->playerNumber == 1)
        name = useCarName ? vc->object()->name() : stringForPlayerText + "1";
    else if (vc && vc->playerNumber == 2 && !IsComputerDriven(*vc))
        name = useCarName ? vc->object()->name() : stringForPlayerText + "2";
    else
        name = useCarName && vc ? vc->object()->name() : stringForCPUText;
    if (r < Player_Name.size() && Player_Name[r]) Player_Name[r]->text = name;

    const bool finished = i < lc.raceFinished.size() && lc.raceFinished[i];
    if (r < Player_Time.size() && Player_Time[r])
        Player_Time[r]->text = finished && i < lc.carTime.size() ? RaceTimeText(lc.carTime[i]) : TextWhenPlayerIsInRace;
}

}  // namespace race
