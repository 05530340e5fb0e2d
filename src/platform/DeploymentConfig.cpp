/*
 * Reads the deployment values from a JSON file into a struct that already holds its defaults, so a
 * bad or missing field costs only its own value. Load walks a table that pairs a path in the file
 * with the string member it fills. Of hands Load to the runtime's store as the way to make the
 * values from the default file, while Use puts ready-made values in that store.
 */
#include "platform/DeploymentConfig.h"

#include <fstream>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/DataFolder.h"
#include "engine/core/Runtime.h"
#include "engine/core/RuntimeValue.h"

namespace platform {

namespace {

// Every field the file may set, by its path in the file. The one table of the file's layout.
std::vector<std::pair<const char*, std::string*>> Fields(DeploymentConfig& c) {
    // The pointers lead into `c`, so the list is valid only while that object stays alive and in
    // place. A field without a row here is never read by Load.
    return {
        {"ads/androidBannerAdUnitID", &c.ads.androidBannerAdUnitID},
        {"ads/androidInterstitialAdUnitID", &c.ads.androidInterstitialAdUnitID},
        {"ads/admobAndroidAppId", &c.ads.admobAndroidAppId},
        {"ads/corvidAndroidGameId", &c.ads.corvidAndroidGameId},
        {"ads/iosBannerAdUnitID", &c.ads.iosBannerAdUnitID},
        {"ads/iosInterstitialAdUnitID", &c.ads.iosInterstitialAdUnitID},
        {"ads/admobIOSAppId", &c.ads.admobIOSAppId},
        {"ads/corvidIOSGameId", &c.ads.corvidIOSGameId},
        {"ads/placementId", &c.ads.placementId},
        {"store/rateUrl", &c.store.rateUrl},
        {"store/moreGamesUrl", &c.store.moreGamesUrl},
        {"store/twitterUrl", &c.store.twitterUrl},
        {"store/facebookUrl", &c.store.facebookUrl},
        {"share/text", &c.share.text},
        {"share/url", &c.share.url},
        {"testPanel/sampleText", &c.testPanel.sampleText},
        {"testPanel/sampleURL", &c.testPanel.sampleURL},
        {"testPanel/socialURL", &c.testPanel.socialURL},
    };
}

// For the log only: "ads/placementId" becomes "ads.placementId".
std::string Dotted(const char* path) {
    std::string s = path;
    for (char& ch : s)
        if (ch == '/') ch = '.';
    return s;
}

}  // namespace

std::string DeploymentConfig::DefaultPath() { return engine::DataPath("deployment.json"); }

DeploymentConfig DeploymentConfig::Load(const std::string& path, engine::Log& log) {
    DeploymentConfig config;
    const std::string where = "[DeploymentConfig] " + path + ": ";
    std::ifstream in(path);
    if (!in) {
        log.Warning(where + "cannot be read; every deployment value keeps its default");
        return config;
    }
    // The last argument turns parse exceptions off: a syntax error gives a discarded value, which
    // the next test catches.
    nlohmann::json root = nlohmann::json::parse(in, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        log.Warning(where + "is not a JSON object; every deployment value keeps its default");
        return config;
    }
    // Set once the root is known to be an object, so both early returns leave it empty. It is set
    // even if no field is then found.
    config.source = path;
    for (auto& [key, field] : Fields(config)) {
        // The leading slash makes the key a JSON pointer: "/ads/placementId" looks for placementId
        // inside ads. If ads itself is absent, contains() is simply false, so at() is reached only
        // for a value that exists.
        const nlohmann::json::json_pointer pointer(std::string("/") + key);
        if (!root.contains(pointer)) {
            log.Warning(where + "field \"" + Dotted(key) + "\" is missing; it keeps its default");
            continue;
        }
        const nlohmann::json& value = root.at(pointer);
        // An empty string passes and replaces the default; null or a number does not.
        if (!value.is_string()) {
            log.Warning(where + "field \"" + Dotted(key) + "\" should be a string but is " +
                        value.type_name() + "; it keeps its default");
            continue;
        }
        *field = value.get<std::string>();
    }
    return config;
}

const DeploymentConfig& DeploymentConfig::Of(engine::Runtime& runtime) {
    return engine::RuntimeValue<DeploymentConfig>::Of(runtime, [&] { return Load(DefaultPath(), runtime.log()); });
}

void DeploymentConfig::Use(engine::Runtime& runtime, DeploymentConfig config) {
    engine::RuntimeValue<DeploymentConfig>::Use(runtime, std::move(config));
}

}  // namespace platform
