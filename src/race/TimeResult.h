#pragma once
// The arcade result board: the four cars in race order with their names, colours and finishing times,
// redrawn every frame from the lap counter, so a car still racing shows the waiting text until
// it finishes.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
class UiImage;
}  // namespace engine

namespace race {

class LapCounter;

class TimeResult : public engine::Component {
public:
    std::vector<engine::Ref<engine::Text>> Player_Name;  // one per row, row 1 = first place
    std::vector<engine::Ref<engine::Text>> Player_Time;  // the time of each row
    std::vector<engine::Ref<engine::UiImage>> Player_Paint;  // a swatch of each row's car colour (optional)
    std::vector<bool> TimeIsCalulated;                   // not read
    engine::Ref<LapCounter> lapCounter;
    std::string TextWhenPlayerIsInRace = "Waiting...";
    bool useCarName = false;                 // car names, a person's marked "Comet (P1)"
    std::string stringForPlayerText = "P";   // player label prefix
    std::string stringForCPUText = "CPU ";   // computer car label

protected:
    void OnFrame() override;

private:
    void FillRow(int row, int slot);
};

}  // namespace race
