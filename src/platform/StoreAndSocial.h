#pragma once
// The store-and-social buttons: open the game's store page (for a rating), the more-games page
// and the game's page on each of two social networks in the browser, and the button click
// sound. The addresses come from the deployment file (DeploymentConfig::store), never from
// code; only http and https addresses are opened, and an empty one does nothing but say so in
// the log. A page the deployment has no address for is not offered at all: its button is
// hidden rather than leading nowhere.
#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace engine {
class SceneObject;
}

namespace platform {

class StoreAndSocial : public engine::Component {
public:
    // Opens the store page for a rating; true when the browser was asked to open it.
    bool RateApp();
    // Opens the page that lists more games.
    bool OpenMoreGames();
    // Open the game's page on the first and on the second social network.
    bool OpenTwitterPage();
    bool OpenFacebookPage();
    // Plays the sound manager's click sound (when there is a sound manager).
    void ButtonClickSound();

    // Whether a page at `address` is offered here: on the desktop, when it is a web address
    // (so an empty deployment value hides the page's button and its prompts).
    static bool Offers(const std::string& address);
    // Hides `button` (not live) when the page at `address` is not offered; true when it shows.
    static bool ShowOnlyWhenOffered(engine::SceneObject& button, const std::string& address);

    // Addresses opened so far (for the report and tests).
    int addressesOpened() const { return opened_; }

private:
    bool Open(std::string_view what, const std::string& address);
    int opened_ = 0;
};

}  // namespace platform
