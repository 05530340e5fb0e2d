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

class FrameHost {
public:
    virtual ~FrameHost() = default;
    // Before frame `frame` (0 is the first); false ends the run without that frame.
    virtual bool BeginFrame(long long frame) = 0;
    // The seconds of the frame about to run; called once a frame, after BeginFrame.
    virtual FrameSeconds NextFrameSeconds() = 0;
    // After the runtime has run frame `frame`; `last` when the frame limit ends the run after it.
    virtual void EndFrame(long long frame, bool last) {}
};

// Runs frames of `runtime` through `host` until the game quits, `frameLimit` frames have run
// (negative: no limit), a stop signal came or the host ends the run. Returns the number of
// frames run.
long long RunFrameLoop(Runtime& runtime, FrameHost& host, long long frameLimit);

}  // namespace engine
