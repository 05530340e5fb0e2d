#pragma once
// A driver for the human players' cars in headless runs and demos (`--bot`): it presses the
// keys of each person-driven car's own keyboard bindings, through the input like a player, so
// the race ends by itself. It steers at a point ahead on the track's path (further ahead the
// faster the car goes), lifts and brakes for sharp turns, and asks for a respawn when the car
// has stood still for a while during the race.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"

namespace race {

class RaceBot : public engine::Service, public engine::InputSource {
public:
    explicit RaceBot(engine::Runtime& runtime);
    ~RaceBot() override;

    // Adds the bot to the runtime once (later calls do nothing).
    static void Enable(engine::Runtime& runtime);
    static bool Enabled(engine::Runtime& runtime) { return runtime.GetService<RaceBot>() != nullptr; }

    void Poll(engine::InputFeed& feed, std::int64_t frame) override;

    float lookAhead = 7.0f;        // world units ahead on the path at a standstill
    float lookAheadPerSpeed = 0.5f;  // extra lead per unit of speed, seconds
    float deadBand = 3.0f;         // degrees of heading error left alone
    float brakeAngle = 40.0f;      // heading error above which the bot brakes at speed, degrees
    float stuckSeconds = 3.5f;     // standing still this long during the race asks for a respawn

private:
    struct Hands {
        std::vector<engine::KeyCode> held;  // keys this bot holds for the car
        float still = 0.0f;                 // seconds spent (nearly) standing
        double lastTime = -1.0;
    };
    engine::Runtime& runtime_;
    std::array<Hands, 2> hands_;
};

}  // namespace race
