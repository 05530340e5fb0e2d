/*
 * Runs the race clock, ranks the cars and decides when the race is over. Each frame copies lap and
 * progress from the path followers into per-slot lists, ranks the slots from those copies and then
 * advances the clock. Separately, a car entering the trigger either refreshes a lap text or is
 * marked as finished, which freezes its time and position. InitCar has to fill the slots first,
 * since the frame update does nothing until initDone is set.
 */
#include "race/LapCounter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Runtime.h"
#include "engine/ui/Text.h"
#include "platform/StoredKeys.h"
#include "platform/racingkit/PathFollower.h"
#include "platform/racingkit/TrackCircuit.h"
#include "platform/racingkit/VehicleController.h"
#include "race/Game_Manager.h"
#include "race/InventoryCar.h"

namespace race {

namespace {
constexpr int kSlots = 4;

// A driver component that is present but disabled counts as a person at the wheel.
bool ComputerDriven(const engine::SceneObject& car) {
    auto* d = car.GetComponent<platform::ComputerDriver>();
    return d && d->enabled();
}
}  // namespace

// Splits the time into floored minutes, seconds and milliseconds: 65.25 s gives 1, 5 and 250,
// written as "1:05:250". The longest text on the quick path, "MM:SS:mmm", has nine characters and
// so fits the 12-byte buffer, which needs no terminator because the length is passed along.
std::string RaceTimeText(float seconds) {
    const double t = seconds;
    const long m = static_cast<long>(std::floor(t / 60.0));
    const int s = static_cast<int>(std::floor(std::fmod(t, 60.0)));
    const int ms = static_cast<int>(std::floor(std::fmod(t * 1000.0, 1000.0)));
    // The clock is shown every frame: the usual times are written digit by digit, the rest
    // (negative, or past 99 minutes) by the formatter, to the same text.
    if (m >= 0 && m < 100 && s >= 0 && ms >= 0) {
        char out[12];
        int n = 0;
        auto digits = [&](long v, int width) {
            for (int i = width - 1; i >= 0; --i, v /= 10) out[n + i] = static_cast<char>('0' + v % 10);
            n += width;
        };
        if (m > 0) {
            digits(m, m < 10 ? 1 : 2);
            out[n++] = ':';
        }
        digits(s, 2);
        out[n++] = ':';
        digits(ms, 3);
        return std::string(out, static_cast<std::size_t>(n));
    }
    char buf[48];
    if (m == 0) std::snprintf(buf, sizeof buf, "%02d:%03d", s, ms);
    else if (m < 10) std::snprintf(buf, sizeof buf, "%ld:%02d:%03d", m, s, ms);
    else std::snprintf(buf, sizeof buf, "%02ld:%02d:%03d", m, s, ms);
    return buf;
}

// The lists start at the same length, but they are public and can be resized separately, so the
// methods below mostly check each list's own size before indexing it.
LapCounter::LapCounter()
    : car(kSlots), carController(kSlots), carProgressDistance(kSlots, 0.0f), carLap(kSlots, 0),
      carTime(kSlots, 0.0f), raceFinished(kSlots, false), carPosition(kSlots, 0) {}

void LapCounter::OnFirstFrame() {
    if (inventoryItemCar) b_ActivateLapCounter = inventoryItemCar->b_LapCounter;
    if (auto* path = runtime().Find("Track_Path")) Track = path->GetComponent<platform::TrackCircuit>();
    if (auto* gm = runtime().Find("Game_Manager"))
        if (auto* m = gm->GetComponent<Game_Manager>()) gameManager = m;
    // In test mode the cars are already in the scene and can be collected here. Otherwise InitCar
    // must be called from outside before ranking and clock start working.
    if (gameManager && gameManager->inventoryItemList && gameManager->inventoryItemList->testMode()) InitCar();
    ShowLap(0, Txt_P1_Lap);
    ShowLap(1, Txt_P2_Lap);
}

void LapCounter::ShowLap(int slot, const engine::Ref<engine::Text>& text) {
    if (slot >= static_cast<int>(car.size())) return;
    platform::PathFollower* f = car[static_cast<std::size_t>(slot)].get();
    if (f && text) text->text = "Lap " + std::to_string(f->iLapCounter) + "/" + std::to_string(lapNumber);
}

// Player number n goes to index n - 1, and of two cars with the same number the later one found
// takes the slot. player2IsManageByCPU is only cleared here, not set again, so a second call
// cannot turn a two-player race back into a one-player race.
void LapCounter::InitCar() {
    for (engine::SceneObject* o : runtime().FindAllTagged("Car")) {
        auto* vc = o->GetComponent<platform::VehicleController>();
        if (!vc) continue;
        const int n = vc->playerNumber;
        if (n < 1 || n > static_cast<int>(car.size()) || n > static_cast<int>(carController.size())) {
            log().Warning("LapCounter: car \"" + o->name() + "\" has player number " + std::to_string(n) +
                          ", outside the slots; it is not counted");
            continue;
        }
        car[static_cast<std::size_t>(n - 1)] = o->GetComponent<platform::PathFollower>();
        carController[static_cast<std::size_t>(n - 1)] = vc;
        if (n == 2 && !ComputerDriven(*o)) player2IsManageByCPU = false;
    }
    initDone = true;
}

// The copies are refreshed before Rank because it reads them, not the followers. The clock moves
// after Rank, so on its first running frame Rank still sees 0 and shows the grid order.
void LapCounter::OnFrame() {
    if (b_Pause || !initDone) return;
    for (std::size_t i = 0; i < car.size(); ++i)
        if (platform::PathFollower* f = car[i].get()) {
            if (i < carLap.size()) carLap[i] = f->iLapCounter;
            if (i < carProgressDistance.size()) carProgressDistance[i] = f->progressDistance;
        }
    // Asked again each frame until the track reports a length other than zero; until then laps add
    // nothing to a car's total.
    if (Track && trackLengthReference == 0.0f) trackLengthReference = Track->lapLength();
    Rank();
    if (startTimer) {
        Timer += time().frameSeconds;
        if (Txt_Timer) Txt_Timer->text = RaceTimeText(Timer);
    }
}

void LapCounter::Rank() {
    // Counts up to RefreshPosTime. The equality test below relies on the step stopping exactly at
    // its target instead of passing it.
    RefreshPositionTimer = engine::maths::MoveTowards(RefreshPositionTimer, RefreshPosTime, time().frameSeconds);
    const bool refresh = RefreshPositionTimer == RefreshPosTime;

    records_.clear();
    for (std::size_t i = 0; i < car.size(); ++i) {
        const double lap = i < carLap.size() ? carLap[i] : 0;
        const double progress = i < carProgressDistance.size() ? carProgressDistance[i] : 0.0;
        // With a lap of 500 units, a car on lap count 2 with progress 120.5 gets (500 × 2 + 120.5)
        // × 1000 = 1120500.
        const double total = std::round((static_cast<double>(trackLengthReference) * lap + progress) * 1000.0);
        records_.push_back({car[i], static_cast<int>(total), static_cast<int>(i)});
    }
    // Ascending (stable: a few cars, sorted in place every frame), then reversed: the highest
    // total ranks first.
    for (std::size_t i = 1; i < records_.size(); ++i)
        for (std::size_t j = i; j > 0 && records_[j].CompareTo(&records_[j - 1]) < 0; --j)
            std::swap(records_[j], records_[j - 1]);
    // This also reverses ties, so equal totals rank the higher slot first: with four cars level,
    // slot 3 is first and slot 0 fourth.
    std::reverse(records_.begin(), records_.end());

    // The figure after the slash is the number of slots, whether or not each one holds a car.
    const std::string count = std::to_string(car.size());
    auto finished = [this](int slot) {
        return slot < static_cast<int>(raceFinished.size()) && raceFinished[static_cast<std::size_t>(slot)];
    };
    auto setPosition = [this](int slot, int r) {
        if (slot < static_cast<int>(carPosition.size())) carPosition[static_cast<std::size_t>(slot)] = r;
    };
    // Cars still racing rank behind every car that has finished: a finished car that stopped
    // past the line must not be overtaken by one whose lap rose before it reached the line,
    // which would give two cars the same place.
    int r = 0;
    // With two cars finished, r starts at 2 and the best car still racing becomes third.
    for (const progressionCompare& rec : records_)
        if (rec.car && finished(rec.slot)) ++r;
    for (const progressionCompare& rec : records_) {
        if (rec.car && finished(rec.slot)) continue;
        ++r;
        const int slot = rec.slot;
        // Slots 2 and 3 have no position text, so their place is simply stored every frame.
        if (slot > 1) {
            if (!finished(slot)) setPosition(slot, r);
            continue;
        }
        // Players 1 and 2: before the start the grid order is shown (player 1 fourth, player 2 third).
        const engine::Ref<engine::Text>& txt = slot == 0 ? Txt_P1 : Txt_P2;
        if (finished(slot) || !txt) continue;
        if (Timer == 0.0f) {
            txt->text = (slot == 0 ? "4/" : "3/") + count;
        } else {
            // The stored place follows every frame, while the text changes only once per refresh
            // period.
            setPosition(slot, r);
            if (refresh) txt->text = std::to_string(r) + "/" + count;
        }
    }
    if (refresh) RefreshPositionTimer = 0.0f;
}

// Decides by the follower's own lap count as it stands at the crossing. With lapNumber 3, a count
// up to 3 only updates the lap text, and a count of 4 means the car has finished. Slots are
// matched by object name, so car names must be unique within a race.
void LapCounter::OnTriggerEntry(const engine::Contact3D& other) {
    if (!other.other) return;
    platform::PathFollower* follower = other.other->FindUpTree<platform::PathFollower>();
    if (!follower) return;
    engine::SceneObject* entering = follower->object();
    if (!entering->HasTag("Car") || !b_ActivateLapCounter) return;

    if (follower->iLapCounter < lapNumber + 1) {
        for (int slot = 0; slot < 2; ++slot) {
            platform::PathFollower* f = slot < static_cast<int>(car.size()) ? car[static_cast<std::size_t>(slot)].get() : nullptr;
            if (f && f->object()->name() == entering->name()) ShowLap(slot, slot == 0 ? Txt_P1_Lap : Txt_P2_Lap);
        }
        return;
    }
    // The raceFinished test lets only the first finishing crossing through, so driving over the
    // line again leaves the stored time alone.
    for (std::size_t i = 0; i < car.size() && i < raceFinished.size(); ++i) {
        platform::PathFollower* f = car[i].get();
        if (f && f->object()->name() == entering->name() && !raceFinished[i]) Finish(static_cast<int>(i));
    }
}

// Marking the slot makes Rank leave its position as it last stood. raceIsFinished must be set
// before BothFinishedTest, which reads it from both controllers. A computer-driven car gets its
// time here but does not end the race.
void LapCounter::Finish(int slot) {
    const auto i = static_cast<std::size_t>(slot);
    raceFinished[i] = true;
    if (i < carTime.size()) carTime[i] = Timer;
    if (i < carController.size())
        if (platform::VehicleController* vc = carController[i].get()) vc->raceIsFinished = true;
    if (slot == 0) {
        if (player2IsManageByCPU) {
            // Rounded, because the float nearest to 65.251 s lies just below it and cutting off
            // the fraction would store 65250 instead of 65251. The score is stored before EndRace
            // so that it is in place when the game manager is told.
            settings().SetInt(platform::keys::kCurrentScore, static_cast<int>(std::lround(static_cast<double>(carTime[0]) * 1000.0)));
            EndRace();
        } else {
            BothFinishedTest();
        }
    } else if (slot == 1 && !player2IsManageByCPU) {
        BothFinishedTest();
    }
}

// Called at each player's finish, so the first call normally finds the other still racing and does
// nothing; the second ends the race.
void LapCounter::BothFinishedTest() {
    if (carController.size() < 2) return;
    platform::VehicleController* a = carController[0].get();
    platform::VehicleController* b = carController[1].get();
    if (a && b && a->raceIsFinished && b->raceIsFinished) EndRace();
}

void LapCounter::EndRace() {
    if (gameManager) gameManager->RaceIsFinished();
}

}  // namespace race
