#pragma once
// The adverts the game shows: rewarded adverts that grant coins when watched to the end, and
// interstitial adverts between games. What is shown comes from the provider (on the desktop,
// the game's own promotion). A rewarded advert raises rewardedAdCompleted only when it was
// watched to the end; listeners then grant `rewardedAdCoins` coins.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "platform/AdvertProvider.h"

namespace platform {

class AdvertDisplayer : public engine::Component {
public:
    // Coins a rewarded advert watched to the end grants.
    int rewardedAdCoins = 25;
    // Shows the adverts; empty: the first provider on this object, found at first use.
    engine::Ref<AdvertProvider> provider;

    // Raised when a rewarded advert was watched to the end.
    engine::Event<> rewardedAdCompleted;

    // Shows a rewarded advert; false (with a log line) when none can be shown now.
    bool ShowRewardedAd();
    // Shows an interstitial advert; `onClosed` runs when it has gone. False when none can be
    // shown now (then `onClosed` is not called).
    bool ShowInterstitialAd(std::function<void()> onClosed = {});
    // True while an advert is on screen.
    bool IsShowing() const;

    // Rewarded adverts watched to the end so far.
    int rewardedCompleted() const { return completed_; }

private:
    AdvertProvider* Provider();
    int completed_ = 0;
};

}  // namespace platform
