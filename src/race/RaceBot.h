#pragma once
// A driver for the human players' cars in headless runs and demos (`--bot`): a stand-in at
// each person-driven car's controls. Before each frame's physics it holds its car's player
// driver's controls (left, right, accelerate, brake), which the player driver counts as its
// player's keys, so the car's intent comes from the same path a person's does and the race
// ends by itself. It steers at a point ahead on the track's path (further ahead the faster the
// car goes), lifts and brakes for sharp turns, and asks for a respawn when the car has stood
// still for a while during the race.
#include <array>

#include "engine/core/Runtime.h"

namespace race {

class RaceBot : public engine::Service {
public:
    explicit RaceBot(engine::Runtime& runtime) : runtime_(runtime) {}

    // Adds the bot to the runtime once (later calls do nothing).
    static void Enable(engine::Runtime& runtime);
    static bool Enabled(engine::Runtime& runtime) { return runtime.GetService<RaceBot>() != nullptr; }

    void OnBeginFrame() override;

    float lookAhead = 7.0f;        // world units ahead on the path at a standstill
    float lookAheadPerSpeed = 0.5f;  // extra lead per unit of speed, seconds
    float deadBand = 3.0f;         // degrees of heading error left alone
    float brakeAngle = 40.0f;      // heading error above which the bot brakes at speed, degrees
    float stuckSeconds = 3.5f;     // standing still this long during the race asks for a respawn

private:
    struct Hands {
        float still = 0.0f;        // seconds spent (nearly) standing
        double lastTime = -1.0;
    };
    engine::Runtime& runtime_;
    std::array<Hands, 2> hands_;
};

}  // namespace race
