#pragma once
// The race menu's track list, on "ScrollMenu_Manager": the tracks in menu order as parallel
// lists, the current choice (kept in "LastTableLoaded") and the pictures that show it. On the
// first start of the game it writes every track's initial time-trial board.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Maths.h"
#include "engine/core/Ref.h"

namespace engine {
struct Image;
class Text;
class UiImage;
}  // namespace engine

namespace race {

// A track's initial time-trial board: parallel names and times in milliseconds.
struct _LeadName {
    std::vector<std::string> Names;
    std::vector<int> Score;
};

class MainMenu : public engine::Component {
public:
    using Picture = std::shared_ptr<const engine::Image>;

    std::vector<std::string> TableName;  // display names
    std::vector<std::string> SceneName;  // scenes to load; prefix of the stored keys
    std::vector<bool> UnlockOrLock;      // true: playable from the start
    std::vector<Picture> TableSpriteList;            // thumbnails
    std::vector<Picture> TableBackgroundSpriteList;  // backgrounds
    std::vector<engine::vec2> TableVector2SpriteList;  // background scale
    std::vector<_LeadName> LeadName;     // initial boards
    int CurrentScene = 0;                // index of the current track
    engine::Ref<engine::SceneObject> ButtonLock;  // shown over a locked track
    engine::Ref<engine::SceneObject> PlayButton;  // hidden while the lock shows: the lock's button opens it
    engine::Ref<engine::UiImage> S_LastScene, S_CurrentScene, S_NextScene, S_CurrentBackground;
    engine::Ref<engine::Text> TextTableName;

    int count() const { return static_cast<int>(SceneName.size()); }
    // True when the stored "<scene>_Lock" of track `index` is "Unlocked".
    bool IsUnlocked(int index) const;
    // The lock over the current track, or Play.
    void ShowLock(bool locked) const;
    // Shows track `index`'s background (its own size, scaled) on `target`.
    void ShowBackground(engine::UiImage* target) const;
    // The three thumbnails around the current track.
    void ShowThumbnails(int last, int current, int next) const;

protected:
    void OnCreate() override;
};

}  // namespace race
