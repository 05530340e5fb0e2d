/*
 * Reacts to the manager's change into GameOver by running the end-of-race services in a fixed
 * order: screenshot, score, advert, rating. The subscription lasts while the component is enabled.
 * The advert is the one step that may be put off, through a routine that waits for the capture.
 */
#include "race/RaceEndListeners.h"

#include "engine/core/Runtime.h"
#include "platform/AdvertDisplayer.h"
#include "platform/GameServices.h"
#include "platform/RatingRequester.h"
#include "platform/ScreenshotSharer.h"
#include "race/Game_Manager.h"
#include "race/LapCounter.h"

namespace race {

void RaceEndListeners::OnEnabled() {
    Game_Manager::GameStateChanged.Of(runtime()).Add(this, &RaceEndListeners::OnGameState);
}

void RaceEndListeners::OnDisabled() {
    Game_Manager::GameStateChanged.Of(runtime()).Remove(this, &RaceEndListeners::OnGameState);
}

void RaceEndListeners::OnGameState(platform::GameState now, platform::GameState) {
    Game_Manager* gm = manager.get();
    if (now != platform::GameState::GameOver || !gm || !gm->raceOver()) return;
    if (platform::ScreenshotSharer* sharer = screenshots.get()) {
        sharer->CaptureAtEndOfFrame();
        gm->NoteEndListener("screenshot");
    }
    ReportScore();
    // Asked after the capture was requested above, so a pending screenshot sends the advert
    // through the waiting routine.
    if (screenshots && screenshots->capturing()) StartRoutine(InterstitialAfterScreenshot());
    else ShowInterstitial();
    if (rating && rating->GameFinished()) gm->NoteEndListener("rating_request");
}

void RaceEndListeners::ReportScore() {
    Game_Manager* gm = manager.get();
    const LapCounter* lc = gm->lapcounter.get();
    if (!lc || lc->carPosition.empty()) return;
    int cars = 0;
    for (const auto& car : gm->list_Cars) cars += car ? 1 : 0;
    // Slot 0 is player 1. Second of four cars earns 4 - 2 + 1 = 3 points; a position outside 1 to
    // 4 earns 0.
    const int points = PlacePoints(cars, lc->carPosition[0]);
    platform::GameServices::Of(runtime()).ReportScore(points, Board(runtime().scenes().activeName()));
    gm->NoteEndListener("score_report");
}

void RaceEndListeners::ShowInterstitial() {
    // Noted only when the call reports success, so the report does not list an advert that was not
    // shown.
    if (adverts && adverts->ShowInterstitialAd() && manager) manager->NoteEndListener("interstitial");
}

engine::Routine RaceEndListeners::InterstitialAfterScreenshot() {
    // Named first: the capture counts references (see engine/core/Routine.h).
    auto captured = engine::Until([s = screenshots] { return !s || !s->capturing(); });
    co_await captured;
    ShowInterstitial();
}

}  // namespace race
