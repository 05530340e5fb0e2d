#pragma once
// The game services' screens in the game: the leaderboard (best totals, highest first) and the
// achievements: every one there is (when the scene lists them) by how it is earned, the unlocked
// ones in gold, the locked ones greyed, then any other unlocked one by its name. It opens when the game
// services ask for a screen (GameServices::leaderboardScreenRequested /
// achievementsScreenRequested) and shows one panel at a time, with a title and a body text
// (the achievements in two columns when the scene gives them); Close hides it.
#include <string>
#include <vector>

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
    // The achievements' two columns (left, right), used instead of bodyText when both are set.
    engine::Ref<engine::Text> firstColumn, secondColumn;
    engine::Ref<engine::Text> summaryText;   // "5 of 34 earned"; empty for the board
    std::string board = "total";             // the leaderboard shown

    // Every achievement there is, grouped (set by the scene; empty: the unlocked ones only).
    struct Achievement {
        std::string name;  // as the game services store it, "10 HOLES SUNK"
        std::string how;   // how it is earned, "Sink 10 holes"
    };
    struct AchievementGroup {
        std::string title;  // "Holes sunk"
        std::vector<Achievement> steps;
    };
    std::vector<AchievementGroup> allAchievements;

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
    // With `columns`, `body` and `second` go to the two columns and bodyText is hidden.
    void Open(Screen screen, const std::string& title, const std::string& body, bool columns = false,
              const std::string& second = "", const std::string& summary = "");
    Screen shown_ = Screen::None;
};

}  // namespace platform
