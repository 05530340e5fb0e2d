#pragma once
#include <array>
#include <optional>
// Dynamic resolution: the scale (0.5 to 1 of each side) at which the 3D views are drawn,
// following how long frames take to make, judged on the median of the last few frames (a
// lone slow frame, a scene loading, is no reason). Frames that run late bring it down at once,
// as far as their cost says (the cost of drawing goes with the pixels, the square of the scale); frames
// that are cheap bring it back up a step at a time. A step down that saves next to nothing (a
// frame bound by something else than its pixels) is undone, and full size kept for ten seconds,
// twice as long after each further such step, up to nearly three minutes: each try costs a
// frame (a new target, and on a software renderer every shading program built again for it).
// The screen-space overlay (the HUD) is always drawn at full size. The first half second is not judged: a new scene's first frames
// build its shading programs and pictures, which says nothing of what its pixels cost (a
// step down there made a second set of buffers for nothing, 13 MB at 1080p).
namespace engine {

class SettingsStore;

// The stored choice (1 on, 0 off; on when unset), which the race menu's settings page switches.
inline constexpr const char* kDynamicResolutionKey = "DynamicResolution";

// Whether the 3D views follow the frame time: the command line's choice for this run when it
// made one, else the stored setting.
bool DynamicResolutionOn(const std::optional<bool>& commandLine, SettingsStore& settings);

class ViewScaleGovernor {
public:
    static constexpr float kMinimum = 0.5f;

    // Takes one frame's working time and the time a frame may take (milliseconds); returns the
    // scale for the next frame.
    float Update(double workMs, double budgetMs);
    float scale() const { return scale_; }

private:
    static constexpr int kWindow = 12;  // frames judged together
    static constexpr int kWarmUp = 30;  // frames not judged at the start
    float scale_ = 1.0f;
    int warmUp_ = kWarmUp;
    std::array<double, kWindow> recent_{};  // working times since the last change, a ring
    int frames_ = 0;                        // frames measured since the last change
    float stepDownFrom_ = 0.0f;             // the scale before the last step down, while judged
    double before_ = 0.0;                   // the median working time before the last change
    int held_ = 0;                          // frames left before stepping down may be tried again
    int holdFor_ = 0;                       // how long the next step down that does not pay holds
};

}  // namespace engine
