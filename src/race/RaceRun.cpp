#include "race/RaceRun.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "controls/TouchDriving.h"
#include "platform/StoredKeys.h"
#include "platform/racingkit/VehicleController.h"
#include "race/CarAI.h"
#include "race/Game_Manager.h"
#include "race/GhostCar.h"
#include "race/LapCounter.h"

namespace race {

namespace {
constexpr int kReportEveryFrames = 15;
}

void RaceRun::OnBeginFrame() {
    Game_Manager* gm = Game_Manager::instance(runtime_);
    if (!gm || configured_.get() == gm) return;
    configured_ = gm;
    ended_ = false;
    if (gm->lapcounter && settings_.laps > 0) gm->lapcounter->lapNumber = settings_.laps;
}

bool RaceRun::allFinished() const {
    Game_Manager* gm = Game_Manager::instance(runtime_);
    if (!gm || !gm->lapcounter) return false;
    const LapCounter& lc = *gm->lapcounter;
    int cars = 0;
    for (std::size_t i = 0; i < lc.carController.size(); ++i) {
        if (!lc.carController[i]) continue;
        ++cars;
        if (i >= lc.raceFinished.size() || !lc.raceFinished[i]) return false;
    }
    return cars > 0;
}

void RaceRun::WriteReport() {
    Game_Manager* gm = Game_Manager::instance(runtime_);
    if (!gm) return;  // the last race's section stays once the menus are back
    nlohmann::json race;
    race["track"] = runtime_.scenes().activeName();
    race["mode"] = runtime_.settings().GetString(platform::keys::kGameMode);
    race["players"] = runtime_.settings().GetInt(platform::keys::kHowManyPlayers);
    race["difficulty"] = runtime_.settings().GetInt(platform::keys::kDifficulty);
    race["current_score"] = runtime_.settings().HasKey(platform::keys::kCurrentScore)
                                ? nlohmann::json(runtime_.settings().GetInt(platform::keys::kCurrentScore))
                                : nlohmann::json(nullptr);
    const LapCounter* lc = gm->lapcounter.get();
    race["laps"] = lc ? lc->lapNumber : settings_.laps;
    race["state"] = platform::GameStateName(gm->GameState());
    race["clock_seconds"] = lc ? lc->Timer : 0.0f;
    race["finished"] = gm->raceOver();
    const auto* touch = runtime_.FindComponent<controls::TouchDriving>();
    race["touch_buttons"] = touch && touch->everShown();
    race["end_listeners"] = gm->endListeners();
    const auto* ghost = runtime_.FindComponent<GhostCar>();
    race["ghost"] = ghost && ghost->shown();
    if (ghost && ghost->shown()) {
        race["ghost_time_ms"] = std::lround(static_cast<double>(ghost->keptSeconds()) * 1000.0);
        race["ghost_finished_ms"] = ghost->finishedAt() >= 0.0f
                                        ? nlohmann::json(std::lround(static_cast<double>(ghost->finishedAt()) * 1000.0))
                                        : nlohmann::json(nullptr);
    }
    nlohmann::json cars = nlohmann::json::array();
    for (std::size_t i = 0; i < gm->list_Cars.size(); ++i) {
        platform::VehicleController* vc = gm->list_Cars[i].get();
        if (!vc) continue;
        const bool finished = lc && i < lc->raceFinished.size() && lc->raceFinished[i];
        nlohmann::json car;
        car["slot"] = i + 1;
        car["name"] = vc->object()->name();
        car["driver"] = IsComputerDriven(*vc) ? "computer" : "person";
        car["finished"] = finished;
        car["time_ms"] = finished && i < lc->carTime.size()
                             ? nlohmann::json(std::lround(static_cast<double>(lc->carTime[i]) * 1000.0))
                             : nlohmann::json(nullptr);
        car["position"] = lc && i < lc->carPosition.size() ? lc->carPosition[i] : 0;
        car["respawns"] = vc->respawnCount();
        const CarAI* ai = vc->object()->GetComponent<CarAI>();
        car["backups"] = ai ? ai->backups() : 0;
        cars.push_back(std::move(car));
    }
    race["cars"] = std::move(cars);
    runtime_.report()["race"] = std::move(race);
}

void RaceRun::OnEndOfFrame() {
    ++frames_;
    if (frames_ % kReportEveryFrames == 0) WriteReport();
    if (ended_) return;
    Game_Manager* gm = Game_Manager::instance(runtime_);
    if (settings_.endWhenDone && gm && gm->raceOver() && gm->GameState() == platform::GameState::GameOver &&
        allFinished()) {
        ended_ = true;
        WriteReport();
        runtime_.log().Info("Race over: every car has finished");
        runtime_.Quit();
        return;
    }
    // The application stops a headless run at its time limit; say why the race did not end.
    const double next = runtime_.time().time + runtime_.time().frameSeconds;
    if (settings_.endWhenDone && !warnedTime_ && next >= settings_.maxSimulatedSeconds) {
        warnedTime_ = true;
        WriteReport();
        int finished = 0, cars = 0;
        if (gm && gm->lapcounter)
            for (std::size_t i = 0; i < gm->lapcounter->carController.size(); ++i)
                if (gm->lapcounter->carController[i]) {
                    ++cars;
                    finished += i < gm->lapcounter->raceFinished.size() && gm->lapcounter->raceFinished[i];
                }
        runtime_.log().Warning("Race not over after ten minutes of simulated time: " + std::to_string(finished) + " of " +
                               std::to_string(cars) + " cars finished");
    }
}

}  // namespace race
