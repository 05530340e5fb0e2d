#pragma once
// The desktop window with its OpenGL ES 3 context. Keeps the windowing library out of the
// header; the windowed loop and the GL smoke tests open one.
#include <memory>
#include <string>

namespace engine {

struct Image;

struct WindowOptions {
    std::string title = "Holeshot";
    int width = 1280, height = 720;  // pixels
    bool fullscreen = false;         // desktop-sized full screen
    bool resizable = true;
    bool vsync = true;               // when the driver offers it
    int samples = 0;                 // multisampling of the window itself; the renderer multisamples on its own
    bool hidden = false;             // no visible window (tests)
    std::shared_ptr<const Image> icon;  // the window's icon; null: the desktop's default
    // The player cannot make the window smaller than this; a smaller size asked for on the
    // command line is kept (screenshots, tests) and becomes the minimum instead.
    int minWidth = 480, minHeight = 480;
};

class Window {
public:
    // Opens a window and makes its context current. Null, with `error` saying why, when no
    // display can be used. The offscreen video driver is only taken when asked for through
    // SDL_VIDEODRIVER, so a machine without a display does not open an invisible window.
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
    // Whether the environment names a display at all (X11, Wayland, or a video driver asked
    // for by name); without one there is no point in trying.
    static bool DisplayNamed();
    // Whether a window could open at all: a display is named and answers. False, with `error`
    // saying why, when not; checked before a run writes anything. When true, the connection
    // is kept for the next Open, or until ReleaseDisplay.
    static bool DisplayUsable(std::string& error);
    static void ReleaseDisplay();
    // Frees what the windowing library keeps for the calling thread (its current context, its
    // last error). A thread of our own that opened or handed over a window calls it last.
    static void LeaveThread();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Size of the drawable area in pixels (on a high-density screen more than the window's
    // size in the desktop's points).
    int width() const;
    int height() const;
    // Drawable pixels per window point, across and up (1 but on high-density screens): mouse
    // positions come in points.
    struct PointScale {
        float x = 1.0f, y = 1.0f;
    };
    PointScale pixelsPerPoint() const;
    bool fullscreen() const;
    // Switches between desktop full screen and the window; false when refused.
    bool SetFullscreen(bool on);
    // Keeps the screensaver (and screen blanking) away while on; the desktop's own rules while off.
    void KeepAwake(bool on);
    bool keptAwake() const;
    // Shows the drawn frame.
    void Present();
    // Makes the window's context current on the calling thread, or lets go of it there (a
    // context is current on one thread at a time).
    void MakeCurrent();
    void ReleaseContext();
    // Shows a window opened hidden.
    void Show();
    bool vsync() const;
    // Refresh rate of the window's display in frames per second (60 when unknown).
    int refreshRate() const;
    // The windowing library's id of this window (to match events).
    unsigned id() const;
    // Name of the video driver in use ("x11", "wayland", "offscreen", ...).
    std::string driver() const;

private:
    struct Impl;
    explicit Window(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
