// The built-in clips, made from oscillators, envelopes and a little filtered noise. Every
// sound starts and ends at silence (linear attack and release), so nothing clicks; the loop
// clips are exactly periodic, so they repeat without a seam.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {
namespace {

constexpr double kRate = kAudioSampleRate;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

enum class Wave { Sine, Triangle, Soft, Bell };

// sin(2π·cycles) from a table with linear interpolation (error below 1e-6): synthesis runs at
// start-up, so it must take milliseconds, not a tenth of a second.
class SineTable {
public:
    static constexpr int kSize = 4096;
    SineTable() {
        for (int i = 0; i <= kSize; ++i) table_[static_cast<std::size_t>(i)] = std::sin(kTwoPi * i / kSize);
    }
    double operator()(double cycles) const {  // cycles ≥ 0
        const double p = (cycles - static_cast<double>(static_cast<std::int64_t>(cycles))) * kSize;
        const auto i = static_cast<std::size_t>(p);
        const double f = p - static_cast<double>(i);
        return table_[i] + (table_[i + 1] - table_[i]) * f;
    }

private:
    std::array<double, kSize + 1> table_;
};

const SineTable& Sin() {
    static const SineTable table;
    return table;
}

double Osc(const SineTable& sin, Wave w, double phase) {  // phase in cycles
    switch (w) {
    case Wave::Sine: return sin(phase);
    case Wave::Triangle: {
        const double p = phase - static_cast<double>(static_cast<std::int64_t>(phase));
        return p < 0.25 ? 4 * p : (p < 0.75 ? 2 - 4 * p : 4 * p - 4);
    }
    case Wave::Soft: return sin(phase) + 0.3 * sin(2 * phase) + 0.12 * sin(3 * phase);
    case Wave::Bell: return sin(phase) + 0.35 * sin(2.76 * phase) + 0.15 * sin(5.4 * phase);
    }
    return 0.0;
}

double Midi(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

struct Tone {
    double start = 0, duration = 0.1;
    double freq = 440, endFreq = -1;  // endFreq > 0 sweeps exponentially
    double amp = 0.5;
    Wave wave = Wave::Sine;
    double attack = 0.005, release = 0.02;  // seconds of linear fade in and out
    double decay = 0;                        // exponential decay per second
};

// Deterministic noise: synthesis must not draw from the game's seeded random source.
struct Noise {
    std::uint32_t state = 0x2545F491u;
    double Next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<double>(state >> 8) / static_cast<double>(1u << 24) * 2.0 - 1.0;
    }
};

std::size_t Index(double seconds) { return static_cast<std::size_t>(std::llround(seconds * kRate)); }

// Attack and release ramps around `decayed` (the exponential decay reached at t).
double Envelope(double t, double len, double attack, double release, double decayed) {
    double e = decayed;
    if (attack > 0 && t < attack) e *= t / attack;
    if (release > 0 && len - t < release) e *= std::max(0.0, (len - t) / release);
    return e;
}

void Add(std::vector<float>& buf, const Tone& n) {
    const std::size_t begin = Index(n.start);
    const std::size_t count = std::min(Index(n.duration), buf.size() > begin ? buf.size() - begin : 0);
    const double len = static_cast<double>(count) / kRate;
    double phase = 0, f = n.freq, decayed = 1.0;
    const double sweep = n.endFreq > 0 && count > 0 ? std::pow(n.endFreq / n.freq, 1.0 / static_cast<double>(count)) : 1.0;
    const double fall = std::exp(-n.decay / kRate);
    const SineTable& sin = Sin();
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        buf[begin + i] += static_cast<float>(n.amp * Envelope(t, len, n.attack, n.release, decayed) * Osc(sin, n.wave, phase));
        phase += f / kRate;
        f *= sweep;
        decayed *= fall;
    }
}

// A burst of noise through a one-pole low-pass (cutoff in Hz); `highPass` keeps what the
// low-pass removes instead.
void AddNoise(std::vector<float>& buf, Noise& rng, double start, double duration, double amp, double cutoff,
              double attack, double decay, bool highPass = false) {
    const std::size_t begin = Index(start);
    const std::size_t count = std::min(Index(duration), buf.size() > begin ? buf.size() - begin : 0);
    const double len = static_cast<double>(count) / kRate;
    const double a = 1.0 - std::exp(-kTwoPi * cutoff / kRate);
    const double fall = std::exp(-decay / kRate);
    double low = 0, decayed = 1.0;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double x = rng.Next();
        low += a * (x - low);
        const double v = highPass ? x - low : low;
        buf[begin + i] += static_cast<float>(amp * Envelope(t, len, attack, 0.005, decayed) * v);
        decayed *= fall;
    }
}

// A clip as it is made: float samples, -1..1.
struct Draft {
    const char* name = "";
    std::vector<float> samples;
    bool seamlessLoop = false;
};

void Normalise(std::vector<float>& buf, float peak) {
    float m = 0;
    for (float s : buf) m = std::max(m, std::fabs(s));
    if (m <= 0) return;
    const float k = peak / m;
    for (float& s : buf) s *= k;
}

Draft Make(const char* name, double seconds) {
    Draft c;
    c.name = name;
    c.samples.assign(Index(seconds), 0.0f);
    return c;
}

Draft Tick() {
    Draft c = Make("tick", 0.05);
    Add(c.samples, {.duration = 0.05, .freq = Midi(93), .amp = 0.6, .attack = 0.001, .release = 0.01, .decay = 70});
    Add(c.samples, {.duration = 0.03, .freq = Midi(105), .amp = 0.15, .attack = 0.001, .release = 0.01, .decay = 120});
    Normalise(c.samples, 0.45f);
    return c;
}

Draft Click() {
    Draft c = Make("click", 0.035);
    Noise rng;
    Add(c.samples, {.duration = 0.035, .freq = 1200, .amp = 0.5, .wave = Wave::Soft, .attack = 0.001, .release = 0.008, .decay = 140});
    AddNoise(c.samples, rng, 0, 0.006, 0.25, 4000, 0.0005, 400);
    Normalise(c.samples, 0.35f);
    return c;
}

Draft Hit() {
    Draft c = Make("hit", 0.2);
    Noise rng;
    Add(c.samples, {.duration = 0.2, .freq = 240, .endFreq = 90, .amp = 0.8, .attack = 0.002, .release = 0.03, .decay = 18});
    AddNoise(c.samples, rng, 0, 0.03, 0.35, 2500, 0.001, 90);
    Normalise(c.samples, 0.7f);
    return c;
}

Draft Impact() {
    Draft c = Make("impact", 0.4);
    Noise rng;
    Add(c.samples, {.duration = 0.4, .freq = 130, .endFreq = 45, .amp = 0.8, .attack = 0.002, .release = 0.05, .decay = 10});
    AddNoise(c.samples, rng, 0, 0.2, 0.6, 900, 0.001, 22);
    Normalise(c.samples, 0.8f);
    return c;
}

// Notes as (start in beats, length in beats, midi note).
struct Note {
    double beat, beats;
    int note;
};

void AddNotes(std::vector<float>& buf, const std::vector<Note>& notes, double beatSeconds, Tone shape) {
    for (const Note& n : notes) {
        shape.start = n.beat * beatSeconds;
        shape.duration = n.beats * beatSeconds;
        shape.freq = Midi(n.note);
        Add(buf, shape);
    }
}

Draft Win() {
    Draft c = Make("win", 0.9);
    const Tone shape{.amp = 0.4, .wave = Wave::Soft, .attack = 0.004, .release = 0.05, .decay = 5};
    AddNotes(c.samples, {{0, 1.8, 72}, {1, 1.8, 76}, {2, 1.8, 79}, {3, 5, 84}}, 0.1, shape);
    AddNotes(c.samples, {{3, 5, 96}}, 0.1, Tone{.amp = 0.12, .wave = Wave::Bell, .attack = 0.004, .release = 0.1, .decay = 6});
    Normalise(c.samples, 0.6f);
    return c;
}

Draft GameOver() {
    Draft c = Make("game_over", 1.3);
    const Tone shape{.amp = 0.45, .wave = Wave::Triangle, .attack = 0.01, .release = 0.08, .decay = 2.5};
    AddNotes(c.samples, {{0, 1, 67}, {1, 1, 64}, {2, 3.2, 60}}, 0.25, shape);
    AddNotes(c.samples, {{2, 3.2, 48}}, 0.25, Tone{.amp = 0.25, .wave = Wave::Sine, .attack = 0.02, .release = 0.15, .decay = 2});
    Normalise(c.samples, 0.6f);
    return c;
}

Draft Reward() {
    Draft c = Make("reward", 0.75);
    const Tone shape{.amp = 0.35, .wave = Wave::Bell, .attack = 0.002, .release = 0.05, .decay = 7};
    AddNotes(c.samples, {{0, 4, 88}, {1, 4, 91}, {2, 4, 95}, {3, 6.5, 100}}, 0.07, shape);
    Normalise(c.samples, 0.5f);
    return c;
}

Draft Unlock() {
    Draft c = Make("unlock", 0.85);
    Noise rng;
    const Tone shape{.amp = 0.4, .wave = Wave::Bell, .attack = 0.003, .release = 0.08, .decay = 5};
    AddNotes(c.samples, {{0, 2, 84}, {1, 7.5, 91}}, 0.1, shape);
    AddNoise(c.samples, rng, 0.1, 0.6, 0.05, 9000, 0.05, 6, true);
    Normalise(c.samples, 0.55f);
    return c;
}

Draft Beep(const char* name, int note, double seconds, float peak) {
    Draft c = Make(name, seconds);
    Add(c.samples, {.duration = seconds, .freq = Midi(note), .amp = 0.5, .wave = Wave::Soft, .attack = 0.005, .release = 0.06, .decay = 3});
    Normalise(c.samples, peak);
    return c;
}

// Harmonics of 60 Hz over exactly 0.5 s: every partial completes whole cycles, so the clip is
// periodic, starts at 0 and pitch-shifts cleanly.
Draft EngineHum() {
    Draft c = Make("engine_hum", 0.5);
    c.seamlessLoop = true;
    const double amps[] = {1.0, 0.6, 0.35, 0.25, 0.12, 0.08};
    for (std::size_t i = 0; i < c.samples.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        double v = 0;
        for (int k = 1; k <= 6; ++k) v += amps[k - 1] * Sin()(60.0 * k * t);
        v += 0.3 * Sin()(62.0 * t);          // slow beating
        v *= 1.0 + 0.15 * Sin()(10.0 * t);   // firing rumble
        c.samples[i] = static_cast<float>(v);
    }
    Normalise(c.samples, 0.5f);
    return c;
}

// Turns `extra` samples of run-over into a crossfade with the head, then starts the loop at a
// rising zero crossing: the result is periodic and click-free at both ends.
void CloseLoop(std::vector<float>& buf, std::size_t extra) {
    const std::size_t n = buf.size() - extra;
    for (std::size_t i = 0; i < extra; ++i) {
        const float w = static_cast<float>(i) / static_cast<float>(extra);
        buf[i] = buf[i] * w + buf[n + i] * (1.0f - w);
    }
    buf.resize(n);
    std::size_t best = 0;
    float bestStep = 1e9f;
    for (std::size_t i = 1; i < n; ++i)
        if (buf[i - 1] <= 0.0f && buf[i] >= 0.0f && buf[i] - buf[i - 1] < bestStep) {
            best = i;
            bestStep = buf[i] - buf[i - 1];
        }
    std::rotate(buf.begin(), buf.begin() + static_cast<std::ptrdiff_t>(best), buf.end());
}

Draft Skid() {
    const double seconds = 0.8, fade = 0.05;
    Draft c = Make("skid", seconds + fade);
    c.seamlessLoop = true;
    Noise rng;
    // Band of noise (low-pass minus a lower low-pass) plus a faint squeal of whole cycles.
    std::vector<float> lowA(c.samples.size());
    AddNoise(lowA, rng, 0, seconds + fade, 1.0, 3200, 0, 0);
    double low = 0;
    const double a = 1.0 - std::exp(-kTwoPi * 700 / kRate);
    for (std::size_t i = 0; i < c.samples.size(); ++i) {
        low += a * (lowA[i] - low);
        const double t = static_cast<double>(i) / kRate;
        c.samples[i] = static_cast<float>((lowA[i] - low) * (1.0 + 0.3 * Sin()(5.0 * t)) + 0.08 * Sin()(1500.0 * t));
    }
    CloseLoop(c.samples, Index(fade));
    Normalise(c.samples, 0.4f);
    return c;
}

// Four bars at 120 beats a minute over C, G, Am, F: bass, off-beat chords, a bright melody, a
// kick and hi-hats. Every note ends inside the loop, so the loop restarts from silence.
Draft Music() {
    const double beat = 0.5;
    Draft c = Make("music", 16 * beat);
    c.seamlessLoop = true;
    Noise rng;
    const int roots[] = {48, 43, 45, 41};  // C3 G2 A2 F2
    const int chords[4][3] = {{60, 64, 67}, {59, 62, 67}, {57, 60, 64}, {57, 60, 65}};
    std::vector<Note> bass, stabs;
    for (int bar = 0; bar < 4; ++bar) {
        const int r = roots[bar];
        const double b0 = bar * 4.0;
        for (const Note& n : {Note{0, 0.9, r}, Note{1, 0.45, r + 12}, Note{1.5, 0.45, r + 7}, Note{2, 0.9, r},
                              Note{3, 0.45, r + 7}, Note{3.5, 0.45, r + 12}})
            bass.push_back({b0 + n.beat, n.beats, n.note});
        for (double off : {1.0, 3.0})
            for (int k : chords[bar]) stabs.push_back({b0 + off, 0.6, k});
        // Kick on 1 and 3, hats on every eighth (the off-beats a little louder).
        for (double k : {0.0, 2.0})
            Add(c.samples, {.start = (b0 + k) * beat, .duration = 0.15, .freq = 120, .endFreq = 48, .amp = 0.5,
                            .attack = 0.002, .release = 0.03, .decay = 20});
        for (int e = 0; e < 8; ++e)
            AddNoise(c.samples, rng, (b0 + e * 0.5) * beat, 0.04, e % 2 ? 0.09 : 0.05, 6000, 0.001, 60, true);
    }
    AddNotes(c.samples, bass, beat, Tone{.amp = 0.32, .wave = Wave::Triangle, .attack = 0.005, .release = 0.04, .decay = 2});
    AddNotes(c.samples, stabs, beat, Tone{.amp = 0.09, .wave = Wave::Soft, .attack = 0.004, .release = 0.05, .decay = 7});
    const std::vector<Note> melody = {
        {0, 0.5, 76}, {0.5, 0.5, 79}, {1, 0.5, 84}, {1.5, 0.5, 79}, {2, 1, 76}, {3, 0.5, 74}, {3.5, 0.5, 76},
        {4, 0.5, 74}, {4.5, 0.5, 79}, {5, 1, 83}, {6, 0.5, 81}, {6.5, 0.5, 79}, {7, 1, 74},
        {8, 0.5, 72}, {8.5, 0.5, 76}, {9, 1, 81}, {10, 0.5, 79}, {10.5, 0.5, 76}, {11, 1, 72},
        {12, 0.5, 77}, {12.5, 0.5, 81}, {13, 0.5, 84}, {13.5, 0.5, 81}, {14, 1, 79}, {15, 0.45, 76}};
    AddNotes(c.samples, melody, beat, Tone{.amp = 0.22, .wave = Wave::Bell, .attack = 0.004, .release = 0.04, .decay = 3});
    Normalise(c.samples, 0.6f);
    return c;
}

}  // namespace

namespace {
struct Maker {
    std::string_view name;
    Draft (*make)();
};
constexpr Maker kMakers[] = {
    {"tick", Tick},
    {"hit", Hit},
    {"win", Win},
    {"game_over", GameOver},
    {"reward", Reward},
    {"unlock", Unlock},
    {"countdown_beep", [] { return Beep("countdown_beep", 69, 0.3, 0.55f); }},  // A4
    {"countdown_go", [] { return Beep("countdown_go", 81, 0.6, 0.6f); }},       // A5
    {"engine_hum", EngineHum},
    {"skid", Skid},
    {"impact", Impact},
    {"click", Click},
    {"music", Music},
};
}  // namespace

std::vector<std::string_view> BuiltInClipNames() {
    std::vector<std::string_view> out;
    for (const Maker& m : kMakers) out.push_back(m.name);
    return out;
}

std::optional<AudioClip> SynthesiseBuiltInClip(std::string_view name) {
    for (const Maker& m : kMakers)
        if (m.name == name) {
            Draft d = m.make();
            AudioClip c;
            c.name = d.name;
            c.samples = AudioClip::Samples(d.samples);
            c.seamlessLoop = d.seamlessLoop;
            return c;
        }
    return std::nullopt;
}

}  // namespace engine
