/*
 * Copies a deployment's advert ids into the controller's fields and answers interstitial requests
 * with false, whatever the settings.
 */
#include "framework/AdsController.h"

#include "platform/DeploymentConfig.h"

namespace framework {

void AdsController::UseDeploymentIds(const platform::DeploymentConfig& config) {
    const auto& ids = config.ads;
    androidBannerAdUnitID = ids.androidBannerAdUnitID;
    androidInterstitialAdUnitID = ids.androidInterstitialAdUnitID;
    admobAndroidAppId = ids.admobAndroidAppId;
    corvidAndroidGameId = ids.corvidAndroidGameId;
    iosBannerAdUnitID = ids.iosBannerAdUnitID;
    iosInterstitialAdUnitID = ids.iosInterstitialAdUnitID;
    admobIOSAppId = ids.admobIOSAppId;
    corvidIOSGameId = ids.corvidIOSGameId;
    placementId = ids.placementId;
}

bool AdsController::ShowInterstitialAd(const std::function<void()>& onAdClosed) {
    // The error is logged only with interstitials enabled and CorvidAds chosen; with AdMob chosen
    // or interstitials off the refusal is silent, so callers must go by the return value.
    if (enableInterstitialAds && interstitialType == InterstitialType::CorvidAds)
        log().Error("[AdsController] Corvid Ads are not enabled in services");
    return false;
}

}  // namespace framework
