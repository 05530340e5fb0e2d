#pragma once
// The run behind a track's best time trial, kept in the stored settings: the car's pose on the
// race clock from the start to the finish line, and its finishing time. A ghost drives it again.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Maths.h"

namespace race {

struct GhostTrack {
    static constexpr float kSampleSeconds = 0.1f;      // race-clock seconds between samples
    static constexpr std::size_t kMaxSamples = 60'000; // 100 minutes of race

    struct Sample {
        float seconds;  // race clock
        engine::vec3 position;
        engine::quat rotation;
    };
    float finishSeconds = 0.0f;  // the race clock at the finish
    std::string car;             // the car's name
    std::vector<Sample> samples; // in race-clock order

    // The pose at `seconds` on the race clock, between the samples around it (the first before
    // the start, the last after the finish).
    Sample At(float seconds) const;

    // One line of text: "ghost 1 FINISH CAR" then a sample a line.
    std::string Encode() const;
    // Nothing when the text is no ghost (damaged, out of order, too long).
    static std::optional<GhostTrack> Decode(std::string_view text);
};

}  // namespace race
