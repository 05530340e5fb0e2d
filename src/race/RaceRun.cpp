/*
 * Applies the run's lap setting to each new race, watches for its end and puts a "race" section in
 * the runtime's report. Take copies the race's state into a snapshot and Write turns that snapshot
 * into JSON; keeping them apart lets the section be written after the race manager has gone.
 * Snapshots are taken periodically and written on demand, while the end of a race or of the
 * allowed time takes and writes one at once.
 */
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
    // Each manager is configured once. A new manager means a new race, which also clears ended_ so
    // that its end can be noticed.
    if (!gm || configured_.get() == gm) return;
    configured_ = gm;
    ended_ = false;
    // A lap setting of 0 or less keeps the lap counter's own number.
    if (gm->lapcounter && settings_.laps > 0) gm->lapcounter->lapNumber = settings_.laps;
}

bool RaceRun::allFinished() const {
    Game_Manager* gm = Game_Manager::instance(runtime_);
    if (!gm || !gm->lapcounter) return false;
    const LapCounter& lc = *gm->lapcounter;
    int cars = 0;
    for (std::size_t i = 0; i < lc.carController.size(); ++i) {
        // Empty slots do not count, so they cannot keep the race from being finished.
        if (!lc.carController[i]) continue;
        ++cars;
        if (i >= lc.raceFinished.size() || !lc.raceFinished[i]) return false;
    }
    // Without a single car the answer is no; otherwise an empty list would end the run at once.
    return cars > 0;
}

void RaceRun::WriteReport() {
    if (!Take()) return;  // the last race's section stays once the menus are back
    Write();
    pending_ = false;
}

void RaceRun::OnReport() {
    // Nothing is pending if no snapshot was taken since the last write, so the section already in
    // the report stands.
    if (!pending_) return;
    Write();
    pending_ = false;
}

bool RaceRun::Take() {
    Game_Manager* gm = Game_Manager::instance(runtime_);
    // Returns before touching the snapshot, so the last race's values survive a moment without a
    // manager.
    if (!gm) return false;
    Snapshot& s = snapshot_;
    s.track = runtime_.scenes().activeName();
    s.mode = runtime_.settings().GetString(platform::keys::kGameMode);
    s.players = runtime_.settings().GetInt(platform::keys::kHowManyPlayers);
    s.difficulty = runtime_.settings().GetInt(platform::keys::kDifficulty);
    s.scored = runtime_.settings().HasKey(platform::keys::kCurrentScore);
    s.score = s.scored ? runtime_.settings().GetInt(platform::keys::kCurrentScore) : 0;
    const LapCounter* lc = gm->lapcounter.get();
    s.laps = lc ? lc->lapNumber : settings_.laps;
    s.state = platform::GameStateName(gm->GameState());
    s.clock = lc ? lc->Timer : 0.0f;
    s.finished = gm->raceOver();
    const auto* touch = runtime_.FindComponent<controls::TouchDriving>();
    s.touch = touch && touch->everShown();
    s.endListeners = gm->endListeners();
    const auto* ghost = runtime_.FindComponent<GhostCar>();
    s.ghost = ghost && ghost->shown();
    if (s.ghost) {
        // Seconds become whole milliseconds, rounded to the nearest: 83.25 becomes 83250. The
        // ghost times are set only under their flags, and Write checks the same flags before
        // reading them.
        s.ghostMs = std::lround(static_cast<double>(ghost->keptSeconds()) * 1000.0);
        s.ghostFinished = ghost->finishedAt() >= 0.0f;
        if (s.ghostFinished) s.ghostFinishedMs = std::lround(static_cast<double>(ghost->finishedAt()) * 1000.0);
    }
    std::size_t n = 0;
    for (std::size_t i = 0; i < gm->list_Cars.size(); ++i) {
        platform::VehicleController* vc = gm->list_Cars[i].get();
        if (!vc) continue;
        // Existing entries are overwritten and the list grows only when needed, so repeated
        // snapshots reuse their storage. Each field must therefore be set again on each pass or be
        // guarded by a flag, as timeMs is by timed.
        if (n == s.cars.size()) s.cars.emplace_back();
        Snapshot::Car& car = s.cars[n++];
        // Slots count from 1 and keep their gaps: cars at indexes 0 and 2 are reported as slots 1
        // and 3.
        car.slot = i + 1;
        car.name = vc->object()->name();
        car.computer = IsComputerDriven(*vc);
        car.finished = lc && i < lc->raceFinished.size() && lc->raceFinished[i];
        car.timed = car.finished && i < lc->carTime.size();
        if (car.timed) car.timeMs = std::lround(static_cast<double>(lc->carTime[i]) * 1000.0);
        // 0 stands for a position that is not known.
        car.position = lc && i < lc->carPosition.size() ? lc->carPosition[i] : 0;
        car.respawns = vc->respawnCount();
        const CarAI* ai = vc->object()->GetComponent<CarAI>();
        car.backups = ai ? ai->backups() : 0;
    }
    // Drops entries left over from an earlier snapshot that held more cars.
    s.cars.resize(n);
    return true;
}

void RaceRun::Write() {
    const Snapshot& s = snapshot_;
    nlohmann::json race;
    race["track"] = s.track;
    race["mode"] = s.mode;
    race["players"] = s.players;
    race["difficulty"] = s.difficulty;
    // Null tells a score that was never stored from a real score of 0.
    race["current_score"] = s.scored ? nlohmann::json(s.score) : nlohmann::json(nullptr);
    race["laps"] = s.laps;
    race["state"] = s.state;
    race["clock_seconds"] = s.clock;
    race["finished"] = s.finished;
    race["touch_buttons"] = s.touch;
    race["end_listeners"] = s.endListeners;
    race["ghost"] = s.ghost;
    if (s.ghost) {
        race["ghost_time_ms"] = s.ghostMs;
        race["ghost_finished_ms"] = s.ghostFinished ? nlohmann::json(s.ghostFinishedMs) : nlohmann::json(nullptr);
    }
    nlohmann::json cars = nlohmann::json::array();
    for (const Snapshot::Car& c : s.cars) {
        nlohmann::json car;
        car["slot"] = c.slot;
        car["name"] = c.name;
        car["driver"] = c.computer ? "computer" : "person";
        car["finished"] = c.finished;
        car["time_ms"] = c.timed ? nlohmann::json(c.timeMs) : nlohmann::json(nullptr);
        car["position"] = c.position;
        car["respawns"] = c.respawns;
        car["backups"] = c.backups;
        cars.push_back(std::move(car));
    }
    race["cars"] = std::move(cars);
    // Replaces the whole section, so nothing from an earlier write is left in it.
    runtime_.report()["race"] = std::move(race);
}

void RaceRun::OnEndOfFrame() {
    ++frames_;
    // Only the snapshot is taken here; building the JSON waits for OnReport, which keeps the
    // periodic work small.
    if (frames_ % kReportEveryFrames == 0 && Take()) pending_ = true;
    if (ended_) return;
    Game_Manager* gm = Game_Manager::instance(runtime_);
    // The manager's state and the cars are both checked, so the run goes on while a car is still
    // driving after the race has been declared over.
    if (settings_.endWhenDone && gm && gm->raceOver() && gm->GameState() == platform::GameState::GameOver &&
        allFinished()) {
        // Stops this block from running again in later frames; OnBeginFrame clears it for a new
        // manager.
        ended_ = true;
        WriteReport();
        runtime_.log().Info("Race over: every car has finished");
        runtime_.Quit();
        return;
    }
    // The application stops a headless run at its time limit; say why the race did not end.
    const double next = runtime_.time().time + runtime_.time().frameSeconds;
    // Looks one frame ahead, so the report and the warning come out before the time limit is
    // reached. With a limit of 600 and frames of 0.02 seconds, it acts once the clock is at about
    // 599.98.
    if (settings_.endWhenDone && !warnedTime_ && next >= settings_.maxSimulatedSeconds) {
        warnedTime_ = true;
        WriteReport();
        int finished = 0, cars = 0;
        if (gm && gm->lapcounter)
            for (std::size_t i = 0; i < gm->lapcounter->carController.size(); ++i)
                if (gm->lapcounter->carController[i]) {
                    ++cars;
                    // The bounds check adds 0 for a car that has no entry in raceFinished, so it
                    // counts as not finished.
                    finished += i < gm->lapcounter->raceFinished.size() && gm->lapcounter->raceFinished[i];
                }
        runtime_.log().Warning("Race not over after ten minutes of simulated time: " + std::to_string(finished) + " of " +
                               std::to_string(cars) + " cars finished");
    }
}

}  // namespace race
