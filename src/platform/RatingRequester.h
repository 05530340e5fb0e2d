#pragma once
// Asks the player once for a rating: after the Nth finished game (`gamesBeforeAsking`) it shows
// the platform's two-button alert; the answer is kept in the stored settings
// (keys::kRatingRequest), so the question is never asked again once answered, and "Yes" opens
// the store page through the store-and-social component. An alert closed without an answer
// asks again after the next game.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace platform {

class StoreAndSocial;

class RatingRequester : public engine::Component {
public:
    int gamesBeforeAsking = 3;
    // Opens the store page on "Yes"; empty: the first one on this object, found at first use.
    engine::Ref<StoreAndSocial> storeAndSocial;
    std::string title = "Enjoying the game?";
    std::string message = "Would you rate it on the store? It takes a moment and helps a lot.";
    std::string yesButton = "Yes";
    std::string noButton = "Not now";

    // Counts a finished game and asks when the count is due; true when the alert was shown.
    bool GameFinished();
    // True once the player answered (either way).
    bool answered() const;

private:
    void Answered(int button);
};

}  // namespace platform
