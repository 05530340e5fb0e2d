#pragma once
// The advert settings holder: the switches and ids a scene sets, and which kinds of advert are
// enabled. It loads and shows no adverts itself (the advert displayer does); its interstitial
// request only checks the settings and reports that nothing was shown.
#include <functional>
#include <string>

#include "framework/SingletonComponent.h"

namespace platform {
struct DeploymentConfig;
}

namespace framework {

class AdsController : public SingletonComponent<AdsController> {
public:
    enum class BannerPosition : int { Top = 0, Bottom = 1 };
    enum class InterstitialType : int { CorvidAds = 0, AdMob = 1 };
    enum class BannerState : int { Idle = 0, Loading = 1, Loaded = 2 };

    // --- Settings, set by the scene (ids from the deployment file, see UseDeploymentIds) ----
    bool enableAdMobBannerAds = false;
    std::string androidBannerAdUnitID;
    bool enableInterstitialAds = false;
    InterstitialType interstitialType = InterstitialType::CorvidAds;
    std::string androidInterstitialAdUnitID;
    std::string admobAndroidAppId;
    std::string corvidAndroidGameId;

    // Kept for the other platforms and networks; nothing here reads them.
    std::string iosBannerAdUnitID;
    std::string iosInterstitialAdUnitID;
    std::string admobIOSAppId;
    std::string corvidIOSGameId;
    bool enableCorvidAdsInEditor = false;
    std::string placementId;
    BannerState topBannerState = BannerState::Idle;
    BannerState bottomBannerState = BannerState::Idle;
    bool isInterstitialAdLoaded = false;
    std::function<void()> interstitialAdClosed;

    // Copies every advert id of the deployment into the fields above; switches stay as set.
    void UseDeploymentIds(const platform::DeploymentConfig& config);

    // Always true.
    bool IsAdsEanbledInPlatform() const { return true; }
    bool IsBannerAdsEnabled() const { return enableAdMobBannerAds; }
    bool IsInterstitialAdsEnabled() const { return enableInterstitialAds; }

    // Shows no interstitial: returns false and never calls `onAdClosed`. With interstitials
    // enabled on the engine vendor's network, logs that this network is not enabled.
    bool ShowInterstitialAd(const std::function<void()>& onAdClosed);

private:
    const std::string& BannderAdUnitId() const { return androidBannerAdUnitID; }
    const std::string& InterstitialAdUnitId() const { return androidInterstitialAdUnitID; }
    const std::string& AdMobAppId() const { return admobAndroidAppId; }
    const std::string& CorvidGameId() const { return corvidAndroidGameId; }
};

}  // namespace framework
