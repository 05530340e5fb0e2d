// The advert settings holder answers from its settings and shows no interstitial.
#include <gtest/gtest.h>

#include "engine/testing/TestRuntime.h"
#include "framework/AdsController.h"
#include "platform/DeploymentConfig.h"

using namespace engine;
using engine::testing::TestRuntime;
using framework::AdsController;

namespace {

// Checks that the advert holder only answers from its fields: a request for an interstitial
// returns false whatever the switch and type say, and an error is logged only when interstitials
// are enabled with the CorvidAds type. The second test finds the component through its
// single-instance lookup and copies identifiers from a deployment config into it, which must leave
// the switches alone.
TEST(AdsController, InterstitialRequestNeverShowsAndOnlyComplainsAboutTheVendorNetwork) {
    struct Case {
        bool enabled;
        AdsController::InterstitialType type;
        bool logsError;
    };
    const Case cases[] = {
        {true, AdsController::InterstitialType::CorvidAds, true},
        {true, AdsController::InterstitialType::AdMob, false},
        {false, AdsController::InterstitialType::CorvidAds, false},
        {false, AdsController::InterstitialType::AdMob, false},
    };
    for (const Case& c : cases) {
        // A fresh runtime for each case, so the error count starts at zero and the last log line
        // belongs to this request.
        TestRuntime rt;
        AdsController* ads = rt.Create("Ads")->AddComponent<AdsController>();
        ads->enableInterstitialAds = c.enabled;
        ads->interstitialType = c.type;
        // Would turn true if the callback ran; with no advert shown, it must not be called.
        bool closed = false;
        EXPECT_FALSE(ads->ShowInterstitialAd([&] { closed = true; }));
        EXPECT_FALSE(closed);
        EXPECT_EQ(rt.log().Count(LogLevel::Error), c.logsError ? 1u : 0u) << c.enabled << static_cast<int>(c.type);
        if (c.logsError) {
            EXPECT_EQ(rt.log().Lines().back().text, "[AdsController] Corvid Ads are not enabled in services");
        }
    }
}

TEST(AdsController, IsASingleInstanceAndTakesItsIdsFromTheDeployment) {
    TestRuntime rt;
    AdsController* ads = rt.Create("Ads")->AddComponent<AdsController>();
    EXPECT_EQ(AdsController::Instance(rt.runtime()), ads);
    EXPECT_TRUE(ads->IsAdsEanbledInPlatform());
    ads->enableAdMobBannerAds = true;
    EXPECT_TRUE(ads->IsBannerAdsEnabled());
    // Only the banner switch was set, so this shows that the two are separate and that
    // interstitials start switched off.
    EXPECT_FALSE(ads->IsInterstitialAdsEnabled());

    platform::DeploymentConfig config;
    config.ads.androidBannerAdUnitID = "banner-7";
    config.ads.corvidAndroidGameId = "game-9";
    ads->UseDeploymentIds(config);
    EXPECT_EQ(ads->androidBannerAdUnitID, "banner-7");
    EXPECT_EQ(ads->corvidAndroidGameId, "game-9");
    EXPECT_TRUE(ads->enableAdMobBannerAds) << "switches stay as the scene set them";
}

}  // namespace
