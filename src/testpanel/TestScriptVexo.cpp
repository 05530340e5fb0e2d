/*
 * Turns each button press into one call on a platform service. Services found through the runtime
 * are called outright, while those held as references are checked first, and a missing one becomes
 * a warning in the log. OnCreate settles the samples that sharing and the social page use later.
 */
#include "testpanel/TestScriptVexo.h"

#include "engine/core/Runtime.h"
#include "engine/desktop/Desktop.h"
#include "platform/AdvertDisplayer.h"
#include "platform/DeploymentConfig.h"
#include "platform/GameServices.h"
#include "platform/Sharing.h"
#include "platform/StoreAndSocial.h"

namespace testpanel {

void TestScriptVexo::OnCreate() {
    const platform::DeploymentConfig::TestPanel& samples = platform::DeploymentConfig::Of(runtime()).testPanel;
    // Each sample is tested by itself, so a scene can set one and take the others from the
    // deployment settings.
    if (sampleText.empty()) sampleText = samples.sampleText;
    if (sampleURL.empty()) sampleURL = samples.sampleURL;
    if (socialURL.empty()) socialURL = samples.socialURL;
}

void TestScriptVexo::ShowLeaderaBoard() { platform::GameServices::Of(runtime()).ShowLeaderboardScreen(); }

void TestScriptVexo::ShowAchievement() { platform::GameServices::Of(runtime()).ShowAchievementsScreen(); }

void TestScriptVexo::MoreGames() {
    if (auto* links = storeAndSocial.get())
        links->OpenMoreGames();
    else
        log().Warning("[TestScriptVexo] no store-and-social utilities: more games not opened");
}

void TestScriptVexo::RateMe() {
    if (auto* links = storeAndSocial.get())
        links->RateApp();
    else
        log().Warning("[TestScriptVexo] no store-and-social utilities: the store page not opened");
}

// Static, so the panel's pages can show the figure without holding a reference to this component.
int TestScriptVexo::coins(engine::Runtime& runtime) {
    return runtime.settings().HasKey(kTotalCoinsKey) ? runtime.settings().GetInt(kTotalCoinsKey) : 0;
}

void TestScriptVexo::ShareText() { platform::Sharing::Of(runtime()).ShareText(sampleText, kShareSubject); }

void TestScriptVexo::ShareURL() { platform::Sharing::Of(runtime()).ShareURL(sampleURL, kShareSubject); }

void TestScriptVexo::OpenFbURL() {
    std::string error;
    auto& desktop = engine::Desktop::Of(runtime());
    // An empty address counts as a choice of setup, so it is logged as information and the opener
    // is not called.
    if (socialURL.empty()) {
        log().Info("[TestScriptVexo] no social page configured; nothing opened");
    } else if (!desktop.openAddress || !desktop.openAddress(socialURL, error)) {
        // Reached when no opener is installed, with `error` still empty, or when the opener
        // returned false.
        log().Warning("[TestScriptVexo] cannot open the social page (" + socialURL + "): " + error);
    } else {
        log().Info("[TestScriptVexo] opened the social page: " + socialURL);
    }
}

void TestScriptVexo::ShowRewardedAdToEarnCoins() {
    log().Info(" ShowRewardedAdToEarnCoins ");
    if (auto* ads = advertDisplayer.get())
        ads->ShowRewardedAd();
    else
        log().Warning("[TestScriptVexo] no advert displayer: no rewarded advert shown");
}

}  // namespace testpanel
