#pragma once
// The game services' screens in the game: the leaderboard (best totals, highest first) and the
// achievements: every one there is (when the scene lists them) by how it is earned, the
// unlocked ones in gold, the locked ones greyed, then any other unlocked one by its name. It
// opens when the game services ask for a screen (GameServices::leaderboardScreenRequested /
// achievementsScreenRequested) and shows one panel at a time, with a title and a body text (the
// achievements in columns when the scene gives them, a group never split); Close hides it.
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
    // The achievements' columns, left to right, used instead of bodyText when there are any.
    std::vector<engine::Ref<engine::Text>> columns;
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
    // With `columnTexts`, those fill the columns and bodyText is hidden.
    void Open(Screen screen, const std::string& title, const std::string& body,
              const std::vector<std::string>& columnTexts = {}, const std::string& summary = "");
    Screen shown_ = Screen::None;
};

}  // namespace platform
