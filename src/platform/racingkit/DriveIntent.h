#pragma once
// What a driver asks of its car: the one thing the vehicle controller drives by. The car's
// driver writes it (the player driver from its player's bindings, on-screen buttons and a
// stand-in; the computer driver from its rules); the car reads it each physics step.

namespace platform {

struct DriveIntent {
    float throttle = 0.0f;   // 0..1
    float brake = 0.0f;      // 0..1; slows a moving car, backs up a standing or slow one
    float steer = 0.0f;      // -1 (full left) .. 1 (full right)
    float turnRate = 95.0f;  // yaw rate at full steering, degrees per second
    // Put the car back on the track; the car takes (and clears) it in its next frame call,
    // refused as Respawn() refuses.
    bool respawn = false;
    // Let go of the pedals: the car ignores throttle and brake and slows gently to a stop
    // (a person's car after the finish).
    bool rollOut = false;
};

}  // namespace platform
