#include "engine/render/ViewScale.h"

#include <algorithm>
#include <cmath>

#include "engine/settings/SettingsStore.h"

namespace engine {

bool DynamicResolutionOn(const std::optional<bool>& commandLine, SettingsStore& settings) {
    return commandLine.value_or(settings.GetInt(kDynamicResolutionKey, 1) != 0);
}

namespace {

constexpr double kHigh = 0.90;       // of the budget: late enough to draw fewer pixels
constexpr double kAim = 0.75;        // of the budget: where a step down aims
constexpr double kLow = 0.55;        // of the budget: cheap enough to step back up
constexpr float kStepUp = 0.05f;
constexpr float kGrain = 1.0f / 32.0f;  // scales come in steps, so targets are not resized each frame
constexpr double kPaid = 0.90;       // a step down that left the frames above this share of their
                                     // time saved too little: the frame is not bound by its pixels
constexpr int kHold = 600;           // frames full size is then first kept before trying again
constexpr int kLongestHold = 16 * kHold;

}  // namespace

float ViewScaleGovernor::Update(double workMs, double budgetMs) {
    if (!(budgetMs > 0.0) || !std::isfinite(workMs) || workMs < 0.0) return scale_;
    if (warmUp_ > 0) {
        --warmUp_;
        return scale_;
    }
    recent_[static_cast<std::size_t>(frames_ % kWindow)] = workMs;
    if (++frames_ < kWindow) return scale_;
    frames_ = kWindow + frames_ % kWindow;  // keeps the ring's position, never overflows
    std::array<double, kWindow> sorted = recent_;
    std::nth_element(sorted.begin(), sorted.begin() + kWindow / 2, sorted.end());
    const double typical = sorted[kWindow / 2];
    float next = scale_;
    const bool judgingStepDown = stepDownFrom_ > 0.0f;
    if (held_ > 0) {
        --held_;
    } else if (judgingStepDown && typical > kPaid * before_) {
        // Fewer pixels did not make the frame cheaper: back to where it was, and stay there a while.
        next = stepDownFrom_;
        holdFor_ = holdFor_ == 0 ? kHold : std::min(2 * holdFor_, kLongestHold);
        held_ = holdFor_;
    } else {
        if (judgingStepDown) holdFor_ = 0;  // it paid: the frames are bound by their pixels
        if (typical > kHigh * budgetMs) {
            // Cost goes with the pixels: aim the scale's square at the share of the time wanted.
            next = scale_ * static_cast<float>(std::sqrt(kAim * budgetMs / typical));
            next = std::floor(next / kGrain) * kGrain;
        } else if (typical < kLow * budgetMs) {
            next = scale_ + kStepUp;
        }
    }
    next = std::clamp(next, kMinimum, 1.0f);
    stepDownFrom_ = next < scale_ && held_ == 0 ? scale_ : 0.0f;
    before_ = typical;
    if (next != scale_) {
        scale_ = next;
        frames_ = 0;
    }
    return scale_;
}

}  // namespace engine
