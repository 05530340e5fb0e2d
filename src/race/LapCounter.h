#pragma once
// The start line ("StartLine_lapCounter", a trigger zone): the race clock, the ranking of the
// cars by distance covered, the players' position and lap texts, each car's finishing time,
// and the end of the race: in a one-player race when player 1 finishes (storing
// "CurrentScore" in milliseconds), in a two-player race when both players have finished.
//
// Positions: cars still racing are ranked by distance covered (laps × lap length + progress),
// behind every car that has finished; a finished car keeps the position it finished in.
//
// Per-slot lists have four entries, index = slot - 1; the lap counter only writes existing
// entries. Laps themselves are counted by each car's path follower.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "platform/racingkit/RaceLinks.h"

namespace engine {
class Text;
}
namespace platform {
class PathFollower;
class TrackCircuit;
class VehicleController;
}  // namespace platform

namespace race {

class Game_Manager;
struct InventoryCar;

// The race time text: "SS:mmm" below a minute, "M:SS:mmm" up to 9 minutes, "MM:SS:mmm" from 10.
std::string RaceTimeText(float seconds);

// One car's ranking record: `total` is its progress in thousandths of a world unit.
struct progressionCompare {
    engine::Ref<platform::PathFollower> car;
    int total = 0;
    int slot = 0;  // index into the per-slot lists
    // total - other.total, 1 when other is missing: ascending progress.
    int CompareTo(const progressionCompare* other) const { return other ? total - other->total : 1; }
};

class LapCounter : public platform::LapListener {
public:
    LapCounter();

    engine::Ref<Game_Manager> gameManager;   // found on "Game_Manager" on the first frame
    bool b_Pause = false;
    engine::Color GizmoColor{1.0f, 0.92f, 0.016f, 0.5f};  // editor drawing only
    bool b_ActivateLapCounter = true;  // laps shown and finishes detected
    int lapNumber = 3;                 // laps of a race

    std::vector<engine::Ref<platform::PathFollower>> car;
    std::vector<engine::Ref<platform::VehicleController>> carController;
    std::vector<float> carProgressDistance;  // copies of the followers' progress, world units
    std::vector<int> carLap;                 // copies of the followers' lap
    std::vector<float> carTime;              // finishing time on the race clock, seconds
    std::vector<bool> raceFinished;
    std::vector<int> carPosition;            // 1 = leading

    float Timer = 0.0f;        // the race clock, seconds; 0 until the race starts
    bool startTimer = false;   // the clock runs (set by the race manager's RaceStart)
    engine::Ref<platform::TrackCircuit> Track;  // found on "Track_Path" on the first frame
    float trackLengthReference = 0.0f;          // one lap, world units

    engine::Ref<engine::Text> Txt_P1, Txt_P2;          // players' positions
    engine::Ref<engine::Text> Txt_Timer;               // the race clock
    engine::Ref<engine::Text> Txt_P1_Lap, Txt_P2_Lap;  // players' laps
    float RefreshPosTime = 0.2f;        // period of the position text refresh, seconds
    float RefreshPositionTimer = 0.0f;
    bool player2IsManageByCPU = true;   // cleared when a person drives slot 2
    bool initDone = false;
    std::shared_ptr<const InventoryCar> inventoryItemCar;

    // Fills the slots from the cars tagged "Car" by their player numbers.
    void InitCar();
    // Toggles the pause flag: counting, ranking and the clock stand still.
    void Pause() { b_Pause = !b_Pause; }
    void displayLap(platform::PathFollower* carAddLap) override {}

protected:
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnTriggerEntry(const engine::Contact3D& other) override;

private:
    void Rank();
    void ShowLap(int slot, const engine::Ref<engine::Text>& text);
    void Finish(int slot);
    void BothFinishedTest();
    void EndRace();
    std::vector<progressionCompare> records_;  // reused every frame
};

}  // namespace race
