#pragma once
// The game services' screens in the game: the leaderboard (best totals, highest first) and the
// list of unlocked achievements. It opens when the game services ask for a screen
// (GameServices::leaderboardScreenRequested / achievementsScreenRequested) and shows one
// panel at a time, with a title and a body text; Close hides it.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class SceneObject;
class Text;
}  // namespace engine

namespace platform {

class GameServicesScreens : public engine::Component {
public:
    enum class Screen { None, Leaderboard, Achievements };

    engine::Ref<engine::SceneObject> panel;  // shown while a screen is open
    engine::Ref<engine::Text> titleText;     // "Leaderboard" or "Achievements"
    engine::Ref<engine::Text> bodyText;      // the entries, one a line
    std::string board = "total";             // the leaderboard shown

    // Opens the leaderboard screen with the board's entries.
    void ShowLeaderboard();
    // Opens the achievements screen with the unlocked achievements.
    void ShowAchievements();
    // Hides the open screen.
    void Close();
    Screen shown() const { return shown_; }

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    void Open(Screen screen, const std::string& title, const std::string& body);
    Screen shown_ = Screen::None;
};

}  // namespace platform
