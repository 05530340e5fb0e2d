#pragma once
// Watches the races of a run: keeps the report's "race" section up to date with the live race
// (whether the command line or the menus started it); for a race chosen on the command line it
// also gives each new race scene the chosen number of laps before its first frame and ends a
// headless run once every car has finished and the result sequence has run.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"

namespace race {

class Game_Manager;

struct RaceRunSettings {
    std::string mode = "Arcade";
    int players = 1;
    int difficulty = 1;
    int laps = 3;                       // 0 keeps the track's own number
    bool endWhenDone = true;            // headless: quit once every car has finished
    double maxSimulatedSeconds = 600.0;  // where the application stops a headless run
};

class RaceRun : public engine::Service {
public:
    RaceRun(engine::Runtime& runtime, RaceRunSettings settings) : runtime_(runtime), settings_(std::move(settings)) {}

    void OnBeginFrame() override;
    void OnEndOfFrame() override;
    void OnReport() override;

    // Writes the "race" section of the report from the live race (if any).
    void WriteReport();
    // Every car of the race has finished.
    bool allFinished() const;

private:
    // What the race section says, read off the live race. Taken every few frames; the section
    // itself is written from the last one only when the report is read out.
    struct Snapshot {
        struct Car {
            std::size_t slot = 0;
            std::string name;
            bool computer = false, finished = false, timed = false;
            long timeMs = 0;
            int position = 0, respawns = 0, backups = 0;
        };
        std::string track, mode, state;
        int players = 0, difficulty = 0, laps = 0;
        bool scored = false;
        int score = 0;
        float clock = 0.0f;
        bool finished = false, touch = false, ghost = false, ghostFinished = false;
        long ghostMs = 0, ghostFinishedMs = 0;
        std::vector<std::string> endListeners;
        std::vector<Car> cars;
    };
    // Reads the live race into `snapshot_`; false (nothing read) without one.
    bool Take();
    // Writes the section from `snapshot_`.
    void Write();

    engine::Runtime& runtime_;
    RaceRunSettings settings_;
    engine::Ref<Game_Manager> configured_;  // the race the laps were given to
    long long frames_ = 0;
    bool ended_ = false;
    bool warnedTime_ = false;
    Snapshot snapshot_;
    bool pending_ = false;  // `snapshot_` is newer than the section
};

}  // namespace race
