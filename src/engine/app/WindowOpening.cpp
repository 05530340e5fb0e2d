/*
 * Runs Open once, on thread_ or inside the constructor, which fills opened_ and leaves the context
 * current on no thread. Take and the destructor join before they touch opened_, so the join is the
 * only synchronisation and no lock is needed.
 */
#include "engine/app/WindowOpening.h"

#include <utility>

#include "engine/render/GlBackend.h"

namespace engine {

WindowOpening::WindowOpening(WindowOptions options, bool ownThread) {
    relay_.SetEcho(false);
    opened_.start = Clock::now();
    // Read before the next line overwrites it: Take shows the window only if the caller had not
    // asked for a hidden one.
    show_ = !options.hidden;
    options.hidden = true;
    if (ownThread)
        thread_ = std::thread([this, options = std::move(options)] {
            Open(options);
            Window::LeaveThread();
        });
    else Open(options);
}

void WindowOpening::Open(const WindowOptions& options) {
    opened_.window = Window::Open(options, opened_.error);
    opened_.opened = Clock::now();
    if (!opened_.window) return;
    std::string error;
    opened_.renderer = CreateGlBackend(relay_, error);
    if (!opened_.renderer) opened_.error = "the renderer cannot start: " + error;
    // A context is current on one thread at a time: the taker makes it its own.
    opened_.window->ReleaseContext();
}

WindowOpening::Opened WindowOpening::Take(Log& log) {
    if (thread_.joinable()) thread_.join();
    taken_ = true;
    relay_.ForwardTo(&log);
    if (opened_.window) {
        opened_.window->MakeCurrent();
        if (show_) opened_.window->Show();
    }
    return std::move(opened_);
}

WindowOpening::~WindowOpening() {
    // Open writes to this object's members, so they must outlive the thread.
    if (thread_.joinable()) thread_.join();
    if (taken_ || !opened_.window) return;
    opened_.window->MakeCurrent();  // GPU objects go while their context is current
    opened_.renderer.reset();
    opened_.window.reset();
}

}  // namespace engine
