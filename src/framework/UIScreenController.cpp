/*
 * Show is the way in: it finds the screen by id, has ShowScreen slide it in and HideScreen slide
 * the previous one out, tells the listener, then records the new current screen. Both end in
 * Slide, which moves the rect and the world objects together, after EndSlide has finished older
 * tweens. isAnimating_ closes Show while an animated show runs and is cleared by that slide's
 * finish callback; hide slides never set it.
 */
#include "framework/UIScreenController.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/LayoutRect.h"
#include "framework/Utilities.h"
#include "platform/Tween.h"

namespace framework {

std::string UIScreenController::CurrentScreenId() const {
    const UIScreen* s = currentUIScreen_.get();
    return s ? s->id : std::string();
}

UIScreen* UIScreenController::GetScreenInfo(const std::string& id) const {
    for (const auto& s : uiScreens)
        if (UIScreen* screen = s.get(); screen && screen->id == id) return screen;
    log().Error("[UIScreenController] No UIScreen exists with the id " + id);
    return nullptr;
}

// A screen's Initialize runs before its object is set live. Parking comes before the first Show,
// so that "main" is not pushed out again.
void UIScreenController::OnFirstFrame() {
    for (const auto& s : uiScreens) {
        UIScreen* screen = s.get();
        if (!screen) continue;
        screen->Initialize();
        screen->object()->SetLive(true);
        HideScreen(*screen, false, false, {});
    }
    Show(MainScreenId, false, false, false, {}, "");
}

void UIScreenController::Show(const std::string& id, bool back, bool animate, bool overlay,
                              TweenFinished onTweenFinished, const std::string& data) {
    if (isAnimating_) return;
    UIScreen* screen = GetScreenInfo(id);
    if (!screen) return;
    UIScreen* previous = currentUIScreen_.get();
    ShowScreen(*screen, animate, back, std::move(onTweenFinished), data);
    // Showing the current screen again must not slide it straight back out.
    if (!overlay && previous && previous != screen) HideScreen(*previous, animate, back, {});
    // The listener runs before currentUIScreen_ changes, so CurrentScreenId still gives the old id
    // inside it.
    if (OnSwitchingScreens)
        OnSwitchingScreens(previous ? std::optional<std::string>(previous->id) : std::nullopt, id, overlay);
    currentUIScreen_ = screen;
}

void UIScreenController::HideOverlay(const std::string& id, TweenFinished onTweenFinished) {
    if (UIScreen* screen = GetScreenInfo(id)) HideScreen(*screen, true, false, std::move(onTweenFinished));
}

void UIScreenController::EndSlide(UIScreen& screen) {
    if (engine::LayoutRect* rect = screen.RectT())
        platform::Tween::CompleteRunning(*rect->object(), platform::Tween::Coordinate::OffsetX);
    for (const auto& o : screen.worldObjects)
        if (engine::SceneObject* object = o.get()) platform::Tween::CompleteRunning(*object, platform::Tween::Coordinate::WorldX);
}

void UIScreenController::ShowScreen(UIScreen& screen, bool animate, bool back, TweenFinished onTweenFinished,
                                    const std::string& data) {
    EndSlide(screen);
    screen.OnShowing(data);
    const engine::LayoutRect* rect = screen.RectT();
    const float w = rect ? rect->size().x : 0.0f;
    const float W = Utilities::WorldWidth(runtime());
    isAnimating_ = animate;
    // With a width of 1080, a forward show runs from 1080 to 0 and a back show from -1080 to 0.
    // HideScreen mirrors the sign, so both screens travel the same way.
    const float d = back ? -1.0f : 1.0f;
    engine::Ref<UIScreenController> self(this);
    // The slide may outlast the controller, so the lambda checks a Ref instead of using this. The
    // flag is cleared before done runs, so done may itself call Show.
    Slide(screen, d * w, 0.0f, d * W, 0.0f, animate, [self, done = std::move(onTweenFinished)] {
        if (UIScreenController* c = self.get()) c->isAnimating_ = false;
        if (done) done();
    });
}

void UIScreenController::HideScreen(UIScreen& screen, bool animate, bool back, TweenFinished onTweenFinished) {
    EndSlide(screen);
    const engine::LayoutRect* rect = screen.RectT();
    const float w = rect ? rect->size().x : 0.0f;
    const float W = Utilities::WorldWidth(runtime());
    const float d = back ? 1.0f : -1.0f;
    Slide(screen, 0.0f, d * w, 0.0f, d * W, animate, std::move(onTweenFinished));
}

void UIScreenController::Slide(UIScreen& screen, float fromX, float toX, float worldFromX, float worldToX,
                               bool animate, TweenFinished onFinished) {
    if (engine::LayoutRect* rect = screen.RectT()) {
        rect->SetOffsetX(fromX);
        if (animate) {
            platform::Tween::Finished finished;
            // An empty callback must stay empty: wrapped, it would throw std::bad_function_call
            // when the tween ends.
            if (onFinished) finished = [cb = std::move(onFinished)](engine::SceneObject&) { cb(); };
            platform::Tween::MoveOffsetX(*rect, fromX, toX, animationSpeed, platform::Ease::EaseOut,
                                           std::move(finished));
        } else {
            rect->SetOffsetX(toX);
        }
    } else {
        log().Warning("[UIScreenController] The screen " + screen.id + " has no rect transform; it cannot slide");
        // For a show this also clears isAnimating_, which would otherwise block later Show calls.
        if (animate && onFinished) onFinished();  // nobody is left waiting on a slide that cannot run
    }
    for (const auto& o : screen.worldObjects) {
        engine::SceneObject* object = o.get();
        if (!object) continue;
        engine::Transform* t = object->transform();
        engine::vec3 p = t->position();
        // Only x is replaced, so the screen's world objects all share one x while y and z stay.
        p.x = worldFromX;
        t->SetPosition(p);
        if (animate) {
            platform::Tween::MoveWorldX(*t, worldFromX, worldToX, animationSpeed, platform::Ease::EaseOut);
        } else {
            p.x = worldToX;
            t->SetPosition(p);
        }
    }
}

}  // namespace framework
