#include "engine/app/Window.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstdint>
#include <cstring>

#include "engine/core/DriverAllocations.h"
#include "engine/render/Draw2D.h"

namespace engine {

namespace {

// Starts the windowing library's video part on a real display; false, with `error` saying why,
// when there is none. The offscreen driver counts only when asked for by name.
bool StartVideo(std::string& error) {
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // Only the drivers the environment names are tried, so a missing one stays quiet.
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (const char* v = std::getenv("SDL_VIDEODRIVER"); !(v && *v))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, wayland && *wayland ? "wayland,x11" : "x11");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display: ") + SDL_GetError();
        return false;
    }
    const char* requested = std::getenv("SDL_VIDEODRIVER");
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && std::strcmp(driver, "offscreen") == 0 && !(requested && std::strcmp(requested, "offscreen") == 0)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        error = "no display (set DISPLAY, or SDL_VIDEODRIVER=offscreen to draw without one)";
        return false;
    }
    return true;
}

// Hands `image` (rows bottom to top) to the window as its icon.
void SetIcon(SDL_Window* window, const Image& image) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, image.width, image.height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return;
    const std::size_t row = static_cast<std::size_t>(image.width) * 4;
    for (int y = 0; y < image.height; ++y)
        std::memcpy(static_cast<std::uint8_t*>(surface->pixels) + static_cast<std::size_t>(y) * surface->pitch,
                    &image.pixels[static_cast<std::size_t>(image.height - 1 - y) * row], row);
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
}

// The video part DisplayUsable started, left running for the window that follows: starting it
// again would connect to the display a second time (20 ms of the launch here).
bool heldVideo = false;

}  // namespace

struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool vsync = false;
    bool ownsVideo = false;
};

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Window::~Window() {
    if (impl_->context) SDL_GL_DeleteContext(impl_->context);
    if (impl_->window) SDL_DestroyWindow(impl_->window);
    if (impl_->ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Window::DisplayNamed() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
        if (const char* v = std::getenv(name); v && *v) return true;
    return false;
}

bool Window::DisplayUsable(std::string& error) {
    if (!DisplayNamed()) {
        error = "no display to open the window on (DISPLAY and WAYLAND_DISPLAY are unset)";
        return false;
    }
    if (heldVideo) return true;
    if (!StartVideo(error)) return false;
    heldVideo = true;
    return true;
}

void Window::ReleaseDisplay() {
    if (!heldVideo) return;
    heldVideo = false;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::unique_ptr<Window> Window::Open(const WindowOptions& o, std::string& error) {
    auto impl = std::make_unique<Impl>();
    // Menus leave the screensaver to the desktop (StartVideo allows it); play screens hold it off.
    if (heldVideo) heldVideo = false;  // the window takes it over
    else if (!StartVideo(error)) return nullptr;
    impl->ownsVideo = true;
    const char* driver = SDL_GetCurrentVideoDriver();

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // High-density screens get their full pixel count; sizes in points stay as asked.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    flags |= o.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;

    // Multisampling first; some drivers refuse it, so fall back to none.
    for (int samples : {o.samples, 0}) {
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 0 ? samples : 0);
        impl->window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width,
                                        o.height, flags);
        if (impl->window) impl->context = SDL_GL_CreateContext(impl->window);
        if (impl->context) break;
        if (impl->window) SDL_DestroyWindow(impl->window);
        impl->window = nullptr;
        if (samples == 0) break;
    }
    if (!impl->context) {
        error = std::string("no OpenGL ES 3 context: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GL_MakeCurrent(impl->window, impl->context);
    if (o.icon) SetIcon(impl->window, *o.icon);
    SDL_SetWindowMinimumSize(impl->window, std::min(o.minWidth, o.width), std::min(o.minHeight, o.height));
    KeepDriverModulesLoaded();
    // The offscreen driver shows nothing, so its swap never waits for a screen even when it
    // accepts an interval: the loop then paces itself, and a run there keeps to real time.
    const bool shown = !(driver && std::strcmp(driver, "offscreen") == 0);
    impl->vsync = shown && o.vsync && (SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0);
    if (!impl->vsync) SDL_GL_SetSwapInterval(0);
    return std::unique_ptr<Window>(new Window(std::move(impl)));
}

int Window::width() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return w;
}

int Window::height() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return h;
}

Window::PointScale Window::pixelsPerPoint() const {
    int pw = 0, ph = 0, w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl_->window, &pw, &ph);
    SDL_GetWindowSize(impl_->window, &w, &h);
    PointScale s;
    if (w > 0 && pw > 0) s.x = static_cast<float>(pw) / static_cast<float>(w);
    if (h > 0 && ph > 0) s.y = static_cast<float>(ph) / static_cast<float>(h);
    return s;
}

bool Window::fullscreen() const { return (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN) != 0; }

bool Window::SetFullscreen(bool on) {
    return SDL_SetWindowFullscreen(impl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0;
}

void Window::KeepAwake(bool on) {
    if (on) SDL_DisableScreenSaver();
    else SDL_EnableScreenSaver();
}

bool Window::keptAwake() const { return SDL_IsScreenSaverEnabled() == SDL_FALSE; }

void Window::Present() { SDL_GL_SwapWindow(impl_->window); }
void Window::MakeCurrent() { SDL_GL_MakeCurrent(impl_->window, impl_->context); }
void Window::ReleaseContext() { SDL_GL_MakeCurrent(impl_->window, nullptr); }

void Window::LeaveThread() { SDL_TLSCleanup(); }
void Window::Show() { SDL_ShowWindow(impl_->window); }
bool Window::vsync() const { return impl_->vsync; }

int Window::refreshRate() const {
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(impl_->window);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
    return 60;
}

unsigned Window::id() const { return SDL_GetWindowID(impl_->window); }

std::string Window::driver() const {
    const char* d = SDL_GetCurrentVideoDriver();
    return d ? d : "";
}

}  // namespace engine
