#pragma once
// Switches between full-screen panels (UIScreen), each known by its id. A switch slides the
// new screen in and the old one out sideways: forward brings the new one in from the right
// and sends the old one out to the left, going back does the reverse. A screen can also be
// shown as an overlay over the current one and slid out again. Slides run on platform::Tween,
// measured in wall-clock milliseconds. At start every screen is parked one width to the left
// and the "main" screen is shown without animation.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "framework/SingletonComponent.h"
#include "framework/UIScreen.h"

namespace framework {

class UIScreenController : public SingletonComponent<UIScreenController> {
public:
    using TweenFinished = std::function<void()>;
    // From the current screen's id (none when there is no current screen) to the new one's.
    using SwitchingScreens = std::function<void(std::optional<std::string> fromId, const std::string& toId, bool overlay)>;

    static constexpr const char* MainScreenId = "main";  // shown at start
    static constexpr const char* GameScreenId = "game";

    // Duration of one slide, in milliseconds of wall-clock time; set in the scene.
    float animationSpeed = 350.0f;
    // Every screen; set in the scene.
    std::vector<engine::Ref<UIScreen>> uiScreens;
    // Called on every switch; empty unless set.
    SwitchingScreens OnSwitchingScreens;

    float AnimationSpeed() const { return animationSpeed; }
    // The id of the screen shown last, or "" when there is none.
    std::string CurrentScreenId() const;
    UIScreen* currentScreen() const { return currentUIScreen_.get(); }
    // True from the start of an animated show until its slide ends.
    bool isAnimating() const { return isAnimating_; }

    // Switches to the screen `id`. Dropped without a word while an animated show runs; an
    // unknown id is logged and changes nothing. Without `overlay` the current screen slides
    // out; with it the current screen stays and the new one becomes current. Without
    // `animate` both jump to their ends and `onTweenFinished` is never called. Any show or hide
    // first ends a slide still running on the screens it moves.
    void Show(const std::string& id, bool back = false, bool animate = true, bool overlay = false,
              TweenFinished onTweenFinished = {}, const std::string& data = "");
    // Slides the screen `id` out to the left, animated; the current screen does not change.
    void HideOverlay(const std::string& id, TweenFinished onTweenFinished = {});

    // The first screen with exactly this id; logs an error and returns null when none has it.
    UIScreen* GetScreenInfo(const std::string& id) const;

protected:
    void OnFirstFrame() override;

private:
    void ShowScreen(UIScreen& screen, bool animate, bool back, TweenFinished onTweenFinished, const std::string& data);
    void HideScreen(UIScreen& screen, bool animate, bool back, TweenFinished onTweenFinished);
    // Ends a slide still running on `screen` (its finish callback runs), so that a jump or a
    // new slide is not overwritten by the old one's later frames.
    void EndSlide(UIScreen& screen);
    void Slide(UIScreen& screen, float fromX, float toX, float worldFromX, float worldToX, bool animate,
               TweenFinished onFinished);

    engine::Ref<UIScreen> currentUIScreen_;
    bool isAnimating_ = false;
};

}  // namespace framework
