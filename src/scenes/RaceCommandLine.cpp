/*
 * Lets the command line start a race or list the tracks. The options fill one RaceChoice, which
 * the application's hooks then share: setup refuses a bad choice, listOnly prints the track names,
 * and beforeFirstFrame stores the choices, adds the RaceRun service and loads the track. Each hook
 * is wrapped and calls the one assigned earlier first, so a hook assigned after AddRaceOptions
 * would replace the wrapper and drop its step.
 */
#include "scenes/RaceCommandLine.h"

#include <iostream>
#include <memory>
#include <string>

#include "engine/app/Application.h"
#include "platform/StoredKeys.h"
#include "platform/racingkit/ModeChooser.h"
#include "race/RaceRun.h"
#include "race/TrackList.h"
#include "scenes/tracks/CarCatalog.h"

namespace scenes {

namespace {

struct RaceChoice {
    std::string track;
    bool listTracks = false;
    std::string mode = "Arcade";
    int players = 1;
    int difficulty = 1;
    int laps = 3;
};

// Stores what the menus would have stored before loading a track.
void StoreChoices(engine::Runtime& rt, const RaceChoice& c) {
    auto& s = rt.settings();
    s.SetString(platform::keys::kGameMode, c.mode);
    s.SetInt(platform::keys::kHowManyPlayers, c.players);
    s.SetInt(platform::keys::kDifficulty, c.difficulty);
    // Each slot keeps the car chosen last (the first when none or one no longer there), by its
    // number and by its name, as the car page stores them.
    const CarCatalog& catalog = CarCatalog::Of(rt);
    for (int i = 0; i < 4; ++i) {
        const std::string last = platform::keys::CarChoice(i);
        // A slot the catalog does not have counts as having no cars, which keeps the indexing
        // below in range.
        const int cars = i < static_cast<int>(catalog.slots.size()) ? static_cast<int>(catalog.slots[i].size()) : 0;
        int car = s.GetInt(last, 0);
        // A stored number can outlive a change of the catalog: with 5 cars, a stored 7 or -1 falls
        // back to car 0.
        if (car < 0 || car >= cars) car = 0;
        s.SetInt(last, car);
        // With no cars, car is 0 and 0 < 0 fails, so the number is stored but the name is left as
        // it was.
        if (car < cars) s.SetString(platform::keys::CarName(i), catalog.slots[i][car].name);
    }
}

}  // namespace

void AddRaceOptions(engine::Application& app) {
    // The lambdas below hold the choice by shared_ptr, because they run after this function has
    // returned.
    auto choice = std::make_shared<RaceChoice>();
    engine::CommandLine& cli = app.cli();
    cli.String("--race", "TRACK", "race on the track scene TRACK (see --list-tracks)", choice->track);
    cli.Flag("--list-tracks", "print the track scenes' names, one a line, and exit", choice->listTracks);
    app.printOnly.push_back("--list-tracks");
    cli.Value("--mode", "Arcade|TimeTrial", "the race's game mode (with --race)", [choice](const std::string& v) {
        if (platform::ParseRaceMode(v) == platform::RaceMode::None)
            return std::string("expects Arcade or TimeTrial, not \"" + v + "\"");
        // Reached only for a word ParseRaceMode knows, so the mode stored later is one the race
        // understands.
        choice->mode = v;
        return std::string();
    });
    cli.Int("--players", "1|2", "human players in an arcade race (with --race)", choice->players, 1, 2);
    cli.Int("--difficulty", "0|1|2", "computer drivers: 0 easy, 1 medium, 2 expert (with --race)", choice->difficulty, 0, 2);
    cli.Int("--laps", "N", "laps of the race (with --race; default 3)", choice->laps, 1, 99);
    cli.Requires({"--mode", "--players", "--difficulty", "--laps"}, "--race");

    // A track that is no scene stops the run with an error code, once the scenes are registered.
    auto setup = app.setup;
    // The earlier setup is copied before app.setup is replaced; calling app.setup from inside the
    // lambda would call the lambda itself.
    app.setup = [choice, setup](engine::Runtime& rt, const engine::AppOptions& options) {
        if (setup && !setup(rt, options)) return false;
        if (choice->track.empty()) return true;
        // This rule joins two options, so neither option's own range can catch it: two players are
        // fine in Arcade and refused in TimeTrial.
        if (choice->players > 1 && platform::ParseRaceMode(choice->mode) == platform::RaceMode::TimeTrial) {
            std::cerr << "holeshot: --players " << choice->players << ": a time trial has one player\n";
            return false;
        }
        // An unknown scene is told apart from a scene that is no track, so that the message says
        // which mistake was made.
        if (rt.scenes().IndexOf(choice->track) < 0) {
            std::cerr << "holeshot: --race \"" << choice->track << "\" is not a scene; try --list-tracks\n";
            return false;
        }
        if (!race::TrackList::Of(rt).Contains(choice->track)) {
            std::cerr << "holeshot: --race \"" << choice->track << "\" is a scene but not a track; try --list-tracks\n";
            return false;
        }
        return true;
    };

    auto listOnly = app.listOnly;
    app.listOnly = [choice, listOnly, &app](const engine::AppOptions& options) {
        // When the earlier hook has already done the listing, the track names are not printed as
        // well.
        if (listOnly && listOnly(options)) return true;
        if (!choice->listTracks || !app.runtime()) return false;
        for (const auto& name : race::TrackList::Of(*app.runtime()).scenes) std::cout << name << "\n";
        return true;
    };

    auto previous = app.beforeFirstFrame;
    app.beforeFirstFrame = [choice, previous](engine::Runtime& rt, const engine::AppOptions& options) {
        if (previous) previous(rt, options);
        if (choice->track.empty()) {
            // Races entered from the menus keep their own rules; the report still follows them.
            race::RaceRunSettings watch;
            watch.laps = 0;
            watch.endWhenDone = false;
            rt.AddService<race::RaceRun>(rt, watch);
            return;
        }
        if (!race::TrackList::Of(rt).Contains(choice->track)) {
            std::cerr << "holeshot: --race \"" << choice->track << "\" is not a track; try --list-tracks\n";
            rt.log().Error("--race names no track: \"" + choice->track + "\"");
            rt.Quit();
            return;
        }
        // The choices go into the settings before the scene loads, in the order the menus follow,
        // so that the track starts with them.
        StoreChoices(rt, *choice);
        race::RaceRunSettings run;
        run.mode = choice->mode;
        run.players = choice->players;
        run.difficulty = choice->difficulty;
        run.laps = choice->laps;
        // Only a headless run ends by itself after the race; with a window the game stays open.
        run.endWhenDone = options.headless;
        run.maxSimulatedSeconds = options.maxSimulatedSeconds;
        // The watcher is added before LoadNow, so it is already in place while the track scene
        // loads.
        auto* watcher = rt.AddService<race::RaceRun>(rt, run);
        rt.scenes().LoadNow(choice->track);
        watcher->WriteReport();
    };
}

}  // namespace scenes
