/*
 * Handles the main menu's buttons: browsing tracks, unlocking them, choosing the difficulty and
 * starting a race. The selected track lives in the MainMenu found by OnCreate, so the handlers
 * share one selection. Browsing changes that index and then calls AfterBrowse to refresh what
 * depends on it. Play either takes the unlock path or starts AsynchronousLoad, with `b_lock` and
 * `loading_` deciding which and whether.
 */
#include "race/UIButtons.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/base/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/settings/SettingsStore.h"
#include "engine/ui/Text.h"
#include "platform/StoredKeys.h"
#include "platform/racingkit/MenuPageManager.h"
#include "race/LeaderboardSystem.h"
#include "race/MainMenu.h"

namespace race {

namespace {
const char* DifficultyWord(int value) {
    switch (value) {
        case 0: return "Easy";
        case 1: return "Medium";
        case 2: return "Expert";
        default: return nullptr;
    }
}
}  // namespace

void UIButtons::OnCreate() {
    // Background loads already run on a worker thread beside the frame; there is no priority
    // to lower.
    if (auto* o = runtime().Find("ScrollMenu_Manager"))
        if (auto* m = o->GetComponent<MainMenu>()) obj_MainMenu = m;
    RefreshLock();
    // A stored value outside 0 to 2 has no word, and the label then keeps its text.
    if (auto* t = TextDifficulty.get())
        if (const char* w = DifficultyWord(settings().GetInt(platform::keys::kDifficulty))) t->text = w;
}

void UIButtons::OnFirstFrame() {
    auto* m = obj_MainMenu.get();
    if (m && m->ButtonLock && m->IsUnlocked(m->CurrentScene)) b_lock = false;
}

// The lock state goes to the UIButtons on "TrackSelection", which may be a different instance from
// this one. Without a lock button the track counts as locked here, and Unlock_A_Lock then lets the
// press through.
void UIButtons::RefreshLock() {
    auto* m = obj_MainMenu.get();
    if (!m) return;
    auto* lock = m->ButtonLock.get();
    const bool unlocked = lock && m->IsUnlocked(m->CurrentScene);
    EndUnlockedMoment();  // browsing away ends it at once; shows the lock or Play
    if (auto* o = runtime().Find("TrackSelection"))
        if (auto* b = o->GetComponent<UIButtons>()) b->b_lock = !unlocked;
}

// Callers must have checked the menu and wrapped CurrentScene into range, because both are used
// here without a further check.
void UIButtons::AfterBrowse() {
    MainMenu* m = obj_MainMenu.get();
    RefreshLock();
    m->ShowBackground(S_CurrentBackground.get());
    if (auto* t = TextTableName.get(); t && m->CurrentScene < static_cast<int>(m->TableName.size()))
        t->text = m->TableName[m->CurrentScene];
    settings().SetInt(platform::keys::kLastTrack, m->CurrentScene);
}

void UIButtons::LastScene() {
    MainMenu* m = obj_MainMenu.get();
    if (!m || m->count() == 0) return;
    const int count = m->count();
    int& c = m->CurrentScene;
    // Wraps backwards: with five tracks, going back from 0 selects 4 and shows thumbnails 3, 4 and
    // 0.
    c = c - 1 < 0 ? count - 1 : c - 1;
    m->ShowThumbnails(c == 0 ? count - 1 : (c - 1) % count, c, (c + 1) % count);
    AfterBrowse();
}

void UIButtons::NextScene() {
    MainMenu* m = obj_MainMenu.get();
    if (!m || m->count() == 0) return;
    const int count = m->count();
    int& c = m->CurrentScene;
    // The index may equal the count until it is wrapped below. With five tracks, 4 becomes 5, the
    // thumbnails are 4, 0 and 1, and the selection ends at 0. The wrap must come before
    // AfterBrowse, which stores the index.
    c += 1;
    m->ShowThumbnails((c - 1) % count, c % count, (c + 1) % count);
    c %= count;
    AfterBrowse();
}

void UIButtons::LoadASceneWhenPlayIsPressed_MainMenu() {
    if (b_lock) Unlock_A_Lock();
    else if (!loading_) StartRoutine(AsynchronousLoad());
}

void UIButtons::Unlock_A_Lock() {
    MainMenu* m = obj_MainMenu.get();
    if (m)
        if (auto* t = m->TextTableName.get(); t && m->CurrentScene < static_cast<int>(m->TableName.size()))
            t->text = m->TableName[m->CurrentScene];
    auto* lock = m ? m->ButtonLock.get() : nullptr;
    // A null menu also leaves `lock` null, so the first test guards the call on `m`. The lock is
    // looked up again because `b_lock` may be out of date.
    if (!lock || m->IsUnlocked(m->CurrentScene)) {
        b_lock = false;
        if (!loading_) StartRoutine(AsynchronousLoad());
    } else {
        UnlockIfNo_CorvidAds();
    }
}

void UIButtons::UnlockIfNo_CorvidAds() { log().Info("Script your code to unlock this Scene"); }

void UIButtons::ShowRewardedAd() { log().Info("Ads not ready rewardedVideo"); }

// Stores the selected track as unlocked and updates the menu's own list, so the change shows at
// once and is kept in the settings.
void UIButtons::F_Reward() {
    MainMenu* m = obj_MainMenu.get();
    if (!m || m->CurrentScene < 0 || m->CurrentScene >= m->count()) return;
    settings().SetString(platform::keys::TrackLock(m->SceneName[m->CurrentScene]), "Unlocked");
    b_lock = false;
    if (m->CurrentScene < static_cast<int>(m->UnlockOrLock.size())) m->UnlockOrLock[m->CurrentScene] = true;
    // The Play button's handler follows the lock too.
    RefreshLock();
    // Must follow RefreshLock, which hides the badge and stops any moment still running.
    // `playReturned` is raised now without a badge, or by UnlockedMoment after the wait.
    if (auto* badge = unlockedBadge.get()) {
        // Play waits behind the badge for a moment.
        if (auto* play = m->PlayButton.get()) play->SetLive(false);
        badge->SetLive(true);
        moment_ = StartRoutine(UnlockedMoment());
    } else {
        playReturned.Raise();
    }
}

engine::Routine UIButtons::UnlockedMoment() {
    co_await engine::RealSeconds(unlockedSeconds);
    // The handle is cleared first, otherwise EndUnlockedMoment would stop the very routine that is
    // calling it.
    moment_ = {};
    EndUnlockedMoment();
    playReturned.Raise();
}

void UIButtons::EndUnlockedMoment() {
    // Emptying the handle while stopping means a second call finds nothing to stop.
    if (moment_) StopRoutine(std::exchange(moment_, {}));
    if (auto* badge = unlockedBadge.get()) badge->SetLive(false);
    MainMenu* m = obj_MainMenu.get();
    if (m && m->ButtonLock) m->ShowLock(!m->IsUnlocked(m->CurrentScene));
}

void UIButtons::chooseDifficulty() {
    // With nothing stored the first press gives 0; after that the value cycles 0, 1, 2, 0.
    const int value = settings().HasKey(platform::keys::kDifficulty) ? (settings().GetInt(platform::keys::kDifficulty) + 1) % 3 : 0;
    settings().SetInt(platform::keys::kDifficulty, value);
    if (auto* t = TextDifficulty.get()) t->text = DifficultyWord(value);
}

void UIButtons::F_QuitGame() { runtime().Quit(); }

void UIButtons::UIButtonUpdateLeaderboardSystem() {
    auto* o = runtime().Find("LeaderboardSystem");
    auto* board = o ? o->GetComponent<LeaderboardSystem>() : nullptr;
    MainMenu* m = obj_MainMenu.get();
    if (!board || !m || m->CurrentScene < 0 || m->CurrentScene >= m->count()) return;
    const int c = m->CurrentScene;
    // The scene name identifies the board, and it also serves as the title when the track has no
    // display name.
    board->UpdateLeaderboard(m->SceneName[c], c < static_cast<int>(m->TableName.size()) ? m->TableName[c] : m->SceneName[c]);
}

engine::Routine UIButtons::AsynchronousLoad() {
    MainMenu* m = obj_MainMenu.get();
    if (!m || m->CurrentScene < 0 || m->CurrentScene >= m->count()) {
        log().Warning("UIButtons: Play without a track list; nothing to load");
        co_return;
    }
    loading_ = true;
    const std::string scene = m->SceneName[m->CurrentScene];
    if (auto* pages = menuManager.get()) pages->GoToPage(loadingPage);
    // The page change comes first and the load is requested only after this frame has ended.
    co_await engine::EndOfFrame();
    auto op = scenes().LoadInBackground(scene);
    // Clearing the flag lets Play be pressed again after a load that did not start.
    if (!op) {
        loading_ = false;
        co_return;
    }
    // Holds the new scene back until the loop below has reported full progress.
    op->mayActivate = false;
    while (!op->done()) {
        const float progress = op->progress();
        // Loading counts as complete at 0.9, so 0.45 is shown as 50%. The clamp keeps later values
        // at 100%.
        const float p = std::clamp(progress / 0.9f, 0.0f, 1.0f);
        if (auto* t = LoadingText.get()) t->text = "Loading " + std::to_string(static_cast<int>(std::lround(p * 100.0f))) + "%";
        loadingProgressShown.Raise(p);
        // Released after the text and the event, so listeners are told of 100% before the scene
        // may change.
        if (progress >= 0.9f) op->mayActivate = true;
        co_await engine::NextFrame();
    }
}

}  // namespace race
