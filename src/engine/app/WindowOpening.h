#pragma once
// Opens the window, its OpenGL ES context and the renderer on a thread of their own. Loading
// the GL driver is most of the opening, and it needs nothing of the game, so it runs while the
// main thread builds the first scene; Take then hands everything over with the context current
// on the taking thread. Nothing else touches the windowing library while the thread runs. The
// window stays hidden until taken, so a run that stops before its first frame shows nothing.
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "engine/app/Window.h"
#include "engine/base/Log.h"
#include "engine/render/RenderFrame.h"

namespace engine {

class WindowOpening {
public:
    using Clock = std::chrono::steady_clock;

    // Starts opening at once, on a thread of its own or (`ownThread` false) here and now.
    explicit WindowOpening(WindowOptions options, bool ownThread = true);
    // Waits for the thread; a window and renderer not taken are closed here.
    ~WindowOpening();
    WindowOpening(const WindowOpening&) = delete;
    WindowOpening& operator=(const WindowOpening&) = delete;

    struct Opened {
        std::unique_ptr<Window> window;           // null when none opened (`error` says why)
        std::unique_ptr<RenderBackend> renderer;  // null when it cannot start (`error` says why)
        std::string error;
        Clock::time_point start, opened;          // when opening began, when the window stood
    };
    // Waits for the opening and hands it over, once. The renderer writes to `log` from now on;
    // this object must outlive the renderer, whose log it relays.
    Opened Take(Log& log);

private:
    void Open(const WindowOptions& options);

    Log relay_;  // the renderer's log: kept until Take, then passed on
    Opened opened_;
    bool show_ = true;
    bool taken_ = false;
    std::thread thread_;
};

}  // namespace engine
