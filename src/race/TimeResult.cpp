/*
 * Fills a four-row result board from the lap counter on every frame. OnFrame turns each car's race
 * position into a row, and FillRow writes that car's name, colour and time there.
 */
#include "race/TimeResult.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "platform/racingkit/VehicleController.h"
#include "race/Game_Manager.h"
#include "race/LapCounter.h"

namespace race {

void TimeResult::OnFrame() {
    if (!lapCounter) return;
    const LapCounter& lc = *lapCounter;
    for (std::size_t i = 0; i < Player_Name.size() && i < lc.carPosition.size(); ++i) {
        // Positions count from 1: if carPosition[2] is 1, slot 3 fills the top row. Values outside
        // 1 to 4 have no row and are skipped.
        const int p = lc.carPosition[i];
        if (p >= 1 && p <= 4) FillRow(p, static_cast<int>(i) + 1);
    }
}

void TimeResult::FillRow(int row, int slot) {
    const LapCounter& lc = *lapCounter;
    const auto r = static_cast<std::size_t>(row - 1);
    const auto i = static_cast<std::size_t>(slot - 1);
    platform::VehicleController* vc = i < lc.carController.size() ? lc.carController[i].get() : nullptr;
    // A person's row keeps its player label, after the car's name when names are shown.
    int person = 0;
    // Player number 1 is taken as a person without a further check, while number 2 may also be a
    // computer's car and has to be tested.
    if (vc && vc->playerNumber == 1) person = 1;
    else if (vc && vc->playerNumber == 2 && !IsComputerDriven(*vc)) person = 2;
    const std::string label = stringForPlayerText + std::to_string(person);
    std::string name;
    if (useCarName && vc) name = person ? vc->object()->name() + " (" + label + ")" : vc->object()->name();
    else name = person ? label : stringForCPUText;
    // Each list is checked separately, so a board may leave out names, swatches or times and still
    // fill the rest.
    if (r < Player_Name.size() && Player_Name[r]) Player_Name[r]->text = name;
    if (r < Player_Paint.size() && Player_Paint[r] && vc) Player_Paint[r]->color = vc->paint;

    const bool finished = i < lc.raceFinished.size() && lc.raceFinished[i];
    if (r < Player_Time.size() && Player_Time[r])
        Player_Time[r]->text = finished && i < lc.carTime.size() ? RaceTimeText(lc.carTime[i]) : TextWhenPlayerIsInRace;
}

}  // namespace race
