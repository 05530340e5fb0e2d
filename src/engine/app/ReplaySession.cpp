/*
 * Records a run's outside input as changes from frame to frame, or plays such a record back. The
 * frame loop calls BeforeFrame, the runtime's step then reaches OnFeed through the input hook and
 * OnActivation through the scene gate, and AfterFrame hands the finished frame to the writer. Both
 * directions share feed_, seconds_ and display_ as the last known state. A session has either a
 * writer or a run, and that choice selects the branch in each step.
 */
#include "engine/app/ReplaySession.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <filesystem>

#include "engine/desktop/Desktop.h"
#include "engine/replay/RunClock.h"

namespace engine {

ReplaySession* ReplaySession::Record(Runtime& runtime, const std::string& path, const ReplayHeader& header,
                                     std::string& error) {
    auto writer = std::make_unique<ReplayWriter>();
    // Opened before the service is added, so a failure leaves the runtime as it was.
    if (!writer->Open(path, header, error)) return nullptr;
    auto* session = runtime.AddService<ReplaySession>(runtime, std::move(writer), std::nullopt);
    session->header_ = header;
    // Starts from the size in the header, so the first frame notes a size only if it differs.
    session->display_ = {header.displayWidth, header.displayHeight};
    runtime.AddService<RunClock>(header.wallStartMs);
    return session;
}

ReplaySession* ReplaySession::Play(Runtime& runtime, ReplayRun run) {
    // Copied first, because run is moved into the session on the next line.
    ReplayHeader header = run.header;
    auto* session = runtime.AddService<ReplaySession>(runtime, nullptr, std::move(run));
    session->header_ = std::move(header);
    runtime.AddService<RunClock>(session->header_.wallStartMs);
    session->display_ = {session->header_.displayWidth, session->header_.displayHeight};
    runtime.display().width = session->display_.first;
    runtime.display().height = session->display_.second;
    // Loads finish before the frame ends, and the gate picks the frame they become active on.
    runtime.scenes().waitForPreparations = true;
    return session;
}

ReplaySession::ReplaySession(Runtime& runtime, std::unique_ptr<ReplayWriter> writer, std::optional<ReplayRun> run)
    : runtime_(runtime), writer_(std::move(writer)), run_(std::move(run)) {
    // The hook and the gate both point into this object, so the destructor has to take them back.
    runtime_.input().SetFeedHook(&hook_);
    runtime_.scenes().activationGate = [this] { return OnActivation(); };
}

ReplaySession::~ReplaySession() {
    runtime_.input().SetFeedHook(nullptr);
    runtime_.scenes().activationGate = nullptr;
}

bool ReplaySession::SaveCopy(const std::string& path, std::string& error) {
    if (!writer_) {
        error = "this run is not being recorded";
        return false;
    }
    return writer_->SaveCopy(path, error);
}

std::string ReplaySession::KeepInReplays(const std::string& label, std::string& error) {
    namespace fs = std::filesystem;
    const fs::path folder = Desktop::Of(runtime_).dataFolder / "replays";
    std::error_code ec;
    // An existing folder is no error here.
    fs::create_directories(folder, ec);
    if (ec) {
        error = folder.string() + ": " + ec.message();
        return {};
    }
    // The date as the player's clock reads it when the run started, to the second.
    const std::time_t start = static_cast<std::time_t>(header_.wallStartMs / 1000.0 + runtime_.time().realtime);
    std::tm local{};
    localtime_r(&start, &local);
    char date[32];
    std::strftime(date, sizeof date, "%Y-%m-%d_%H-%M-%S", &local);
    std::string name = std::string(date) + "_";
    // Anything but letters, digits and hyphens becomes an underscore, so "Canyon Climb" gives
    // "Canyon_Climb" and a slash cannot add a folder. The cast matters because isalnum is
    // undefined for negative char values.
    for (const char c : label) name += std::isalnum(static_cast<unsigned char>(c)) || c == '-' ? c : '_';
    fs::path path = folder / (name + ".replay");
    // A name already taken gets -2, then -3 and so on, up to -99.
    for (int n = 2; fs::exists(path, ec) && n < 100; ++n) path = folder / (name + "-" + std::to_string(n) + ".replay");
    return SaveCopy(path.string(), error) ? path.string() : std::string();
}

void ReplaySession::Finish() {
    if (writer_) writer_->Finish();
}

int ReplaySession::FramesToRun(const ViewerKeys& keys) {
    if (!run_) return 1;
    // Toggles only when the key goes down: held over ten host frames, it pauses once. While paused
    // the return of 0 makes the loop show the last frame again.
    if (keys.pause && !pauseHeld_) paused_ = !paused_;
    pauseHeld_ = keys.pause;
    if (paused_) return 0;
    return keys.fastForward ? kFastForwardFrames : 1;
}

// Recording starts an empty change set and notes seconds and display size where they differ from
// the last frame. Replaying overwrites both with the recorded values, so the host's own timing
// does not reach the game.
bool ReplaySession::BeforeFrame(long long, FrameSeconds& seconds) {
    if (writer_) {
        current_ = ReplayFrame();
        const std::pair<float, float> now{seconds.game, seconds.real};
        // seconds_ is empty before the first frame, so that frame's seconds are always written.
        if (seconds_ != now) current_.seconds = seconds_ = now;
        const std::pair<int, int> display{runtime_.display().width, runtime_.display().height};
        if (display != display_) current_.display = display_ = display;
        return true;
    }
    if (!run_) return true;
    // Scroll and activation belong to a single frame; cleared here, they do not repeat through the
    // rest of a run.
    frameScroll_ = {};
    frameActivation_ = false;
    // Each entry holds one frame's changes and how many frames it covers. With a count of 3, the
    // changes are applied once and runLeft_ goes 2, 1, 0; the fourth call takes the next entry, or
    // ends the replay when there is none.
    if (runLeft_ == 0) {
        if (nextRun_ >= run_->runs.size()) return false;
        const auto& [frame, count] = run_->runs[nextRun_++];
        runLeft_ = count;
        ApplyChanges(frame);
    }
    --runLeft_;
    ++played_;
    if (seconds_) seconds = {seconds_->first, seconds_->second};
    runtime_.display().width = display_.first;
    runtime_.display().height = display_.second;
    return true;
}

void ReplaySession::AfterFrame(long long) {
    // By now the step has filled current_ through OnFeed and OnActivation, so the frame is
    // complete.
    if (writer_) writer_->AddFrame(current_);
}

bool ReplaySession::EndsAfter(long long) const {
    // True once the last entry is used up, which lets the loop mark that frame as the last one
    // shown.
    return run_ && runLeft_ == 0 && nextRun_ >= run_->runs.size();
}

void ReplaySession::ApplyChanges(const ReplayFrame& f) {
    // Absent parts mean unchanged, so the earlier value stays in force.
    if (f.seconds) seconds_ = f.seconds;
    if (f.display) display_ = *f.display;
    for (const auto& [key, down] : f.keys) feed_.SetKey(key, down);
    for (const auto& a : f.axes) feed_.SetAxis(a.joystick, a.axis, a.value);
    if (f.pointer) feed_.pointer = *f.pointer;
    if (f.pointerPresent) feed_.pointerPresent = *f.pointerPresent;
    if (f.joysticks) feed_.joystickNames = *f.joysticks;
    if (f.fingers) feed_.fingers = *f.fingers;
    frameScroll_ = f.scroll;
    frameActivation_ = f.activation;
}

void ReplaySession::OnFeed(InputFeed& feed) {
    if (writer_) {
        NoteChanges(feed);
        return;
    }
    if (!run_) return;
    // The devices' own state gives way to the recorded one, entirely.
    feed.keys = feed_.keys;
    feed.axes = feed_.axes;
    feed.joystickNames = feed_.joystickNames;
    feed.pointer = feed_.pointer;
    feed.pointerPresent = feed_.pointerPresent;
    feed.scroll = frameScroll_;
    feed.fingers = feed_.fingers;
    // Input drops lifted fingers after this frame; the played state follows it.
    std::erase_if(feed_.fingers, [](const InputFeed::Finger& f) { return !f.down; });
}

// Compares the polled feed with the one from the frame before and writes the differences into
// current_.
void ReplaySession::NoteChanges(const InputFeed& feed) {
    if (feed.keys != feed_.keys)
        for (int k = 0; k < kKeyCount; ++k)
            if (feed.keys.test(static_cast<std::size_t>(k)) != feed_.keys.test(static_cast<std::size_t>(k)))
                current_.keys.emplace_back(static_cast<Key>(k), feed.keys.test(static_cast<std::size_t>(k)));
    // Joysticks and axes are stored counting from 1, so axes[0][2] is written as joystick 1, axis
    // 3.
    for (int j = 0; j < kMaxJoysticks; ++j)
        for (int a = 0; a < kJoystickAxes; ++a)
            if (feed.axes[j][a] != feed_.axes[j][a]) current_.axes.push_back({j + 1, a + 1, feed.axes[j][a]});
    if (feed.pointer != feed_.pointer) current_.pointer = feed.pointer;
    if (feed.pointerPresent != feed_.pointerPresent) current_.pointerPresent = feed.pointerPresent;
    // Copied without comparing, as scroll is an amount for this frame and not a lasting state.
    current_.scroll = feed.scroll;
    if (feed.joystickNames != feed_.joystickNames) current_.joysticks = feed.joystickNames;
    const auto sameFinger = [](const InputFeed::Finger& a, const InputFeed::Finger& b) {
        return a.id == b.id && a.position == b.position && a.down == b.down;
    };
    // The four-iterator form also compares lengths, so a finger added or gone counts as a change;
    // the whole list is then stored.
    if (!std::equal(feed.fingers.begin(), feed.fingers.end(), feed_.fingers.begin(), feed_.fingers.end(), sameFinger))
        current_.fingers = feed.fingers;
    feed_ = feed;
    // A finger lifted in this frame is recorded once as up; removed here, its absence in the next
    // frame is not a change.
    std::erase_if(feed_.fingers, [](const InputFeed::Finger& f) { return !f.down; });
}

// Recording lets the scene become active at once and marks the frame. Replaying holds it back
// until the frame that carries the mark, however early the load is ready.
bool ReplaySession::OnActivation() {
    if (writer_) {
        current_.activation = true;
        return true;
    }
    return !run_ || frameActivation_;
}

}  // namespace engine
