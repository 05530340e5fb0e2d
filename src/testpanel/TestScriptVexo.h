#pragma once
// A panel of buttons that calls the platform's mobile services directly: the game services'
// screens, rating, more games, sharing, the social page and a rewarded advert. Each operation
// is bound to one button. It keeps no state beyond its samples, which come from the
// deployment file when the scene leaves them empty.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "platform/StoredKeys.h"

namespace engine {
class Runtime;
}

namespace platform {
class AdvertDisplayer;
class StoreAndSocial;
}  // namespace platform

namespace testpanel {

class TestScriptVexo : public engine::Component {
public:
    // Subject of everything the panel shares.
    static constexpr const char* kShareSubject = "Play This Game";
    // Stored-settings key that `coins` reads; nothing in the game writes it.
    static constexpr const char* kTotalCoinsKey = platform::keys::kTotalCoins;

    std::string sampleText;  // a greeting line to share
    std::string sampleURL;   // a store page to share
    std::string socialURL;   // the social page OpenFbURL opens
    engine::Ref<platform::StoreAndSocial> storeAndSocial;
    engine::Ref<platform::AdvertDisplayer> advertDisplayer;

    // Opens the game services' leaderboard screen, without checking initialisation.
    void ShowLeaderaBoard();
    // Opens the game services' achievements screen, without checking initialisation.
    void ShowAchievement();
    // Opens the page that lists more games.
    void MoreGames();
    // Opens the game's store page for a rating.
    void RateMe();
    // The int stored under "TotalCoins", or 0 when there is none.
    static int coins(engine::Runtime& runtime);
    // Shares `sampleText` under "Play This Game".
    void ShareText();
    // Shares `sampleURL` under "Play This Game".
    void ShareURL();
    // Opens `socialURL` in the system browser.
    void OpenFbURL();
    // Logs " ShowRewardedAdToEarnCoins " and asks the advert displayer for a rewarded advert.
    void ShowRewardedAdToEarnCoins();

protected:
    void OnCreate() override;
};

}  // namespace testpanel
