#pragma once
// The race menu's track buttons: browse the track list, choose the difficulty, refresh the
// time-trial board, unlock a locked track and Play, which loads the track in the background
// behind the loading page ("Loading N%") and lets it replace the menu once it is ready.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
class UiImage;
}  // namespace engine
namespace platform {
class MenuPageManager;
}

namespace race {

class MainMenu;

class UIButtons : public engine::Component {
public:
    engine::Ref<MainMenu> obj_MainMenu;              // found on "ScrollMenu_Manager" at creation
    engine::Ref<engine::Text> LoadingText;
    engine::Ref<engine::UiImage> S_CurrentBackground;
    engine::Ref<engine::Text> TextTableName;
    bool b_lock = true;                              // Play must unlock first
    engine::Ref<engine::Text> TextDifficulty;
    engine::Ref<platform::MenuPageManager> menuManager;
    int loadingPage = 10;                            // the menu page shown while loading
    engine::Ref<engine::SceneObject> unlockedBadge;  // shown for a moment after an unlock, before Play
    float unlockedSeconds = 1.0f;

    void LastScene();
    void NextScene();
    // Play: unlocks first when locked, otherwise loads the current track.
    void LoadASceneWhenPlayIsPressed_MainMenu();
    void Unlock_A_Lock();
    // Locked tracks are unlocked through a rewarded advert (F_Reward); this only says so.
    void UnlockIfNo_CorvidAds();
    // Easy, Medium, Expert, Easy, ... stored in "DifficultyChoise".
    void chooseDifficulty();
    void F_QuitGame();
    void UIButtonUpdateLeaderboardSystem();
    void ShowDefaultAd() {}
    void ShowRewardedAd();
    // A rewarded advert was watched: the current track is unlocked for good. The badge shows
    // for `unlockedSeconds`, then Play comes back and playReturned is raised.
    void F_Reward();
    engine::Event<> playReturned;

    // The background load behind the loading page.
    engine::Routine AsynchronousLoad();
    bool loading() const { return loading_; }
    // Raised with what the loading text shows, 0 to 1, each time it is written.
    engine::Event<float> loadingProgressShown;

protected:
    void OnCreate() override;
    void OnFirstFrame() override;

private:
    void RefreshLock();
    void AfterBrowse();
    engine::Routine UnlockedMoment();
    void EndUnlockedMoment();
    bool loading_ = false;
    engine::RoutineId moment_;
};

}  // namespace race
