#pragma once
// The race from the command line:
//   holeshot --headless --race TRACK --mode Arcade|TimeTrial --players 1|2 --difficulty 0|1|2
//            [--laps N] [--bot] --report json
// stores the choices the menus would store ("HowManyPlayers", "Which_GameMode",
// "DifficultyChoise", each slot's car choice when none is stored), loads the track scene and
// watches the race: the report gets a "race" section, and a headless run ends once every car
// has finished (or at --frames, or after ten simulated minutes, saying so).
//   holeshot --list-tracks
// prints the names of the scenes that are tracks (race::TrackList), one a line; --race refuses
// any other scene. It sits with the scenes, above the game folders, because it is the program's
// glue between the application and the race.
namespace engine {
class Application;
}

namespace scenes {

// Declares --race, --list-tracks, --mode, --players, --difficulty and --laps, and chains the race's start
// onto the application's beforeFirstFrame. Call it after app.setup is assigned: it wraps
// setup so that a --race naming no track scene ends the run with exit code 2.
void AddRaceOptions(engine::Application& app);

}  // namespace scenes
