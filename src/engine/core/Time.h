#pragma once
// Clocks of one runtime. Game time advances by the frame time scaled by `gameSpeed`; real time
// by the unscaled frame time (headless) or the wall clock (windowed loop).
#include <cstdint>

namespace engine {

struct Time {
    float frameSeconds = 0.0f;         // seconds of game time in this frame
    float realFrameSeconds = 0.0f; // seconds of real time in this frame
    double time = 0.0;              // seconds of game time since start
    double realtime = 0.0;          // seconds of real time since start
    float stepSeconds = 0.02f;   // seconds per physics step
    double stepClock = 0.0;         // game time of the last physics step
    float gameSpeed = 1.0f;         // 0 freezes game time and physics
    float longestCatchUp = 1.0f / 3.0f;  // longest frame the physics catches up on
    std::int64_t frameCount = 0;    // frames completed
    int frameRateCap = -1;          // frames per second the windowed loop aims at; -1: as fast as vsync allows
    bool inPhysicsStep = false;     // true while physics-step calls run
};

}  // namespace engine
