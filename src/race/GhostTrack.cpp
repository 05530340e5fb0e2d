/*
 * Turns a recorded run into text and back, and works out the car's pose at a moment between two
 * samples. Encode writes a header line and then a line per sample; Decode reads that layout and
 * refuses the whole text at the first bad value. The time order that Decode enforces is what the
 * binary search in At depends on.
 */
#include "race/GhostTrack.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace race {

// Finds the first sample later than `seconds` and blends towards it from the one before. With
// samples at 0.1 and 0.2, a request for 0.15 gives t = 0.5, halfway between the two poses. Outside
// the recorded range the end sample comes back with its own time, not the requested one.
GhostTrack::Sample GhostTrack::At(float seconds) const {
    if (samples.empty()) return {seconds, engine::vec3(0.0f), engine::quat(1, 0, 0, 0)};
    const auto after = std::upper_bound(samples.begin(), samples.end(), seconds,
                                        [](float s, const Sample& x) { return s < x.seconds; });
    if (after == samples.begin()) return samples.front();
    if (after == samples.end()) return samples.back();
    const Sample& a = *(after - 1);
    const Sample& b = *after;
    const float span = b.seconds - a.seconds;
    const float t = span > 0.0f ? (seconds - a.seconds) / span : 1.0f;
    return {seconds, glm::mix(a.position, b.position, t), glm::slerp(a.rotation, b.rotation, t)};
}

std::string GhostTrack::Encode() const {
    std::string out;
    char line[160];
    std::snprintf(line, sizeof line, "ghost 1 %.9g ", finishSeconds);
    out += line;
    // Decode reads the name as a single word, so a space or line end left in it would break the
    // header.
    for (const char c : car) out += c == ' ' || c == '\n' ? '_' : c;
    out += '\n';
    for (const Sample& s : samples) {
        std::snprintf(line, sizeof line, "%.9g %.3f %.3f %.3f %.4f %.4f %.4f %.4f\n", s.seconds, s.position.x,
                      s.position.y, s.position.z, s.rotation.w, s.rotation.x, s.rotation.y, s.rotation.z);
        out += line;
    }
    return out;
}

std::optional<GhostTrack> GhostTrack::Decode(std::string_view text) {
    std::istringstream in{std::string(text)};
    std::string word;
    int format = 0;
    GhostTrack g;
    if (!(in >> word >> format >> g.finishSeconds >> g.car) || word != "ghost" || format != 1) return std::nullopt;
    if (!std::isfinite(g.finishSeconds) || g.finishSeconds <= 0.0f) return std::nullopt;
    std::string line;
    // Without this, the leftover line end would be read as an empty first sample and the text
    // refused.
    std::getline(in, line);  // the rest of the first line
    while (std::getline(in, line)) {
        Sample s{};
        std::istringstream fields(line);
        std::string extra;
        if (!(fields >> s.seconds >> s.position.x >> s.position.y >> s.position.z >> s.rotation.w >> s.rotation.x >>
              s.rotation.y >> s.rotation.z) ||
            (fields >> extra))
            return std::nullopt;  // a sample holds exactly eight numbers
        const float values[] = {s.seconds, s.position.x, s.position.y, s.position.z,
                                s.rotation.w, s.rotation.x, s.rotation.y, s.rotation.z};
        if (!std::all_of(std::begin(values), std::end(values), [](float v) { return std::isfinite(v); }))
            return std::nullopt;
        if (g.samples.size() >= kMaxSamples || (!g.samples.empty() && s.seconds < g.samples.back().seconds))
            return std::nullopt;
        if (glm::length(s.rotation) < 0.5f) return std::nullopt;
        // Rounding to four decimals leaves the quaternion slightly off unit length; the check
        // above keeps near-zero lengths out of this division.
        s.rotation = glm::normalize(s.rotation);
        g.samples.push_back(s);
    }
    if (g.samples.empty()) return std::nullopt;
    return g;
}

}  // namespace race
