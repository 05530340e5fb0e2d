#include "platform/GameServicesScreens.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "platform/GameServices.h"

namespace platform {

namespace {
constexpr const char* kGold = "<color=#FFD23FFF>";
constexpr const char* kEnd = "</color>";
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
    const std::vector<std::string> names = GameServices::Of(runtime()).UnlockedAchievements();
    std::string body;
    for (const std::string& name : names) body += std::string(kGold) + "\xE2\x98\x85" + kEnd + "  " + name + "\n";
    if (body.empty()) body = "No achievements unlocked yet.\nKeep playing!";
    Open(Screen::Achievements, "Achievements", body);
}

void GameServicesScreens::Open(Screen screen, const std::string& title, const std::string& body) {
    shown_ = screen;
    if (auto* t = titleText.get()) t->text = title;
    if (auto* t = bodyText.get()) t->text = body;
    if (auto* p = panel.get()) p->SetLive(true);
}

void GameServicesScreens::Close() {
    shown_ = Screen::None;
    if (auto* p = panel.get()) p->SetLive(false);
}

}  // namespace platform
