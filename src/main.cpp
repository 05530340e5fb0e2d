// Holeshot: a shot game and a car race in one program.
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

#include <stdlib.h>

#include "engine/app/Application.h"
#include "engine/desktop/Desktop.h"
#include "engine/replay/RunClock.h"
#include "platform/Tween.h"
#include "race/RaceBot.h"
#include "scenes/LayoutCheck.h"
#include "scenes/RaceCommandLine.h"
#include "scenes/Scenes.h"
#include "shot/ShotBot.h"

namespace {

std::filesystem::path scratch;  // the bot's or the layout check's stored settings, removed at the end

// Points the run at scratch stored settings unless --data-dir named a folder.
void UseScratchData(engine::Application& app) {
    if (!app.options().dataDir.empty() || !scratch.empty()) return;
    // A fresh folder of our own with an unguessable name: nobody can plant one in our way.
    std::string pattern = (std::filesystem::temp_directory_path() / "holeshot-bot-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::cerr << "holeshot: no scratch folder in " << std::filesystem::temp_directory_path() << "\n";
        std::exit(2);
    }
    scratch = pattern;
    app.options().dataDir = scratch.string();
}

}  // namespace

int main(int argc, char** argv) {
    engine::Application app;
    // A bot's games are played on scratch stored settings (unless --data-dir names a folder),
    // so they never add to the player's score total and the same seed reports the same run.
    bool bot = false;
    app.cli().Flag("--bot", "let the computer play (the shot game, or the human cars of a race), on scratch stored settings", [&] {
        bot = true;
        UseScratchData(app);
    });
    scenes::AddLayoutCheck(app, UseScratchData);
    app.setup = [&bot](engine::Runtime& runtime, const engine::AppOptions& options) {
        scenes::RegisterAll(runtime);
        // Saved pictures go beside the stored settings when no pictures folder exists.
        if (!options.dataDir.empty()) engine::Desktop::Of(runtime).dataFolder = options.dataDir;
        // Recorded and replayed runs read the wall clock from the run itself, so that menus
        // animate on the same frames when played back.
        if (const auto* run = engine::RunClock::Of(runtime))
            platform::Tween::SetClock(runtime, [run, &runtime] { return run->Milliseconds(runtime); });
        if (bot) {
            shot::ShotBot::Enable(runtime);
            race::RaceBot::Enable(runtime);
        }
        return true;
    };
    app.dataMustHold = {"deployment.json", "cars.json", "tracks"};
    scenes::AddRaceOptions(app);  // wraps setup: call after it is set
    const int code = app.Run(argc, argv);
    if (!scratch.empty()) {  // ours alone, also when a later --data-dir left it unused
        std::error_code ignored;
        std::filesystem::remove_all(scratch, ignored);
    }
    return code;
}
