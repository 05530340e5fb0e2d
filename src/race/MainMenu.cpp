/*
 * Restores the stored track choice when the menu is created, then shows that track's name,
 * background, lock and neighbouring thumbnails. A first start is recognised by the last-track key
 * being absent, and that branch also stores the initial boards. SceneName sets the number of
 * tracks; the other lists may be shorter, so they are bounds-checked when read. CurrentScene must
 * be settled before the display calls, because they read it.
 */
#include "race/MainMenu.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/settings/SettingsStore.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "platform/StoredKeys.h"
#include "race/LeaderboardSystem.h"

namespace race {

namespace {
template <class T>
const T* At(const std::vector<T>& list, int i) {
    return i >= 0 && i < static_cast<int>(list.size()) ? &list[i] : nullptr;
}
void ShowPicture(engine::UiImage* image, const MainMenu::Picture* picture) {
    if (image) image->SetPicture(picture ? *picture : nullptr);
}
}  // namespace

bool MainMenu::IsUnlocked(int index) const {
    const std::string* scene = At(SceneName, index);
    return scene && settings().GetString(platform::keys::TrackLock(*scene)) == "Unlocked";
}

void MainMenu::ShowLock(bool locked) const {
    if (auto* lock = ButtonLock.get()) lock->SetLive(locked);
    if (auto* play = PlayButton.get()) play->SetLive(!locked);
}

void MainMenu::OnCreate() {
    if (settings().HasKey(platform::keys::kLastTrack)) {
        CurrentScene = settings().GetInt(platform::keys::kLastTrack);
        if (CurrentScene < 0 || CurrentScene >= count()) {
            // A list that shrank since the last run: back to the first track.
            log().Warning("Stored LastTableLoaded " + std::to_string(CurrentScene) + " names no track; showing track 0");
            CurrentScene = 0;
            settings().SetInt(platform::keys::kLastTrack, 0);
        }
    } else {
        settings().SetInt(platform::keys::kLastTrack, 0);
        log().Info("Start for the first Time");
        for (int i = 0; i < count(); ++i) {
            std::string board;
            // Names and scores are paired up to the shorter of the two lists. A track without an
            // entry in LeadName still gets an empty board stored.
            if (const _LeadName* lead = At(LeadName, i))
                for (std::size_t j = 0; j < lead->Names.size() && j < lead->Score.size(); ++j)
                    board += BoardRecord(lead->Names[j], lead->Score[j]);
            settings().SetString(platform::keys::TrackBoard(SceneName[i]), board);
        }
        CurrentScene = 0;
    }
    // Runs on each creation, not just the first start, and only ever writes "Unlocked", so a track
    // whose flag is false keeps its stored state. It must come before ShowLock, which depends on
    // the stored value.
    for (int i = 0; i < count(); ++i)
        if (i < static_cast<int>(UnlockOrLock.size()) && UnlockOrLock[i]) settings().SetString(platform::keys::TrackLock(SceneName[i]), "Unlocked");

    if (ButtonLock) ShowLock(!IsUnlocked(CurrentScene));
    if (auto* t = TextTableName.get(); t && At(TableName, CurrentScene)) t->text = TableName[CurrentScene];
    ShowBackground(S_CurrentBackground.get());
    // The neighbours too, so the strip is full before the first browse.
    const int n = std::max(count(), 1);
    // The minimum of 1 keeps the modulo valid when there are no tracks. With five tracks and track
    // 0 current, the last is (0 + 4) % 5 = 4 and the next is 1, so the strip wraps round.
    ShowThumbnails((CurrentScene + n - 1) % n, CurrentScene, (CurrentScene + 1) % n);
}

void MainMenu::ShowBackground(engine::UiImage* target) const {
    if (!target) return;
    const Picture* picture = At(TableBackgroundSpriteList, CurrentScene);
    target->SetPicture(picture ? *picture : nullptr);
    // The native size needs a picture to take it from; the track's scale is then applied through
    // the transform.
    if (picture && *picture) target->SetNativeSize();
    const engine::vec2* scale = At(TableVector2SpriteList, CurrentScene);
    if (scale) target->transform()->SetLocalScale({scale->x, scale->y, 1.0f});
}

void MainMenu::ShowThumbnails(int last, int current, int next) const {
    ShowPicture(S_LastScene.get(), At(TableSpriteList, last));
    ShowPicture(S_CurrentScene.get(), At(TableSpriteList, current));
    ShowPicture(S_NextScene.get(), At(TableSpriteList, next));
}

}  // namespace race
