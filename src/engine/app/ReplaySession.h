#pragma once
// A run being recorded or played back, as a runtime service. It sits where a run's outside
// reaches in: each frame's seconds (through the frame loop's tap), the input feed once every
// device has been polled, and the moment a background scene load becomes active (thread
// timing). Recording writes those down; playing feeds them back in their place, so the game
// runs the same path and the run comes out the same.
#include <memory>
#include <optional>
#include <string>

#include "engine/app/FrameLoop.h"
#include "engine/core/Runtime.h"
#include "engine/replay/ReplayFile.h"

namespace engine {

class ReplaySession final : public Service, public FrameTap {
public:
    static constexpr int kFastForwardFrames = 4;  // frames a held fast-forward key runs per shown one

    // Records the run into `path` from its first frame; null with `error` when the file cannot
    // be made.
    static ReplaySession* Record(Runtime& runtime, const std::string& path, const ReplayHeader& header,
                                 std::string& error);
    // Plays `run` back from the first frame; the runtime's display takes the recorded size.
    static ReplaySession* Play(Runtime& runtime, ReplayRun run);
    // The runtime's session; null when the run is neither recorded nor replayed.
    static ReplaySession* Of(Runtime& runtime) { return runtime.GetService<ReplaySession>(); }

    ReplaySession(Runtime& runtime, std::unique_ptr<ReplayWriter> writer, std::optional<ReplayRun> run);
    ~ReplaySession() override;

    bool recording() const { return writer_ != nullptr; }
    bool replaying() const { return run_.has_value(); }
    // Recording: writes the run so far (whole frames) to `path` as a complete replay.
    bool SaveCopy(const std::string& path, std::string& error);
    // Recording: keeps the run so far in the data folder's replays/, named by the date and
    // `label` ("2026-12-25_14-03-59_Canyon_Climb.replay"); the file's path, or empty with `error`.
    std::string KeepInReplays(const std::string& label, std::string& error);
    // Recording: ends the file with its end line.
    void Finish();
    // Replaying: frames played so far, and whether the file was cut short (no end line).
    long long framesPlayed() const { return played_; }
    bool cutShort() const { return run_ && !run_->complete; }
    bool playedAll() const { return run_ && played_ >= run_->frames; }
    const ReplayHeader& header() const { return header_; }

    int FramesToRun(const ViewerKeys& keys) override;
    bool BeforeFrame(long long frame, FrameSeconds& seconds) override;
    void AfterFrame(long long frame) override;
    bool EndsAfter(long long frame) const override;

private:
    class FeedHook final : public InputSource {
    public:
        explicit FeedHook(ReplaySession& session) : session_(session) {}
        void Poll(InputFeed& feed, std::int64_t) override { session_.OnFeed(feed); }

    private:
        ReplaySession& session_;
    };
    void OnFeed(InputFeed& feed);
    void NoteChanges(const InputFeed& feed);
    void ApplyChanges(const ReplayFrame& frame);
    bool OnActivation();

    Runtime& runtime_;
    ReplayHeader header_;
    std::unique_ptr<ReplayWriter> writer_;
    std::optional<ReplayRun> run_;
    FeedHook hook_{*this};
    ReplayFrame current_;     // recording: the changes of the frame running
    InputFeed feed_;          // the feed as last recorded or played
    std::optional<std::pair<float, float>> seconds_;
    std::pair<int, int> display_{0, 0};
    // Playing: where in the runs, and this frame's one-frame parts.
    std::size_t nextRun_ = 0;
    long long runLeft_ = 0;
    long long played_ = 0;
    glm::vec2 frameScroll_{0.0f};
    bool frameActivation_ = false;
    bool paused_ = false, pauseHeld_ = false;
};

}  // namespace engine
