/*
 * Builds a race from the stored menu choices, runs its start and its end, and words the finish
 * card. OnCreate claims the place of the single manager and finds its helpers; OnFirstFrame then
 * starts I_InitGame for a normal race, or takes the scene's own cars in test mode and the tuning
 * zone. Both paths fill list_Cars through CreateCarList, and the trigger zones, the cameras and
 * RaceStart work from that list, so player numbers have to be settled before it is built.
 * RaceIsFinished fills the card and hands over to one of two timed routines that page through the
 * result.
 */
#include "race/Game_Manager.h"

#include <sstream>
#include <vector>

#include "controls/DefaultInputsValues.h"
#include "engine/core/Runtime.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "platform/GameServices.h"
#include "platform/StoredKeys.h"
#include "platform/racingkit/InputBindings.h"
#include "platform/racingkit/MenuPageManager.h"
#include "platform/racingkit/ModeChooser.h"
#include "platform/racingkit/VehicleController.h"
#include "race/Cam_Follow.h"
#include "race/CarListReceiver.h"
#include "race/Countdown.h"
#include "race/GhostCar.h"
#include "race/LapCounter.h"
#include "race/LeaderboardSystem.h"
#include "race/RivalPaint.h"

namespace race {

platform::SingleInstance<Game_Manager> Game_Manager::instance;
platform::PerRuntime<engine::Event<platform::GameState, platform::GameState>> Game_Manager::GameStateChanged;

namespace {
constexpr int kSlots = 4;
constexpr float kSpawnLift = 0.15f;  // world units above the spawn point, so wheels settle onto the road

void SetLive(const engine::Ref<engine::SceneObject>& o, bool active) {
    if (o) o->SetLive(active);
}
}  // namespace

// A car without a ComputerDriver component counts as driven by a person. SetUpCameras relies on
// this answer, so such a car in slot 2 brings up the split screen.
bool IsComputerDriven(const platform::VehicleController& car) {
    auto* d = car.object()->GetComponent<platform::ComputerDriver>();
    return d && d->enabled();
}

void SetComputerDriven(platform::VehicleController& car, bool computer) {
    if (auto* d = car.object()->GetComponent<platform::ComputerDriver>()) d->SetEnabled(computer);
}

void Game_Manager::SetGameState(platform::GameState value) {
    if (value == _gameState) return;
    const platform::GameState old = _gameState;
    // Stored before the event goes out, so a listener that reads GameState() sees the new value,
    // and one that sets the same value again stops at the check above.
    _gameState = value;
    GameStateChanged.Of(runtime()).Raise(value, old);
}

void Game_Manager::OnCreate() {
    // This and the set-up page come ahead of the duplicate check, so a manager about to be
    // destroyed does both; everything after the check belongs to the registered manager alone.
    settings().SetInt(platform::keys::kOnTrack, 1);
    if (canvas_MainMenu && normalRace()) ShowPage(RacePage::SettingUp);
    if (!instance.Register(*this, platform::OnDuplicate::DestroyNewcomerAtFrameEnd)) return;
    // Defaults are written only while the marker key is absent, so bindings already stored survive
    // the loading of a race.
    if (!settings().HasKey(platform::kBindingsMarkerKey)) DefaultInputsParameters();
    if (!countdown)
        if (auto* c = object()->GetComponent<Countdown>()) countdown = c;
    if (!lapcounter)
        if (auto* line = runtime().Find("StartLine_lapCounter"))
            if (auto* lc = line->GetComponent<LapCounter>()) lapcounter = lc;
    if (testMode() && !inventoryItemList->inventoryItem.front().Canvas_TestMode.empty())
        if (auto* overlay = runtime().MakeCopy(inventoryItemList->inventoryItem.front().Canvas_TestMode))
            overlay->SetName("Canvas_TestMode");
}

void Game_Manager::DefaultInputsParameters() {
    if (defaultInputsValues) InputsData();
    else InputsNoData();
}

void Game_Manager::InputsData() { controls::WriteDefaultInputs(settings(), defaultInputsValues.get(), &log()); }

void Game_Manager::InputsNoData() { controls::WriteDefaultInputs(settings(), nullptr, &log()); }

void Game_Manager::OnFirstFrame() {
    // A duplicate lives until the end of its frame, so its first frame can still come; without
    // this test it would set up a second race.
    if (instance(runtime()) != this) return;
    if (lapcounter) {
        const std::string lap = "Lap 1/" + std::to_string(lapcounter->lapNumber);
        for (const auto* o : {&Player1LapCounter, &Player2LapCounter})
            if (*o)
                if (auto* t = (*o)->FindInTree<engine::Text>(true)) t->text = lap;
    }
    // Has to precede InitGame and the branch below, as both decide on the countdown by this flag.
    if (inventoryItemCar) b_UseCountdown = inventoryItemCar->b_Countdown;
    if (normalRace()) {
        InitGame();
        return;
    }
    // Test mode and the tuning zone create and remove no cars: those already in the scene are
    // listed by the player numbers they carry.
    CreateCarList();
    if (countdown && b_UseCountdown) {
        countdown->b_ActivateCountdown = true;
    } else {
        for (auto& car : list_Cars)
            if (car) car->b_CountdownActivate = false;
    }
    // In the tuning zone car 1 is free at once, even when the countdown was armed just above.
    if (b_TuningZone && !list_Cars.empty() && list_Cars[0]) {
        list_Cars[0]->b_InitInputWhenGameStart = false;
        list_Cars[0]->b_CountdownActivate = false;
    }
    // Free driving lines nobody up: the set-up page the scene starts with goes at once.
    if (b_TuningZone && canvas_MainMenu)
        for (auto& page : canvas_MainMenu->pages)
            if (page) page->SetLive(false);
    SetUpCameras();
}

void Game_Manager::InitGame() { StartRoutine(I_InitGame()); }

// There is no co_await in here, so once begun it runs to its end without giving up a frame, and
// nothing sees a half-built grid.
engine::Routine Game_Manager::I_InitGame() {
    const std::string mode = settings().GetString(platform::keys::kGameMode);
    const int players = settings().GetInt(platform::keys::kHowManyPlayers);
    // DrivenByPerson reads this copy. A time trial counts one person whatever is stored: a 2 left
    // over from an arcade race becomes 1.
    players_ = platform::ParseRaceMode(mode) == platform::RaceMode::Arcade ? players : 1;
    {
        std::ostringstream line;
        line << "Race set-up: mode \"" << mode << "\", players " << players << ", difficulty "
             << settings().GetInt(platform::keys::kDifficulty) << ", cars";
        for (int i = 0; i < kSlots; ++i)
            line << " " << settings().GetInt(platform::keys::CarChoice(i));
        log().Info(line.str());
    }
    // CreateCarList finds cars by tag, so a placeholder still present then would compete with a
    // created car for the same slot.
    RemovePlaceholderCars();

    if (platform::ParseRaceMode(mode) == platform::RaceMode::Arcade) {
        std::vector<engine::Color> peoplesPaint;  // the slots before a computer slot hold every person
        for (int n = 1; n <= kSlots; ++n) {
            int choice = settings().GetInt(platform::keys::CarChoice(n - 1));
            const bool person = n == 1 || (n == 2 && players == 2);
            // Only a computer's car may be swapped. With two players, slots 1 and 2 keep their
            // stored choices and add their paints, then slots 3 and 4 are each chosen against
            // those two paints. A computer's paint is not added, so slot 4 is not compared with
            // slot 3.
            if (!person && inventoryItemCar && n <= static_cast<int>(inventoryItemCar->inventoryItem.size()))
                choice = DistinctCarChoice(inventoryItemCar->inventoryItem[static_cast<std::size_t>(n - 1)].Paints, choice,
                                           peoplesPaint);
            platform::VehicleController* car = CreateCar(n, choice);
            if (!car) continue;
            if (person) peoplesPaint.push_back(car->paint);
            engine::SceneObject* spawn = runtime().Find("Start_Position_0" + std::to_string(n));
            if (!spawn) continue;  // stays where it was made, with its template's player number
            // Replaces the number the template carried; CreateCarList files the car under this
            // one.
            car->playerNumber = n;
            if (n == 1) {
                SetComputerDriven(*car, false);
            } else if (n == 2) {
                if (players == 2) {
                    SetComputerDriven(*car, false);
                    SetLive(Player2Position, true);
                    SetLive(Player2PositionPart2, true);
                    SetLive(Player2LapCounter, true);
                } else if (players == 1) {
                    SetComputerDriven(*car, true);
                    SetLive(Player2Position, false);
                    SetLive(Player2PositionPart2, false);
                    SetLive(Player2LapCounter, false);
                }
            } else {
                SetComputerDriven(*car, true);
            }
            PlaceOnSpawn(*car->object(), *spawn);
        }
    } else if (platform::ParseRaceMode(mode) == platform::RaceMode::TimeTrial) {
        const int choice = settings().GetInt(platform::keys::CarChoice(0));
        // A time trial has the single car of slot 1, started from the fourth grid place. The car
        // list then holds this car and three empty entries.
        if (platform::VehicleController* car = CreateCar(1, choice)) {
            car->playerNumber = 1;
            SetComputerDriven(*car, false);
            if (engine::SceneObject* spawn = runtime().Find("Start_Position_04")) PlaceOnSpawn(*car->object(), *spawn);
            // Attached after CreateCar has cleaned the object's name, because the ghost stores
            // that name with the run. The ghost takes its clock from the lap counter, so without
            // one there is no ghost.
            if (lapcounter) GhostCar::Attach(runtime(), *car, *lapcounter);
        }
        SetLive(Player1Position, false);
        SetLive(Player1PositionPart2, false);
        SetLive(Player2Position, false);
        SetLive(Player2PositionPart2, false);
        SetLive(Player2LapCounter, false);
    }

    CreateCarList();
    if (lapcounter) lapcounter->InitCar();
    ArmCountdown();
    // Needs the list filled and the drivers set: an enabled driver in slot 2 is what keeps the
    // screen whole.
    SetUpCameras();
    if (canvas_MainMenu && normalRace()) ShowPage(RacePage::Racing);
    co_return;
}

bool Game_Manager::DrivenByPerson(const platform::VehicleController& car) const {
    return car.playerNumber == 1 || (car.playerNumber == 2 && players_ == 2);
}

void Game_Manager::RemovePlaceholderCars() {
    for (engine::SceneObject* o : runtime().FindAllTagged("Car")) {
        if (!o->GetComponent<platform::VehicleController>()) continue;
        // Deactivated first, so the tag searches below no longer see it.
        o->SetLive(false);
        runtime().Destroy(o);
    }
}

platform::VehicleController* Game_Manager::CreateCar(int slot, int choice) {
    // Slots count from 1 and the template list from 0, so slot 4 needs at least four entries.
    if (!inventoryItemCar || static_cast<int>(inventoryItemCar->inventoryItem.size()) < slot) {
        log().Warning("Game_Manager: no car templates for slot " + std::to_string(slot));
        return nullptr;
    }
    const auto& cars = inventoryItemCar->inventoryItem[static_cast<std::size_t>(slot - 1)].Cars;
    if (cars.empty()) {
        log().Warning("Game_Manager: no car templates for slot " + std::to_string(slot));
        return nullptr;
    }
    // The choice is checked against this slot's own list: with five cars 0 to 4 are valid, while 5
    // or -1 falls back to car 0.
    if (choice < 0 || choice >= static_cast<int>(cars.size())) {
        log().Warning("Game_Manager: stored car choice " + std::to_string(choice) + " of slot " +
                      std::to_string(slot) + " is not a car; the first car is used");
        choice = 0;
    }
    engine::SceneObject* car = runtime().MakeCopy(cars[static_cast<std::size_t>(choice)]);
    if (!car) return nullptr;
    std::string name = car->name();
    // Seven is the length of "(Clone)". The cleaned name matters beyond display, as GhostCar
    // stores it with a run.
    if (const auto at = name.find("(Clone)"); at != std::string::npos) name.erase(at, 7);
    car->SetName(name);
    auto* vc = car->GetComponent<platform::VehicleController>();
    if (!vc) log().Warning("Game_Manager: car template \"" + name + "\" has no vehicle controller");
    return vc;
}

void Game_Manager::PlaceOnSpawn(engine::SceneObject& car, const engine::SceneObject& spawn) {
    const engine::Transform* s = spawn.transform();
    car.transform()->SetPosition(s->position() + engine::vec3(0.0f, kSpawnLift, 0.0f));
    car.transform()->SetAngles(s->angles());
}

void Game_Manager::CreateCarList() {
    // Each slot gets an entry even when no car turns up for it, which keeps index = slot - 1 true;
    // readers must test an entry before using it.
    for (int i = 0; i < kSlots; ++i) list_Cars.emplace_back();
    for (engine::SceneObject* o : runtime().FindAllTagged("Car")) {
        auto* vc = o->GetComponent<platform::VehicleController>();
        if (!vc) continue;
        // Done before the number check, so a car that ends up without a slot has the mobile
        // offsets too.
        if (inventoryItemCar && inventoryItemCar->b_mobile) {
            vc->offsetSpeedForMobile = inventoryItemCar->mobileMaxSpeedOffset;
            vc->offsetRotationForMobile = inventoryItemCar->mobileWheelStearingOffsetReactivity;
        }
        const int n = vc->playerNumber;
        // A number outside 1 to 4 would index past the slots. When two cars carry the same number,
        // the one found later takes the slot.
        if (n < 1 || n > kSlots) continue;
        list_Cars[static_cast<std::size_t>(n - 1)] = vc;
    }
    // Comes last because the trigger zones are handed the finished list.
    for (engine::SceneObject* o : runtime().FindAllTagged("TriggerAI"))
        if (auto* t = o->GetComponent<CarListReceiver>()) t->InitTriggersAI(list_Cars);
}

void Game_Manager::ArmCountdown() {
    if (countdown && b_UseCountdown) countdown->b_ActivateCountdown = true;
}

void Game_Manager::SetUpCameras() {
    // Gives null both for a slot beyond the list and for an empty one, so a single test covers the
    // two cases.
    auto slot = [this](int i) -> platform::VehicleController* {
        return i < static_cast<int>(list_Cars.size()) ? list_Cars[static_cast<std::size_t>(i)].get() : nullptr;
    };
    platform::VehicleController* car2 = slot(1);
    // A person in slot 2 means a split screen: camera 2 is switched on and follows that car, and
    // camera 1 learns of it through its second argument. With a computer or no car there, camera 1
    // gets false and the dividing lines are hidden.
    const bool secondPerson = car2 && !IsComputerDriven(*car2);
    if (secondPerson && cam_P2) {
        cam_P2->object()->SetLive(true);
        cam_P2->InitCamera(car2, false);
    }
    if (platform::VehicleController* car1 = slot(0); car1 && cam_P1) {
        cam_P1->InitCamera(car1, secondPerson);
        SetLive(obj_LineSplitScreen_Part_01, secondPerson);
        SetLive(obj_LineSplitScreen_Part_02, secondPerson);
    }
}

void Game_Manager::RaceStart() {
    for (auto& car : list_Cars)
        if (car) car->b_CountdownActivate = false;
    // Started in the same call that frees the cars, so driving and clock begin together; GhostCar
    // also waits for this flag before it records.
    if (lapcounter) lapcounter->startTimer = true;
}

void Game_Manager::RaceIsFinished() {
    if (resultsStarted_) return;  // the race ends once; later finishes only fill their own times
    // raceOver() reports this flag, so it is already true when the listeners of GameStateChanged
    // run.
    resultsStarted_ = true;
    if (inputModule) inputModule->submitButtonName = "Submit";
    SetLive(canvasMobileInputs, false);
    const bool arcade = platform::StoredRaceMode(settings()) == platform::RaceMode::Arcade;
    if (lapcounter) {
        // Worded before the routines below show the congratulation page, so the page opens with
        // its text in place.
        const FinishCard card = FinishCardFor(*lapcounter, arcade, !lapcounter->player2IsManageByCPU);
        if (txt_FinishHeadline) txt_FinishHeadline->text = card.headline;
        if (txt_FinishDetail) txt_FinishDetail->text = card.detail;
    }
    // The players' progress towards the achievements: a race finished, and won in first place.
    auto& services = platform::GameServices::Of(runtime());
    services.ReportProgress(platform::keys::kRacesFinished);
    // Judged for slot 0 only: when player 2 wins a two-player race, a finished race is reported
    // but not a won one.
    if (arcade && lapcounter && FinishPlace(*lapcounter, 0) == 1) services.ReportProgress(platform::keys::kRacesWon);
    if (arcade) StartRoutine(WinProcessARcade());
    else StartRoutine(WinProcessTimeTrial());
}

engine::Routine Game_Manager::WinProcessARcade() {
    ShowPage(RacePage::Congratulation);
    co_await engine::Seconds(TimeBetweenCongratulationAndResultBoard);
    ShowPage(RacePage::Results);
    if (eventSystem) eventSystem->SetSelected(obj_RestartButton.get());
    // The state begins as Prepare, in which case this does nothing. If it was changed elsewhere,
    // this step makes sure that GameOver is raised as a change, with Prepare as the old value.
    SetGameState(platform::GameState::Prepare);
    SetGameState(platform::GameState::GameOver);
}

engine::Routine Game_Manager::WinProcessTimeTrial() {
    ShowPage(RacePage::Congratulation);
    co_await engine::Seconds(TimeBetweenCongratulationAndResultBoard);
    ShowPage(RacePage::NameEntry);
    SetGameState(platform::GameState::Prepare);
    SetGameState(platform::GameState::GameOver);
    // Only the time trial feeds the leaderboard; by now the name-entry page has been requested and
    // GameOver raised.
    if (leaderboard) leaderboard->InitPlayerScore();
    if (eventSystem) eventSystem->SetSelected(obj_ValidateLetterButton.get());
}

void Game_Manager::ShowPage(RacePage page) {
    if (canvas_MainMenu) canvas_MainMenu->GoToPage(static_cast<int>(page));
}

int FinishPlace(const LapCounter& lap, int slot) {
    const auto i = static_cast<std::size_t>(slot);
    // Catches a negative slot too, since the cast turns it into a huge number. The result 0 means
    // no place, as real places begin at 1.
    if (i >= lap.raceFinished.size() || i >= lap.carTime.size()) return 0;
    int place = 1;
    // With times 62.0, 60.5 and 61.0 and a fourth car still driving, slot 0 has two cars ahead and
    // gets place 3. The unfinished car is skipped whatever its time holds, and equal times share a
    // place.
    for (std::size_t j = 0; j < lap.raceFinished.size() && j < lap.carTime.size(); ++j)
        if (j != i && lap.raceFinished[j] && lap.carTime[j] < lap.carTime[i]) ++place;
    return place;
}

namespace {
std::string Ordinal(int n) {
    const char* suffix = n == 1 ? "st" : n == 2 ? "nd" : n == 3 ? "rd" : "th";
    return std::to_string(n) + suffix;
}
}  // namespace

std::string PlaceText(int place) { return place == 1 ? "You won!" : Ordinal(place) + " place"; }

FinishCard FinishCardFor(const LapCounter& lap, bool arcade, bool twoPlayers) {
    const int p1 = FinishPlace(lap, 0);
    const float t1 = lap.carTime.empty() ? 0.0f : lap.carTime[0];
    if (!arcade) return {"Finished!", "Time " + RaceTimeText(t1)};
    if (!twoPlayers) return {PlaceText(p1), "Time " + RaceTimeText(t1)};
    const int p2 = FinishPlace(lap, 1);
    // Player 1 is tested first, so equal times, which give both players place 1, read as a win for
    // player 1. With places 3 and 2 the headline is "Finished!" and the detail "P1 3rd   P2 2nd".
    const std::string headline = p1 == 1 ? "Player 1 wins!" : p2 == 1 ? "Player 2 wins!" : "Finished!";
    return {headline, "P1 " + Ordinal(p1) + "   P2 " + Ordinal(p2)};
}

}  // namespace race
