#pragma once
// The values that differ from one deployment to the next: advert ids, store, more-games and
// social addresses, share texts and the services test panel's samples. They live in one file,
// data/deployment.json, read once per runtime. A missing file, or a field that is missing or of
// the wrong type, is logged with the file and the field, and that value keeps its default.
#include <string>

namespace engine {
class Log;
class Runtime;
}  // namespace engine

namespace platform {

struct DeploymentConfig {
    // Advert network ids, under "ads". Empty: no id configured (adverts stay off).
    struct Ads {
        std::string androidBannerAdUnitID;
        std::string androidInterstitialAdUnitID;
        std::string admobAndroidAppId;
        std::string corvidAndroidGameId;
        std::string iosBannerAdUnitID;
        std::string iosInterstitialAdUnitID;
        std::string admobIOSAppId;
        std::string corvidIOSGameId;
        std::string placementId;
    } ads;

    // Addresses the store-and-social buttons open, under "store". Empty: the button does nothing.
    struct Store {
        std::string rateUrl;       // the game's store page, for a rating
        std::string moreGamesUrl;  // the page that lists more games
        std::string twitterUrl;    // the game's page on the first social network
        std::string facebookUrl;   // the game's page on the second social network
    } store;

    // What the share buttons send, under "share".
    struct Share {
        std::string text = "I just played Holeshot. Can you beat my score?";
        std::string url;  // the store page to share
    } share;

    // The services test panel's samples, under "testPanel".
    struct TestPanel {
        std::string sampleText = "Hello from Holeshot!";
        std::string sampleURL;
        std::string socialURL;
    } testPanel;

    // The file these values came from ("" for the built-in defaults).
    std::string source;

    // deployment.json in the data folder (engine/base/DataFolder.h).
    static std::string DefaultPath();
    // Reads `path`; problems are logged to `log` and leave the defaults in place.
    static DeploymentConfig Load(const std::string& path, engine::Log& log);
    // The runtime's values: the default file, read on first use and kept for the runtime's life.
    static const DeploymentConfig& Of(engine::Runtime& runtime);
    // Replaces the runtime's values (a --data-dir run, tests).
    static void Use(engine::Runtime& runtime, DeploymentConfig config);
};

}  // namespace platform
