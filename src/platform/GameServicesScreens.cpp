/*
 * Turns the data of the game services into coloured text and shows it on one shared panel. While
 * enabled, it listens for the two screen requests; each handler builds its text from a fresh read
 * and hands it to Open, which fills the title, body or columns and summary before showing the
 * panel. An open screen is not updated: later scores or unlocks appear the next time it is opened.
 * Scene references that are not set are passed over.
 */
#include "platform/GameServicesScreens.h"

#include <algorithm>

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

// The handlers capture `this`, so they are removed under the same owner they were added with.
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
        // Only the first rank is gold; the score after it keeps the text's own colour.
        body += (i == 0 ? kGold + rank + kEnd : rank) + "   " + std::to_string(scores[i]) + "\n";
    }
    if (body.empty()) body = "No scores yet.\nFinish a game to enter the board.";
    Open(Screen::Leaderboard, "Leaderboard", body);
}

void GameServicesScreens::ShowAchievements() {
    const GameServices& services = GameServices::Of(runtime());
    // Starts as every unlocked name and loses each one the scene lists. What is left has no
    // description and is shown by its stored name.
    std::vector<std::string> others = services.UnlockedAchievements();
    // Blocks of lines: a group's heading with its steps, kept together in one column.
    std::vector<std::vector<std::string>> blocks;
    int earned = 0, total = 0;
    for (const AchievementGroup& group : allAchievements) {
        std::vector<std::string>& block = blocks.emplace_back();
        block.push_back(kHeading + group.title + kEnd);
        for (const Achievement& a : group.steps) {
            ++total;
            const bool unlocked = services.IsAchievementUnlocked(a.name);
            earned += unlocked ? 1 : 0;
            std::erase(others, a.name);
            block.push_back(std::string("  ") + (unlocked ? kGold : kGrey) + kStar + "  " + a.how + kEnd);
        }
    }
    if (!others.empty()) {
        std::vector<std::string>& block = blocks.emplace_back();
        // Without a list from the scene this is the only block, so a "More" heading would have
        // nothing to follow.
        if (!allAchievements.empty()) block.push_back(std::string(kHeading) + "More" + kEnd);
        for (const std::string& name : others) block.push_back(std::string("  ") + kGold + kStar + kEnd + "  " + name);
    }
    std::size_t lines = 0;
    for (const auto& b : blocks) lines += b.size();
    // A group's heading counts as a line, so the placeholder appears only when the scene lists no
    // groups and nothing is unlocked.
    if (lines == 0) {
        blocks = {{"No achievements unlocked yet.", "Keep playing!"}};
        lines = 2;
    }
    // The blocks in order over the columns, each column about an even share of the lines.
    const std::size_t count = std::max<std::size_t>(columns.size(), 1);
    // Rounded up: 13 lines over 3 columns give a share of 5. The count is at least 1, so the
    // division holds without columns too.
    const std::size_t share = (lines + count - 1) / count;
    std::vector<std::string> texts(count);
    std::size_t column = 0, used = 0;
    for (const auto& b : blocks) {
        // A block moves on whole if it would pass the share by more than one line. With a share of
        // 5, blocks of 4, 3 and 6 lines each get a column, since 4 + 3 and 3 + 6 both exceed 6. An
        // empty column takes a block of any size, and the last column takes all that remain.
        if (used > 0 && used + b.size() > share + 1 && column + 1 < count) {
            ++column;
            used = 0;
        }
        for (const std::string& line : b) texts[column] += line + "\n";
        used += b.size();
    }
    const std::string summary =
        allAchievements.empty() ? "" : std::to_string(earned) + " of " + std::to_string(total) + " earned";
    // With no columns the count was 1, so texts[0] holds every block and can serve as the body.
    if (columns.empty())
        Open(Screen::Achievements, "Achievements", texts[0], {}, summary);
    else
        Open(Screen::Achievements, "Achievements", "", texts, summary);
}

void GameServicesScreens::Open(Screen screen, const std::string& title, const std::string& body,
                               const std::vector<std::string>& columnTexts, const std::string& summary) {
    shown_ = screen;
    if (auto* t = titleText.get()) t->text = title;
    auto write = [](const engine::Ref<engine::Text>& text, bool shown, const std::string& value) {
        if (auto* t = text.get()) {
            t->text = shown ? value : "";
            t->object()->SetLive(shown);
        }
    };
    write(bodyText, columnTexts.empty(), body);
    // Every column is written on each opening, so the leaderboard, which passes no column texts,
    // clears and hides those left by the achievements.
    for (std::size_t i = 0; i < columns.size(); ++i)
        write(columns[i], !columnTexts.empty(), i < columnTexts.size() ? columnTexts[i] : "");
    if (auto* t = summaryText.get()) t->text = summary;
    if (auto* p = panel.get()) p->SetLive(true);
}

// Only the panel is hidden; the texts stay until the next Open overwrites them.
void GameServicesScreens::Close() {
    shown_ = Screen::None;
    if (auto* p = panel.get()) p->SetLive(false);
}

}  // namespace platform
