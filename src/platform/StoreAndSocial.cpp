/*
 * Turns each page request into one Open call, with a page name for the log and an address from the
 * deployment configuration. Open turns down an empty address, then one that is not a web address,
 * then a failed launch, logging each case and counting only successes. Offers applies the same
 * web-address test, so a button hidden by ShowOnlyWhenOffered is one whose page Open would refuse.
 */
#include "platform/StoreAndSocial.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/desktop/Desktop.h"
#include "platform/DeploymentConfig.h"
#include "platform/SoundManager.h"

namespace platform {

bool StoreAndSocial::RateApp() { return Open("store page", DeploymentConfig::Of(runtime()).store.rateUrl); }

bool StoreAndSocial::OpenMoreGames() {
    return Open("more-games page", DeploymentConfig::Of(runtime()).store.moreGamesUrl);
}

bool StoreAndSocial::OpenTwitterPage() {
    return Open("Twitter page", DeploymentConfig::Of(runtime()).store.twitterUrl);
}

bool StoreAndSocial::OpenFacebookPage() {
    return Open("Facebook page", DeploymentConfig::Of(runtime()).store.facebookUrl);
}

bool StoreAndSocial::Offers(const std::string& address) { return engine::IsWebAddress(address); }

bool StoreAndSocial::ShowOnlyWhenOffered(engine::SceneObject& button, const std::string& address) {
    const bool offered = Offers(address);
    // Only hiding happens here; for an offered page the button keeps the state it had.
    if (!offered) button.SetLive(false);
    return offered;
}

void StoreAndSocial::ButtonClickSound() {
    if (auto* sound = SoundManager::Instance(runtime())) sound->PlaySound(sound->clickSound);
}

bool StoreAndSocial::Open(std::string_view what, const std::string& address) {
    const std::string name(what);
    // An empty address is a valid deployment choice, so it is logged as information, not as a
    // warning.
    if (address.empty()) {
        log().Info("[StoreAndSocial] no address configured for the " + name + "; nothing opened");
        return false;
    }
    if (!engine::IsWebAddress(address)) {
        log().Warning("[StoreAndSocial] the " + name + " address \"" + address +
                      "\" is not an http or https address; it is not opened");
        return false;
    }
    std::string error;
    auto& desktop = engine::Desktop::Of(runtime());
    // The hook may be unset, so it is tested before the call; error then stays empty.
    if (!desktop.openAddress || !desktop.openAddress(address, error)) {
        log().Warning("[StoreAndSocial] cannot open the " + name + " (" + address + "): " + error);
        return false;
    }
    ++opened_;
    log().Info("[StoreAndSocial] opened the " + name + ": " + address);
    return true;
}

}  // namespace platform
