/*
 * Drives a run by asking the host for a turn, the tap for how many frames to run in it, and the
 * runtime for each step. The frame count is shared by host and tap as the frame's index.
 */
#include "engine/app/FrameLoop.h"

#include "engine/app/StopSignals.h"
#include "engine/core/Runtime.h"

namespace engine {

long long RunFrameLoop(Runtime& runtime, FrameHost& host, long long frameLimit, FrameTap* tap) {
    long long frames = 0;
    while (!runtime.quitRequested() && StopSignal() == 0 && (frameLimit < 0 || frames < frameLimit)) {
        if (!host.BeginFrame(frames)) break;
        const FrameSeconds hostSeconds = host.NextFrameSeconds();
        const int steps = tap ? tap->FramesToRun(host.viewerKeys()) : 1;
        if (steps <= 0) host.ShowAgain();
        for (int i = 0; i < steps; ++i) {
            // A fresh copy per step, so seconds the tap replaced in one frame do not carry into
            // the next.
            FrameSeconds seconds = hostSeconds;
            if (tap && !tap->BeforeFrame(frames, seconds)) return frames;
            runtime.Step(seconds.game, seconds.real);
            if (tap) tap->AfterFrame(frames);
            // With a limit of 10, 8 frames run and 4 steps asked for, frame 9 is the last: it is
            // shown and the other two steps are dropped.
            const bool last = (frameLimit >= 0 && frames + 1 >= frameLimit) || (tap && tap->EndsAfter(frames));
            // Frames run ahead are not shown: the host sees the last of them.
            if (i + 1 == steps || last || runtime.quitRequested() || StopSignal() != 0) {
                host.EndFrame(frames++, last);
                break;
            }
            ++frames;
        }
    }
    return frames;
}

}  // namespace engine
