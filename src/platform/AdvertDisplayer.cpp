/*
 * Passes advert requests to a provider and sorts out how they end. A rewarded advert counts and
 * raises its event only on Completed, while an interstitial reports its end whatever the outcome.
 */
#include "platform/AdvertDisplayer.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

namespace platform {

AdvertProvider* AdvertDisplayer::Provider() {
    // A provider found here is kept for later calls; while there is none, each call searches
    // again.
    if (!provider) provider = object()->GetComponent<AdvertProvider>();
    return provider.get();
}

bool AdvertDisplayer::ShowRewardedAd() {
    AdvertProvider* p = Provider();
    if (!p) {
        log().Warning("[AdvertDisplayer] no advert provider; the rewarded advert is not shown");
        return false;
    }
    // The callback holds a reference it can test, because the displayer may be gone when the
    // advert ends.
    engine::Ref<AdvertDisplayer> self(this);
    const bool shown = p->Show(AdvertProvider::Kind::Rewarded, [self](AdvertProvider::Outcome outcome) {
        AdvertDisplayer* d = self.get();
        if (!d || outcome != AdvertProvider::Outcome::Completed) return;
        // Counted before the event, so listeners that read rewardedCompleted() find this advert
        // included.
        ++d->completed_;
        d->rewardedAdCompleted.Raise();
    });
    if (!shown) log().Info("[AdvertDisplayer] the rewarded advert cannot be shown now");
    return shown;
}

bool AdvertDisplayer::ShowInterstitialAd(std::function<void()> onClosed) {
    AdvertProvider* p = Provider();
    if (!p) {
        log().Warning("[AdvertDisplayer] no advert provider; the interstitial advert is not shown");
        return false;
    }
    return p->Show(AdvertProvider::Kind::Interstitial, [closed = std::move(onClosed)](AdvertProvider::Outcome) {
        if (closed) closed();
    });
}

bool AdvertDisplayer::IsShowing() const {
    // This method is const, so it searches without storing what it finds.
    const AdvertProvider* p = provider.get();
    if (!p) p = object()->GetComponent<AdvertProvider>();
    return p && p->IsShowing();
}

}  // namespace platform
