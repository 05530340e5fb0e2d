/*
 * Switches the shot game's screen objects on and off as the game changes state, and passes button
 * presses on to the game, adverts, rewards and services. Control arrives through events subscribed
 * while the component is enabled, through the public operations, and through OnFrame, which polls
 * keys and copies numbers into texts. Each layout function is a list of switches laid over
 * whatever the previous layout left, so the order in which layouts run matters. The daily reward
 * and the coin advert share one reward panel, so both check RewardRunning before they begin.
 */
#include "progress/UIManager.h"

#include <string>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "platform/AdvertDisplayer.h"
#include "platform/DailyRewardController.h"
#include "platform/GameServices.h"
#include "platform/ScreenshotSharer.h"
#include "platform/SharePanel.h"
#include "platform/ShotGameView.h"
#include "platform/SoundManager.h"
#include "platform/StoreAndSocial.h"
#include "progress/RewardUIController.h"
#include "progress/ScoreManager.h"

namespace progress {

namespace {

using platform::GameState;

void Set(const UIManager::Obj& o, bool shown) {
    if (auto* p = o.get()) p->SetLive(shown);
}

// A text is hidden through the object that carries it, so anything else on that object, such as
// the score animator, goes with it.
void Set(const engine::Ref<engine::Text>& t, bool shown) {
    if (auto* p = t.get()) p->object()->SetLive(shown);
}

bool Shown(const UIManager::Obj& o) { return o && o->live(); }

// Writes `value` into `text` when it differs from what was shown last.
void Write(const engine::Ref<engine::Text>& text, int value, int& shown) {
    // Nothing is remembered while the reference is empty, so a text assigned later is still filled
    // in. The shown values start at -1, so a first value of 0 counts as a change.
    if (value == shown) return;
    if (auto* t = text.get()) {
        t->text = std::to_string(value);
        shown = value;
    }
}

RewardUIController* RewardAnimation(const UIManager::Obj& panel) {
    return panel ? panel->GetComponent<RewardUIController>() : nullptr;
}

}  // namespace

// CallLater finds its target by this name; the string must match the one used in
// GameManager_GameStateChanged, or the game-over screen would not open.
void UIManager::OnCreate() { DefineMethod("ShowGameOverUI", [this] { ShowGameOverUI(); }); }

void UIManager::OnEnabled() {
    platform::ShotGameView::GameStateChanged.Of(runtime()).Add(this, &UIManager::GameManager_GameStateChanged);
    ScoreManager::ScoreUpdatedOld.Of(runtime()).Add(this, &UIManager::OnScoreUpdated);
}

// Mirrors OnEnabled. The advert subscription goes too, because WatchRewardedAdForCoins adds it on
// demand and an advert may still be running when this component is switched off.
void UIManager::OnDisabled() {
    platform::ShotGameView::GameStateChanged.Of(runtime()).Remove(this, &UIManager::GameManager_GameStateChanged);
    ScoreManager::ScoreUpdatedOld.Of(runtime()).Remove(this, &UIManager::OnScoreUpdated);
    if (auto* ads = advertDisplayer.get())
        ads->rewardedAdCompleted.Remove(this, &UIManager::OnCompleteRewardedAdToEarnCoins);
}

void UIManager::OnFirstFrame() {
    if (auto* t = score.get()) scoreAnimator = t->object()->GetComponent<engine::Animator>();
    platform::ShotGameView* game = platform::ShotGameView::Of(runtime());
    shotGame = game;
    // Reset comes first because the start layout leaves several objects alone: the score, the
    // new-best badge, the strokes and wind boxes and the share panel are hidden here, not in
    // ShowStartUI.
    Reset();
    ShowStartUI();
    // A restarted game may already be playing when the screens start (the manager's first
    // frame came first): catch up with it.
    if (game && game->gameState() != GameState::Prepare) GameManager_GameStateChanged(game->gameState(), GameState::Prepare);
}

void UIManager::OnFrame() {
    ReadKeys();
    if (ScoreManager* sm = ScoreManager::Instance(runtime())) {
        Write(score, sm->Score(), shownScore_);
        Write(bestScore, sm->HighScore(), shownBest_);
    }
    // A negative count is not written, so the text keeps its last number until the view reports
    // zero or more.
    if (const platform::ShotGameView* game = shotGame.get(); game && game->strokesLeft() >= 0)
        Write(strokeRemainingText, game->strokesLeft(), shownStrokes_);
    // The switches follow the sound manager's own state while the panel is open, so ToggleSound
    // and ToggleMusic need not touch the buttons, and a change made elsewhere shows up too.
    if (Shown(settingsUI)) {
        if (platform::SoundManager* sound = platform::SoundManager::Instance(runtime())) {
            const bool soundOff = sound->IsSoundOff(), musicOff = sound->IsMusicOff();
            Set(soundOnBtn, !soundOff);
            Set(soundOffBtn, soundOff);
            Set(musicOffBtn, musicOff);
            Set(musicOnBtn, !musicOff);
        }
    }
}

void UIManager::ReadKeys() {
    const engine::Input& in = input();
    const platform::ShotGameView* game = shotGame.get();
    // The early return keeps the submit button from clicking anything while a game is played,
    // whatever is still selected.
    if (game && game->gameState() == GameState::Playing) {
        if (in.KeyWentDown(engine::Key::End) || in.KeyWentDown(engine::Key::JoystickButton6)) EndGame();
        return;
    }
    if (!in.KeyWentDown(engine::Key::JoystickButton16)) return;
    // The selected object may have been hidden since it was chosen, or may carry no button; the
    // press then does nothing.
    engine::SceneObject* selected = engine::EventSystem::Of(runtime()).currentSelected();
    if (auto* button = selected ? selected->GetComponent<engine::Button>() : nullptr; button && selected->liveInTree())
        button->Click();
}

void UIManager::Select(const Obj& button) {
    auto& events = engine::EventSystem::Of(runtime());
    // A button that is not live clears the selection, so a layout must switch its button on before
    // it calls this.
    events.SetSelected(button && button->liveInTree() ? button.get() : nullptr);
    // While a game is played the arrows and Space aim and launch the ball; the buttons take
    // only the pointer then.
    events.sendNavigationEvents = button.get() != nullptr;
}

// --- Events -------------------------------------------------------------------------------------

void UIManager::GameManager_GameStateChanged(GameState newState, GameState) {
    switch (newState) {
    case GameState::GameOver:
        CallLater("ShowGameOverUI", 1.0f);
        break;
    case GameState::Playing:
        ShowGameUI();
        break;
    default:
        break;
    }
}

void UIManager::OnScoreUpdated(int) {
    if (auto* a = scoreAnimator.get()) a->Play("NewScore");
}

void UIManager::OnCompleteRewardedAdToEarnCoins() {
    platform::AdvertDisplayer* ads = advertDisplayer.get();
    if (!ads) return;
    // Unsubscribing before paying makes one watched advert worth one reward;
    // WatchRewardedAdForCoins attaches the handler afresh for the next.
    ads->rewardedAdCompleted.Remove(this, &UIManager::OnCompleteRewardedAdToEarnCoins);
    ShowRewardUI(ads->rewardedAdCoins);
}

// --- Layouts ------------------------------------------------------------------------------------

void UIManager::Reset() {
    Set(header, false);
    Set(title, false);
    Set(score, false);
    Set(newBestScore, false);
    Set(playBtn, false);
    Set(endBtn, false);
    Set(menuButtons, false);
    Set(strokeBox, false);
    Set(windBox, false);
    Set(leaderboardBtn, true);
    Set(settingsUI, false);
    Set(shareUI, false);
}

void UIManager::ShowStartUI() {
    Set(header, true);
    Set(title, true);
    Set(playBtn, true);
    Set(restartBtn, false);
    Set(endBtn, false);
    Set(menuButtons, true);
    Set(settingsUI, false);
    // Return, Space or the pad's south button start at once, as a click on PLAY does.
    Select(playBtn);
}

void UIManager::ShowGameUI() {
    Set(header, true);
    Set(title, false);
    Set(score, true);
    Set(playBtn, false);
    Set(endBtn, true);
    Set(menuButtons, false);
    Set(strokeBox, true);
    Set(windBox, true);
    // An empty button clears the selection and turns navigation events off for the game; selecting
    // restart on the game-over screen turns them on again.
    Select(nullptr);
}

void UIManager::ShowGameOverUI() {
    Set(header, true);
    Set(title, false);
    Set(score, true);
    // Without a score manager the badge stays hidden and both texts fall back to 0.
    const ScoreManager* sm = ScoreManager::Instance(runtime());
    Set(newBestScore, sm && sm->HasNewHighScore());
    if (auto* t = finalScore.get()) t->text = std::to_string(sm ? sm->Score() : 0);
    if (auto* t = finalBest.get()) t->text = "BEST " + std::to_string(sm ? sm->HighScore() : 0);
    Set(playBtn, false);
    Set(restartBtn, true);
    Set(endBtn, false);
    Set(menuButtons, true);
    Set(strokeBox, false);
    Set(windBox, false);
    Set(settingsUI, false);
    Select(restartBtn);
    ShowShareUI();
}

void UIManager::ShowSettingsUI() { Set(settingsUI, true); }
void UIManager::HideSettingsUI() { Set(settingsUI, false); }

void UIManager::ShowShareUI() {
    platform::ScreenshotSharer* sharer = screenshotSharer.get();
    if (!sharer) {
        log().Warning("UIManager: no screenshot sharer in the scene; the share panel stays closed.");
        return;
    }
    if (sharer->sharingDisabled) return;
    // Picture and clip are handed over before the panel appears. Without a panel controller the
    // panel still opens, just without new content.
    if (auto* panel = shareUIController.get()) {
        panel->SetImage(sharer->screenshot);
        panel->SetClip(sharer->recordedClip);
    }
    Set(shareUI, true);
}

void UIManager::HideShareUI() { Set(shareUI, false); }

// The check for a running reward lies with the callers: GrabDailyReward and
// WatchRewardedAdForCoins make it before they get here.
void UIManager::ShowRewardUI(int reward) {
    Set(rewardUI, true);
    if (RewardUIController* anim = RewardAnimation(rewardUI))
        anim->Reward(reward);
    else
        log().Warning("UIManager: the reward panel has no RewardUIController; nothing is rewarded.");
}

void UIManager::HideRewardUI() {
    if (RewardUIController* anim = RewardAnimation(rewardUI)) anim->Close();
}

bool UIManager::RewardRunning() const {
    const RewardUIController* anim = RewardAnimation(rewardUI);
    return anim && anim->isRewarding();
}

// --- Rewards ------------------------------------------------------------------------------------

void UIManager::GrabDailyReward() {
    platform::DailyRewardController* daily = dailyReward.get();
    if (!daily || !daily->IsRewardDue()) return;
    // A reward already being counted out would refuse this one, and restarting the interval
    // would then lose it: the daily reward waits until the panel is free.
    if (RewardRunning()) return;
    const int drawn = random().IntInclusive(daily->minRewardValue, daily->maxRewardValue);
    // Integer division drops the remainder: a draw of 23 gives 4 * 5 = 20. The result can fall
    // below the minimum when that is no multiple of 5, and a draw from 0 to 4 gives 0.
    ShowRewardUI(drawn / 5 * 5);
    // Restarted after the reward is handed over; the early returns above leave the daily reward
    // due.
    daily->RestartInterval();
}

void UIManager::WatchRewardedAdForCoins() {
    platform::AdvertDisplayer* ads = advertDisplayer.get();
    if (!ads) {
        log().Warning("UIManager: no advert displayer in the scene; no advert for coins.");
        return;
    }
    if (RewardRunning() || ads->IsShowing()) return;
    // Attached once, however often an advert was skipped before.
    ads->rewardedAdCompleted.Remove(this, &UIManager::OnCompleteRewardedAdToEarnCoins);
    ads->rewardedAdCompleted.Add(this, &UIManager::OnCompleteRewardedAdToEarnCoins);
    // When no advert could be started the handler comes off again; otherwise the completion of an
    // advert shown for something else would pay coins here.
    if (!ads->ShowRewardedAd()) ads->rewardedAdCompleted.Remove(this, &UIManager::OnCompleteRewardedAdToEarnCoins);
}

// --- Game and services --------------------------------------------------------------------------

void UIManager::StartGame() {
    if (auto* game = platform::ShotGameView::Of(runtime())) game->StartGame();
}

void UIManager::EndGame() {
    auto* game = platform::ShotGameView::Of(runtime());
    if (game && game->gameState() == GameState::Playing) game->EndGame();
}

void UIManager::RestartGame() {
    if (auto* game = platform::ShotGameView::Of(runtime())) game->RestartGame(0.2f);
}

void UIManager::ShowLeaderboardUI() { OpenServicesScreen(&platform::GameServices::ShowLeaderboardScreen); }

void UIManager::ShowAchievementsUI() { OpenServicesScreen(&platform::GameServices::ShowAchievementsScreen); }

// `show` points to the screen function to open, which lets both buttons share the sign-in path.
// When sign-in reports not ready, nothing opens and the next press tries again.
void UIManager::OpenServicesScreen(void (platform::GameServices::*show)()) {
    auto& services = platform::GameServices::Of(runtime());
    if (services.IsInitialised()) {
        (services.*show)();
        return;
    }
    // The callback may run after this function has returned, so it keeps its own copy of `show`
    // and refers to the services object itself, not to a local.
    services.Initialise([&services, show](bool ready) {
        if (ready) (services.*show)();
    }, this);
}

void UIManager::ToggleSound() {
    if (auto* sound = platform::SoundManager::Instance(runtime())) sound->ToggleSound();
}

void UIManager::ToggleMusic() {
    if (auto* sound = platform::SoundManager::Instance(runtime())) sound->ToggleMusic();
}

void UIManager::RateApp() {
    if (auto* links = storeAndSocial.get()) links->RateApp();
}

void UIManager::OpenTwitterPage() {
    if (auto* links = storeAndSocial.get()) links->OpenTwitterPage();
}

void UIManager::OpenFacebookPage() {
    if (auto* links = storeAndSocial.get()) links->OpenFacebookPage();
}

void UIManager::OpenMoreGames() {
    if (auto* links = storeAndSocial.get()) links->OpenMoreGames();
}

void UIManager::ButtonClickSound() {
    if (auto* links = storeAndSocial.get()) links->ButtonClickSound();
}

void UIManager::OpenCharacterSelection() { scenes().Load("CharacterSelection"); }

void UIManager::OpenRaceMenu() { scenes().Load(1); }

}  // namespace progress
