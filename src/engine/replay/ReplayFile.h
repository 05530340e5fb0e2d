#pragma once
// The replay file: what a run needs to be played again exactly (docs/replay-format.md). The
// writer adds each frame as it ends and flushes often, so a crash leaves a file that plays up to
// the last whole frame; the parser reads any bytes and either gives the run or says at which
// line and byte the file went wrong.
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/input/Input.h"
#include "engine/settings/SettingsStore.h"

namespace engine {

// Everything about the run that is fixed before its first frame.
struct ReplayHeader {
    static constexpr int kFormat = 1;
    std::string version;              // the program's version
    std::string dataDigest;           // DataDigest() of the data files
    std::uint64_t seed = 0;
    double wallStartMs = 0.0;         // wall clock at the start, milliseconds since the epoch
    int displayWidth = 1280, displayHeight = 720;
    std::vector<std::string> args;    // the run's options, as on its command line
    std::vector<std::pair<std::string, SettingValue>> settings;  // the stored settings at the start
};

// What changes at one frame. Frames without changes are counted, not stored.
struct ReplayFrame {
    std::optional<std::pair<float, float>> seconds;  // game and real seconds from this frame on
    std::optional<std::pair<int, int>> display;      // display size from this frame on
    std::vector<std::pair<Key, bool>> keys;
    struct AxisValue { int joystick, axis; float value; };
    std::vector<AxisValue> axes;
    std::optional<glm::vec2> pointer;                // set: the pointer moved
    std::optional<bool> pointerPresent;              // set: the pointer came or went
    glm::vec2 scroll{0.0f};
    std::optional<std::vector<std::string>> joysticks;         // set: the list changed
    std::optional<std::vector<InputFeed::Finger>> fingers;     // set: the list changed
    bool activation = false;  // a background scene load became active at the end of this frame
    bool empty() const {
        return !seconds && !display && keys.empty() && axes.empty() && !pointer && !pointerPresent && scroll == glm::vec2(0.0f) &&
               !joysticks && !fingers && !activation;
    }
};

struct ReplayRun {
    ReplayHeader header;
    // Runs of frames: the first frame of each run holds the changes, the rest repeat it.
    std::vector<std::pair<ReplayFrame, long long>> runs;
    long long frames = 0;      // whole frames held
    bool complete = false;     // ended with its end line (false: cut short, as a crash leaves it)
};

// A digest of every file under `folder` (names and contents), as 16 hex digits.
std::string DataDigest(const std::string& folder);

// Reads a replay; on failure nothing, with `error` "line N, byte B: what is wrong".
std::optional<ReplayRun> ParseReplay(std::string_view text, std::string& error);
std::optional<ReplayRun> LoadReplay(const std::string& path, std::string& error);

class ReplayWriter {
public:
    static constexpr long long kIdleFlush = 60;  // frames without changes written at least this often

    ReplayWriter() = default;
    ~ReplayWriter();
    ReplayWriter(const ReplayWriter&) = delete;
    ReplayWriter& operator=(const ReplayWriter&) = delete;

    // Creates `path` and writes the header; false with `error` when it cannot.
    bool Open(const std::string& path, const ReplayHeader& header, std::string& error);
    // Adds the frame now ending (it is on the disk within kIdleFlush frames).
    void AddFrame(const ReplayFrame& frame);
    // Writes the end line and closes the file.
    void Finish();
    // Writes what was recorded up to the last whole frame to `path` as a complete replay.
    bool SaveCopy(const std::string& path, std::string& error);

    long long frames() const { return frames_; }
    const std::string& path() const { return path_; }
    bool open() const { return file_ != nullptr; }

private:
    void Write(const std::string& text);
    void WriteIdle();

    std::FILE* file_ = nullptr;
    std::string path_;
    long long frames_ = 0;
    long long idle_ = 0;  // ended frames not yet on the disk
};

}  // namespace engine
