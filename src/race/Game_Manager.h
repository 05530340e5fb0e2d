#pragma once
// The race manager on "Game_Manager": turns the choices the menus stored (mode, number of
// players, each slot's car, difficulty) into a race. At creation it writes default bindings
// when none are stored; on its first frame it removes the scene's placeholder cars, creates
// the chosen cars on the grid, gives each slot a person or the computer driver, hands the cars
// to the lap counter and the trigger zones, arms the countdown and sets up the chase cameras.
// RaceStart (from the countdown) releases the cars and starts the clock; RaceIsFinished (from
// the lap counter) runs the result sequence of the mode and raises GameStateChanged once.
//
// The race manager shows the pages of RacePage in turn: setting up, racing, congratulation,
// then the arcade results or the time-trial name entry.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "platform/GameState.h"
#include "platform/PerRuntime.h"
#include "platform/SingleInstance.h"
#include "platform/racingkit/RaceLinks.h"
#include "race/InventoryCar.h"

namespace controls {
struct DefaultInputsValues;
}
namespace engine {
class EventSystem;
class Text;
}
namespace platform {
class MenuPageManager;
class VehicleController;
}  // namespace platform

namespace race {

class Cam_Follow;
class Countdown;
class LapCounter;
class LeaderboardSystem;

// Numbers of the race scene's pages in its page manager.
enum class RacePage : int { Racing = 5, Results = 6, SettingUp = 7, NameEntry = 9, Congratulation = 10 };

class Game_Manager : public platform::RaceHost {
public:
    // The runtime's single live manager (`instance(runtime)`); empty once it is destroyed.
    static platform::SingleInstance<Game_Manager> instance;
    // Raised on every change of GameState with (new, old); once per race, into GameOver. One
    // event per runtime (`GameStateChanged.Of(runtime)`).
    static platform::PerRuntime<engine::Event<platform::GameState, platform::GameState>> GameStateChanged;

    // b_UseCountdown (inherited): races start through the countdown; replaced on the first
    // frame by the inventory's b_Countdown when an inventory is set.
    engine::Ref<Countdown> countdown;     // from this object at creation when unset
    engine::Ref<LapCounter> lapcounter;   // from "StartLine_lapCounter" at creation when unset
    std::vector<engine::Ref<platform::VehicleController>> list_Cars;  // slots; index = slot - 1
    engine::Ref<Cam_Follow> cam_P1, cam_P2;
    engine::Ref<engine::SceneObject> obj_LineSplitScreen_Part_01, obj_LineSplitScreen_Part_02;
    std::shared_ptr<const InventoryGlobalPrefs> inventoryItemList;
    std::shared_ptr<const InventoryCar> inventoryItemCar;
    engine::Ref<platform::MenuPageManager> canvas_MainMenu;
    engine::Ref<engine::EventSystem> eventSystem;
    engine::Ref<engine::EventSystem> inputModule;  // whose submit input name is reset at the end
    engine::Ref<engine::SceneObject> obj_RestartButton;         // selected on the arcade results
    engine::Ref<engine::SceneObject> obj_ValidateLetterButton;  // selected on the name entry
    engine::Ref<engine::SceneObject> Player1Position, Player1PositionPart2, Player2Position, Player2PositionPart2;
    engine::Ref<engine::SceneObject> Player1LapCounter, Player2LapCounter;  // objects with a text
    float TimeBetweenCongratulationAndResultBoard = 2.0f;  // seconds
    // The finish card's two lines, filled when the race is over (see FinishCard).
    engine::Ref<engine::Text> txt_FinishHeadline, txt_FinishDetail;
    engine::Ref<LeaderboardSystem> leaderboard;
    engine::Ref<engine::SceneObject> canvasMobileInputs;
    std::shared_ptr<const controls::DefaultInputsValues> defaultInputsValues;  // may be unset
    bool b_TuningZone = false;  // the scene's own cars are used and no race is set up

    platform::GameState GameState() const { return _gameState; }
    // Stores a different value and raises GameStateChanged(new, old); the same value does nothing.
    void SetGameState(platform::GameState value);

    // Called by the countdown on its last entry: releases the cars, starts the race clock.
    void RaceStart();
    // Called by the lap counter when the race is over for the human players.
    void RaceIsFinished();

    void CreateCarList();
    void InitGame();
    void DefaultInputsParameters();
    void InputsData();
    void InputsNoData();

    bool testMode() const { return inventoryItemList && inventoryItemList->testMode(); }
    // Whether a person drives this car: player 1, and player 2 in a two-player race.
    bool DrivenByPerson(const platform::VehicleController& car) const;
    // The race is over for the human players (RaceIsFinished has run).
    bool raceOver() const { return resultsStarted_; }
    // What ran at the race's end, in order: GameStateChanged's listeners note themselves here.
    void NoteEndListener(std::string what) { endListeners_.push_back(std::move(what)); }
    const std::vector<std::string>& endListeners() const { return endListeners_; }

protected:
    void OnCreate() override;
    void OnFirstFrame() override;

private:
    engine::Routine I_InitGame();
    engine::Routine WinProcessARcade();
    engine::Routine WinProcessTimeTrial();
    void RemovePlaceholderCars();
    platform::VehicleController* CreateCar(int slot, int choice);
    void PlaceOnSpawn(engine::SceneObject& car, const engine::SceneObject& spawn);
    void ArmCountdown();
    void SetUpCameras();
    void ShowPage(RacePage page);
    bool normalRace() const { return !testMode() && !b_TuningZone; }

    platform::GameState _gameState = platform::GameState::Prepare;
    bool resultsStarted_ = false;
    int players_ = 1;  // people racing, as stored when the race was set up
    std::vector<std::string> endListeners_;
};

// The finish card's lines: the place in an arcade race ("You won!", "2nd place", ...), or both
// players' places in a two-player race; "Finished!" in a time trial. The detail is player 1's time
// (one player) or the two places (two players).
struct FinishCard {
    std::string headline, detail;
};
// Place of a finished slot: one more than the finished cars that crossed the line before it.
int FinishPlace(const LapCounter& lap, int slot);
std::string PlaceText(int place);  // "You won!", "2nd place", "3rd place", "4th place"
FinishCard FinishCardFor(const LapCounter& lap, bool arcade, bool twoPlayers);

// A car is driven by the computer exactly when its computer driver is enabled.
bool IsComputerDriven(const platform::VehicleController& car);
// Enables or disables the car's computer driver (no driver: nothing to do).
void SetComputerDriven(platform::VehicleController& car, bool computer);

}  // namespace race
