#pragma once
// The desktop's advert provider: a full-screen promotion of the race with a visible countdown
// and a close button. A rewarded advert completes when its countdown has run out (the
// promotion then closes by itself); closing it earlier skips it and earns nothing. An
// interstitial advert can be closed once its countdown has run out. Countdowns run on real
// time, so a paused game does not stop them. While it shows, it holds the keyboard and pad
// selection on its close button, so a Return meant for it never presses a button beneath;
// closing it gives the selection back.
#include <string>

#include "engine/core/Ref.h"
#include "platform/AdvertProvider.h"

namespace engine {
class Button;
class SceneObject;
class Text;
}  // namespace engine

namespace platform {

class PromotionAdvert : public AdvertProvider {
public:
    float rewardedSeconds = 5.0f;      // real seconds a rewarded advert lasts
    float interstitialSeconds = 3.0f;  // real seconds before an interstitial can be closed
    std::string rewardCountdown = "Your coins in ";  // before the seconds left of a rewarded advert

    engine::Ref<engine::SceneObject> overlay;  // the promotion, shown while an advert runs
    engine::Ref<engine::Text> countdownText;   // "Your coins in 4", "Close in 2"
    engine::Ref<engine::Button> closeButton;   // calls Close
    engine::Ref<engine::Text> closeLabel;      // "Skip" or "Close"

    bool Show(Kind kind, Done done) override;
    bool IsShowing() const override { return showing_; }
    // The close button: skips a rewarded advert (nothing earned), closes an interstitial once
    // its countdown has run out, and is refused before that.
    void Close();
    // Real seconds left on the countdown (0 once run out or when nothing shows).
    float SecondsLeft() const;

protected:
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnDisabled() override;

private:
    void Finish(Outcome outcome);
    void Refresh();
    void HoldSelection();

    bool showing_ = false;
    Kind kind_ = Kind::Interstitial;
    double startedAt_ = 0.0;
    float duration_ = 0.0f;
    int shownSeconds_ = -1;
    Done done_;
    engine::Ref<engine::SceneObject> selectedBefore_;  // what the selection was on under the advert
};

}  // namespace platform
