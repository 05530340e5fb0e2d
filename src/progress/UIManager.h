#pragma once
// The shot game's screens: the start screen, the heads-up display (score, strokes left, wind),
// the game-over screen with the share panel over it, the settings panel with the sound and
// music switches, and the reward panel. It follows the game through its view's
// GameStateChanged (platform::ShotGameView; the game-over screen opens 1 s of game time after
// GameOver) and the score's ScoreUpdatedOld (the score pops), copies the score, the best score
// and the strokes left into their texts every frame, and its public operations are what the
// buttons call.
//
// Every layout sets only the objects it names; the rest stay as they were. Empty references
// are skipped.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "platform/GameState.h"

namespace engine {
class Animator;
class SceneObject;
class Text;
}  // namespace engine

namespace platform {
class AdvertDisplayer;
class DailyRewardController;
class GameServices;
class ScreenshotSharer;
class SharePanel;
class ShotGameView;
class StoreAndSocial;
}  // namespace platform

namespace progress {

class UIManager : public engine::Component {
public:
    using Obj = engine::Ref<engine::SceneObject>;

    // --- Scene references ---------------------------------------------------------------------
    Obj header;                            // top bar
    Obj title;                             // the game's title on the start screen
    engine::Ref<engine::Text> score;       // current score; its object carries the score animator
    engine::Ref<engine::Text> bestScore;   // best score
    engine::Ref<engine::Text> coinText;    // coin display (written elsewhere, never here)
    engine::Ref<engine::Text> strokeRemainingText;  // strokes left
    Obj strokeBox;                         // frame of the strokes counter
    Obj windBox;                           // the wind indicator's frame
    Obj newBestScore;                      // badge for a new best score
    Obj playBtn;                           // starts a game; selected on the start screen
    Obj endBtn;                            // ends the game being played (heads-up display)
    Obj restartBtn;                        // restarts after game over
    engine::Ref<engine::Text> finalScore;  // the game-over screen's score, large
    engine::Ref<engine::Text> finalBest;   // the best score under it
    Obj menuButtons;                       // group of menu buttons
    Obj rewardUI;                          // reward panel, with a RewardUIController
    Obj settingsUI;                        // settings panel
    Obj soundOnBtn, soundOffBtn;           // the two faces of the sound switch
    Obj musicOnBtn, musicOffBtn;           // the two faces of the music switch
    Obj leaderboardBtn;                    // opens the leaderboard
    Obj achievementBtn;                    // opens the achievements; no layout touches it
    Obj shareUI;                           // share panel
    engine::Ref<platform::SharePanel> shareUIController;  // gets the screenshot and the clip

    // Platform components this screen calls (set in the scene; empty ones are skipped).
    engine::Ref<platform::StoreAndSocial> storeAndSocial;
    engine::Ref<platform::DailyRewardController> dailyReward;
    engine::Ref<platform::AdvertDisplayer> advertDisplayer;
    engine::Ref<platform::ScreenshotSharer> screenshotSharer;

    // Found on the first frame.
    engine::Ref<engine::Animator> scoreAnimator;            // on the score text's object
    engine::Ref<platform::ShotGameView> shotGame;           // the shot game shown; its ball's strokes

    // --- Event handlers ---------------------------------------------------------------------
    // GameOver: the game-over screen 1.0 s later (once); Playing: the heads-up display now.
    void GameManager_GameStateChanged(platform::GameState newState, platform::GameState oldState);
    // Plays "NewScore" on the score animator.
    void OnScoreUpdated(int newScore);
    // The rewarded advert for coins was watched to the end: unsubscribes itself, then shows
    // the reward panel with the advert's coins.
    void OnCompleteRewardedAdToEarnCoins();

    // --- Button operations -------------------------------------------------------------------
    void StartGame();    // GameManager: Playing
    // GameManager: GameOver, the way a game out of strokes ends; only while one is played.
    void EndGame();
    void RestartGame();  // GameManager: reload after 0.2 s
    void ShowStartUI();
    void ShowGameUI();
    void ShowGameOverUI();  // ends by opening the share panel
    void ShowSettingsUI();
    void HideSettingsUI();
    // Opens the share panel with the sharer's screenshot and clip, unless sharing is disabled.
    void ShowShareUI();
    void HideShareUI();
    // Shows the reward panel and starts its animation for `reward` coins.
    void ShowRewardUI(int reward);
    // Closes the reward panel; refused while its animation runs.
    void HideRewardUI();
    // When a daily reward is due: a random reward from the controller's range, rounded down
    // to a multiple of 5, on the reward panel; the interval restarts.
    void GrabDailyReward();
    // Subscribes OnCompleteRewardedAdToEarnCoins (once), then shows a rewarded advert.
    // Refused while a reward is being counted out.
    void WatchRewardedAdForCoins();
    // Opens the leaderboard screen, signing in to the game services first when needed (the
    // screen then opens as soon as they are ready).
    void ShowLeaderboardUI();
    void ShowAchievementsUI();  // the same for the achievements screen
    void ToggleSound();
    void ToggleMusic();
    void RateApp();
    void OpenTwitterPage();   // the game's page on the first social network
    void OpenFacebookPage();  // the game's page on the second social network
    void OpenMoreGames();
    void ButtonClickSound();
    void OpenCharacterSelection();  // loads the scene "CharacterSelection"
    void OpenRaceMenu();            // loads scene number 1, the race menu

protected:
    void OnCreate() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    void Reset();
    bool RewardRunning() const;
    // The End key and the pad's back button end a game; the pad's south button submits the
    // selected button (Return and Space do so through the event system).
    void ReadKeys();
    // Signs in first when needed; the screen opens once the services are ready.
    void OpenServicesScreen(void (platform::GameServices::*show)());
    void Select(const Obj& button);

    int shownScore_ = -1, shownBest_ = -1, shownStrokes_ = -1;
};

}  // namespace progress
