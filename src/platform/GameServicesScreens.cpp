#include "platform/GameServicesScreens.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "platform/GameServices.h"

namespace platform {

namespace {
constexpr const char* kGold = "<color=#FFD23FFF>";
constexpr const char* kGrey = "<color=#8E96A8FF>";
constexpr const char* kHeading = "<color=#8FD8FFFF>";
constexpr const char* kEnd = "</color>";
constexpr const char* kStar = "\xE2\x98\x85";
}  // namespace

void GameServicesScreens::OnEnabled() {
    auto& services = GameServices::Of(runtime());
    services.leaderboardScreenRequested.Add(this, [this] { ShowLeaderboard(); });
    services.achievementsScreenRequested.Add(this, [this] { ShowAchievements(); });
}

void GameServicesScreens::OnDisabled() {
    auto& services = GameServices::Of(runtime());
    services.leaderboardScreenRequested.RemoveOwner(this);
    services.achievementsScreenRequested.RemoveOwner(this);
}

void GameServicesScreens::ShowLeaderboard() {
    const std::vector<int> scores = GameServices::Of(runtime()).Leaderboard(board);
    std::string body;
    for (std::size_t i = 0; i < scores.size(); ++i) {
        const std::string rank = std::to_string(i + 1) + ".";
        body += (i == 0 ? kGold + rank + kEnd : rank) + "   " + std::to_string(scores[i]) + "\n";
    }
    if (body.empty()) body = "No scores yet.\nFinish a game to enter the board.";
    Open(Screen::Leaderboard, "Leaderboard", body);
}

void GameServicesScreens::ShowAchievements() {
    const GameServices& services = GameServices::Of(runtime());
    std::vector<std::string> others = services.UnlockedAchievements();
    std::vector<std::string> lines;
    int earned = 0, total = 0;
    for (const AchievementGroup& group : allAchievements) {
        lines.push_back(kHeading + group.title + kEnd);
        for (const Achievement& a : group.steps) {
            ++total;
            if (services.IsAchievementUnlocked(a.name)) {
                ++earned;
                lines.push_back(std::string("  ") + kGold + kStar + "  " + a.how + kEnd);
                std::erase(others, a.name);
            } else {
                lines.push_back(std::string("  ") + kGrey + kStar + "  " + a.how + kEnd);
            }
        }
    }
    if (!others.empty() && !allAchievements.empty()) lines.push_back(std::string(kHeading) + "More" + kEnd);
    for (const std::string& name : others) lines.push_back(std::string("  ") + kGold + kStar + kEnd + "  " + name);
    if (lines.empty()) lines = {"No achievements unlocked yet.", "Keep playing!"};
    const bool columns = firstColumn && secondColumn;
    const std::size_t split = columns ? (lines.size() + 1) / 2 : lines.size();
    std::string body, second;
    for (std::size_t i = 0; i < lines.size(); ++i) (i < split ? body : second) += lines[i] + "\n";
    const std::string summary =
        allAchievements.empty() ? "" : std::to_string(earned) + " of " + std::to_string(total) + " earned";
    Open(Screen::Achievements, "Achievements", body, columns, second, summary);
}

void GameServicesScreens::Open(Screen screen, const std::string& title, const std::string& body, bool columns,
                               const std::string& second, const std::string& summary) {
    shown_ = screen;
    if (auto* t = titleText.get()) t->text = title;
    auto write = [](const engine::Ref<engine::Text>& text, bool shown, const std::string& value) {
        if (auto* t = text.get()) {
            t->text = shown ? value : "";
            t->object()->SetLive(shown);
        }
    };
    write(bodyText, !columns, body);
    write(firstColumn, columns, body);
    write(secondColumn, columns, second);
    if (auto* t = summaryText.get()) t->text = summary;
    if (auto* p = panel.get()) p->SetLive(true);
}

void GameServicesScreens::Close() {
    shown_ = Screen::None;
    if (auto* p = panel.get()) p->SetLive(false);
}

}  // namespace platform
