#pragma once
// What the end of a race reaches: on the race manager's GameStateChanged into GameOver (never
// during a race) it keeps a screenshot for sharing, reports player 1's result to the local game
// services, shows an interstitial advert (once the screenshot is taken, so the advert is not in
// it) and counts the race towards the rating request. Each notes itself on the manager for the
// report.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "platform/GameState.h"

namespace platform {
class AdvertDisplayer;
class RatingRequester;
class ScreenshotSharer;
}  // namespace platform

namespace race {

class Game_Manager;

class RaceEndListeners : public engine::Component {
public:
    engine::Ref<Game_Manager> manager;
    engine::Ref<platform::AdvertDisplayer> adverts;
    engine::Ref<platform::ScreenshotSharer> screenshots;
    engine::Ref<platform::RatingRequester> rating;

    // The game services' board of a track's races: "race." + the track's scene name.
    static std::string Board(const std::string& track) { return "race." + track; }
    // Player 1's score for a race of `cars` cars: one point per car behind, plus one.
    static int PlacePoints(int cars, int position) { return position >= 1 && position <= cars ? cars - position + 1 : 0; }

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    void OnGameState(platform::GameState now, platform::GameState old);
    void ReportScore();
    void ShowInterstitial();
    engine::Routine InterstitialAfterScreenshot();
};

}  // namespace race
