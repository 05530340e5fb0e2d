// Holeshot: a shot game and a car race in one program.
#include "engine/app/Application.h"
#include "scenes/Scenes.h"

int main(int argc, char** argv) {
    engine::Application app;
    app.setup = [](engine::Runtime& runtime, const engine::AppOptions&) {
        scenes::RegisterAll(runtime);
        return true;
    };
    return app.Run(argc, argv);
}
