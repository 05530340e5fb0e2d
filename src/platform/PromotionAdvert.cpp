/*
 * Runs one advert at a time, from Show to Finish, which hands the outcome to the caller's
 * callback. While it runs, OnFrame retakes the selection, updates the countdown and ends a
 * rewarded advert whose time is up; an interstitial waits for Close. The time left is worked out
 * afresh from startedAt_ at each call, not counted down.
 */
#include "platform/PromotionAdvert.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"

namespace platform {

void PromotionAdvert::OnFirstFrame() {
    // An advert may have been started before the first frame; its overlay then has to stay live.
    if (!showing_)
        if (auto* o = overlay.get()) o->SetLive(false);
}

bool PromotionAdvert::Show(Kind kind, Done done) {
    if (showing_) return false;
    if (!isLiveAndEnabled()) {
        log().Warning("[PromotionAdvert] inactive; no advert is shown");
        return false;
    }
    showing_ = true;
    kind_ = kind;
    startedAt_ = time().realtime;
    duration_ = std::max(0.0f, kind == Kind::Rewarded ? rewardedSeconds : interstitialSeconds);
    // The countdown is never -1, so the Refresh below writes the text even if the last advert
    // ended on the same number.
    shownSeconds_ = -1;
    done_ = std::move(done);
    if (auto* o = overlay.get()) o->SetLive(true);
    if (auto* l = closeLabel.get()) l->text = kind == Kind::Rewarded ? "Skip" : "Close";
    HoldSelection();
    Refresh();
    return true;
}

float PromotionAdvert::SecondsLeft() const {
    if (!showing_) return 0.0f;
    return std::max(0.0f, duration_ - static_cast<float>(time().realtime - startedAt_));
}

void PromotionAdvert::Refresh() {
    const float left = SecondsLeft();
    // Rounds up, so 4.2 seconds left reads 5. The small subtraction keeps 3.00001 from reading 4.
    const int whole = static_cast<int>(std::ceil(left - 1e-4f));
    if (auto* b = closeButton.get()) b->interactable = kind_ == Kind::Rewarded || whole == 0;
    if (whole == shownSeconds_) return;
    shownSeconds_ = whole;
    if (auto* t = countdownText.get()) {
        if (kind_ == Kind::Rewarded)
            t->text = rewardCountdown + std::to_string(whole);
        else
            t->text = whole > 0 ? "Close in " + std::to_string(whole) : "";
    }
}

void PromotionAdvert::OnFrame() {
    if (!showing_) return;
    HoldSelection();
    Refresh();
    if (kind_ == Kind::Rewarded && SecondsLeft() <= 0.0f) Finish(Outcome::Completed);
}

void PromotionAdvert::Close() {
    if (!showing_) return;
    if (kind_ == Kind::Rewarded) {
        Finish(Outcome::Closed);
        return;
    }
    if (SecondsLeft() > 0.0f) return;  // not yet: the countdown is still running
    Finish(Outcome::Completed);
}

void PromotionAdvert::OnDisabled() {
    // Disabling ends even an interstitial whose time has run out as Closed, so the caller still
    // hears an outcome.
    if (showing_) Finish(Outcome::Closed);
}

void PromotionAdvert::HoldSelection() {
    engine::Button* close = closeButton.get();
    if (!close) return;
    engine::EventSystem& events = engine::EventSystem::Of(runtime());
    engine::SceneObject* now = events.currentSelected();
    if (now == close->object()) return;
    selectedBefore_ = now;  // the page beneath chose it meanwhile: it gets it back at the end
    events.SetSelected(close->object());
}

void PromotionAdvert::Finish(Outcome outcome) {
    showing_ = false;
    if (auto* o = overlay.get()) o->SetLive(false);
    if (engine::Button* close = closeButton.get()) {
        engine::EventSystem& events = engine::EventSystem::Of(runtime());
        if (events.currentSelected() == close->object()) events.SetSelected(selectedBefore_.get());
    }
    selectedBefore_ = nullptr;
    // The callback is moved out and the state cleared before it runs, so it may call Show again
    // without the new advert's done_ being wiped.
    Done done = std::move(done_);
    done_ = nullptr;
    if (done) done(outcome);
}

}  // namespace platform
