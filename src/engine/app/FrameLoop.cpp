#include "engine/app/FrameLoop.h"

#include "engine/app/StopSignals.h"
#include "engine/core/Runtime.h"

namespace engine {

long long RunFrameLoop(Runtime& runtime, FrameHost& host, long long frameLimit) {
    long long frames = 0;
    while (!runtime.quitRequested() && StopSignal() == 0 && (frameLimit < 0 || frames < frameLimit)) {
        if (!host.BeginFrame(frames)) break;
        const FrameSeconds seconds = host.NextFrameSeconds();
        runtime.Step(seconds.game, seconds.real);
        host.EndFrame(frames, frameLimit >= 0 && frames + 1 >= frameLimit);
        ++frames;
    }
    return frames;
}

}  // namespace engine
