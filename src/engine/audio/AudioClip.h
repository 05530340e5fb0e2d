#pragma once
// Sound clips: mono 16-bit samples at one fixed rate, shared read-only between the main thread
// and the mixer. The built-in clips are synthesised in code (AudioClipLibrary).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Log;

// Samples per second of every clip and of the mix.
constexpr int kAudioSampleRate = 48000;

struct AudioClip {
    // A sample's level is its value over kSampleScale: half the memory of floats, and no
    // further from them than half the last bit of the 16-bit output the sound ends as.
    static constexpr float kSampleScale = 32768.0f;

    std::string name;
    std::vector<std::int16_t> samples;  // mono, at kAudioSampleRate
    bool seamlessLoop = false;          // made to loop without a click (starts and ends at a zero crossing)

    // Length in seconds.
    float length() const { return static_cast<float>(samples.size()) / static_cast<float>(kAudioSampleRate); }
    bool empty() const { return samples.empty(); }
    // Sample i's level, -1..1.
    float level(std::size_t i) const { return static_cast<float>(samples[i]) / kSampleScale; }
    // Levels (-1..1, beyond that clipped) as samples, each to the nearest.
    static std::vector<std::int16_t> Samples(const std::vector<float>& levels);
};

// Clips are immutable once made, so the mixer can read them while the game holds them.
using AudioClipPtr = std::shared_ptr<const AudioClip>;

// Clips by name: the built-in ones ("tick", "hit", "win", "game_over", "reward", "unlock",
// "countdown_beep", "countdown_go", "engine_hum", "skid", "impact", "click", "music") and any
// added. A built-in clip is synthesised the first time it is asked for (all of them together
// take about 17 ms, the music most), or taken from PrepareBuiltInClips' thread once that is
// started; Preload makes them all at once. Main thread only.
class AudioClipLibrary {
public:
    // `log` (may be null) hears about unknown names.
    explicit AudioClipLibrary(Log* log = nullptr) : log_(log) {}

    // The clip of that name; an unknown name is logged once and gives an empty clip, which
    // plays silently.
    AudioClipPtr Get(std::string_view name) const;
    bool Has(std::string_view name) const;
    // Adds a clip, replacing one of the same name.
    void Add(AudioClipPtr clip);
    // Synthesises every built-in clip not made yet.
    void Preload() const;
    std::vector<std::string> names() const;

private:
    AudioClipPtr Find(std::string_view name) const;

    mutable std::vector<AudioClipPtr> clips_;
    Log* log_;
    mutable std::vector<std::string> reported_;
};

// Starts synthesising every built-in clip on a thread of its own (once a process; later calls
// do nothing). Libraries then take their built-in clips from there, waiting for the ones not
// made yet, so a program that calls this early finds them ready when its first scene asks.
// The clips are the same samples as made on the spot.
void PrepareBuiltInClips();
// Waits for that thread, if one was started, to be done: a program calls this before it ends,
// so that the thread never runs on while the process takes itself apart.
void FinishPreparingClips();

// The names of the built-in clips, and one of them made fresh (nothing for another name).
std::vector<std::string_view> BuiltInClipNames();
std::optional<AudioClip> SynthesiseBuiltInClip(std::string_view name);

}  // namespace engine
