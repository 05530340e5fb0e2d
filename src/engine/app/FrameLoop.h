#pragma once
// The one frame loop of a run, shared by the headless runner and the windowed loop: it runs
// frames until the game quits, the frame limit is reached, a stop signal came (StopSignals.h)
// or the host ends the run, and counts the frames it ran (the count the report gives). What differs between the two runs (where a
// frame's seconds come from, window events, presenting, pacing) is the host's part.
namespace engine {

class Runtime;

// The seconds of one frame.
struct FrameSeconds {
    float game = 0.0f;  // what the runtime steps by (before its game speed)
    float real = 0.0f;  // the real time the frame stands for
};

// The keys a viewer of a windowed replay holds: pause (toggles when it goes down), fast forward.
struct ViewerKeys {
    bool pause = false;
    bool fastForward = false;
};

class FrameHost {
public:
    virtual ~FrameHost() = default;
    // Before frame `frame` (0 is the first); false ends the run without that frame.
    virtual bool BeginFrame(long long frame) = 0;
    // The seconds of the frame about to run; called once a frame, after BeginFrame.
    virtual FrameSeconds NextFrameSeconds() = 0;
    // After the runtime has run frame `frame`; `last` when the frame limit ends the run after it.
    virtual void EndFrame(long long frame, bool last) {}
    // The viewer's keys, read after BeginFrame (none when headless).
    virtual ViewerKeys viewerKeys() { return {}; }
    // Shows the last frame again without running one (a paused replay).
    virtual void ShowAgain() {}
};

// Sees every frame of a run (a recording) or decides it (a replay): how many frames to run for
// one frame of the host, each frame's seconds, and where the run ends.
class FrameTap {
public:
    virtual ~FrameTap() = default;
    // Frames to run before the host's next frame: 0 holds the picture (paused), more than 1
    // runs ahead (fast forward).
    virtual int FramesToRun(const ViewerKeys&) { return 1; }
    // Before frame `frame`: may replace its seconds; false ends the run without it.
    virtual bool BeforeFrame(long long frame, FrameSeconds& seconds) = 0;
    // After the runtime has run frame `frame`.
    virtual void AfterFrame(long long frame) {}
    // Whether the run has no frame after `frame`.
    virtual bool EndsAfter(long long frame) const { return false; }
};

// Runs frames of `runtime` through `host` until the game quits, `frameLimit` frames have run
// (negative: no limit), a stop signal came, the host or `tap` ends the run. Returns the number
// of frames run.
long long RunFrameLoop(Runtime& runtime, FrameHost& host, long long frameLimit, FrameTap* tap = nullptr);

}  // namespace engine
