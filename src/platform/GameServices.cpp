/*
 * Keeps the initialisation state in memory, and the achievements and scores as text in the stored
 * settings. Initialise notes the game time and queues the callback, OnBeginFrame watches for the
 * delay to pass, and Complete then answers the queue. The stored text is parsed afresh on each
 * read, so a write shows up in the next one. Opening a screen needs a completed initialisation;
 * unlocking and score reporting do not.
 */
#include "platform/GameServices.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/settings/SettingsStore.h"

namespace platform {

namespace {

// Empty lines are dropped, so empty text gives an empty list and the final line break adds no
// name.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) out.push_back(line);
    return out;
}

std::string LeaderboardKey(std::string_view board) {
    return std::string(GameServices::LEADERBOARD_KEY_PREFIX) + std::string(board);
}

}  // namespace

GameServices& GameServices::Of(engine::Runtime& runtime) {
    if (auto* services = runtime.GetService<GameServices>()) return *services;
    return *runtime.AddService<GameServices>(runtime);
}

void GameServices::Initialise(InitialiseCallback onComplete, engine::Component* owner) {
    if (initialised_) {
        if (onComplete) onComplete(true);
        return;
    }
    // The flag records whether an owner was given. An empty reference alone could not tell "no
    // owner", which must still be called, from "owner destroyed", which Complete skips.
    if (onComplete) waiters_.push_back({std::move(onComplete), engine::Ref<engine::Component>(owner), owner != nullptr});
    // A call during the delay only joins the queue. The start time stays as it was, so repeated
    // calls cannot put off completion.
    if (IsInitialising()) return;
    pendingSince_ = runtime_.time().time;
    runtime_.log().Info("[GameServices] initialising");
}

void GameServices::OnBeginFrame() {
    // The small tolerance absorbs rounding in the subtraction: begun at 2.0 with a delay of 0.5,
    // it completes on the frame at 2.5 and not one later.
    if (IsInitialising() && runtime_.time().time - pendingSince_ + 1e-9 >= initialiseDelay) Complete();
}

void GameServices::Complete() {
    // The state changes before any callback runs, so a callback that calls Initialise again is
    // answered at once and not queued.
    pendingSince_ = -1.0;
    initialised_ = true;
    runtime_.log().Info("[GameServices] initialised");
    // Callbacks may start another initialisation or ask again; take the list first.
    auto waiters = std::move(waiters_);
    // A moved-from vector has no guaranteed content; clearing it makes sure no waiter is answered
    // twice.
    waiters_.clear();
    for (auto& w : waiters) {
        if (w.owned && !w.owner) continue;
        // An exception is caught per waiter, so one failing callback does not keep the rest from
        // their answer.
        try {
            w.callback(true);
        } catch (const std::exception& e) {
            runtime_.log().Error(std::string("[GameServices] an initialisation callback failed: ") + e.what());
        } catch (...) {
            runtime_.log().Error("[GameServices] an initialisation callback failed");
        }
    }
}

void GameServices::ShowLeaderboardScreen() {
    if (!initialised_) {
        runtime_.log().Warning("[GameServices] not initialised: the leaderboard screen is not shown");
        return;
    }
    runtime_.log().Info("[GameServices] showing the leaderboard screen");
    leaderboardScreenRequested.Raise();
}

void GameServices::ShowAchievementsScreen() {
    if (!initialised_) {
        runtime_.log().Warning("[GameServices] not initialised: the achievements screen is not shown");
        return;
    }
    runtime_.log().Info("[GameServices] showing the achievements screen");
    achievementsScreenRequested.Raise();
}

bool GameServices::UnlockAchievement(std::string_view name) {
    // Names are stored one a line: a line break would read back as two names, and an empty name
    // would vanish.
    if (name.empty() || name.find_first_of("\r\n") != std::string_view::npos) {
        runtime_.log().Warning("[GameServices] refused to unlock an achievement named \"" + std::string(name) +
                               "\": no such achievement");
        return false;
    }
    // A repeat counts as success, but nothing is stored or raised again.
    if (IsAchievementUnlocked(name)) return true;
    std::string list = runtime_.settings().GetString(ACHIEVEMENTS_KEY);
    // Without this, adding "B" to a stored "A" that lacks its line break would read back as the
    // single name "AB".
    if (!list.empty() && list.back() != '\n') list += '\n';
    list.append(name).push_back('\n');
    // Stored before the event is raised, so a listener that reads the list already finds the new
    // name.
    runtime_.settings().SetString(ACHIEVEMENTS_KEY, list);
    runtime_.log().Info("[GameServices] achievement unlocked: " + std::string(name));
    achievementUnlocked.Raise(std::string(name));
    return true;
}

void GameServices::ReportProgress(std::string_view key, int amount) {
    if (progressReported.Count() == 0) {
        runtime_.log().Info("[GameServices] no score manager keeps the progress "" + std::string(key) + ""; not counted");
        return;
    }
    progressReported.Raise(std::string(key), amount);
}

bool GameServices::IsAchievementUnlocked(std::string_view name) const {
    const auto names = UnlockedAchievements();
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::vector<std::string> GameServices::UnlockedAchievements() const {
    return SplitLines(runtime_.settings().GetString(ACHIEVEMENTS_KEY));
}

bool GameServices::ReportScore(int score, std::string_view board) {
    std::vector<int> scores = Leaderboard(board);
    if (std::find(scores.begin(), scores.end(), score) != scores.end()) return false;
    // A full board must be beaten at its lowest entry: if that is 40, a 39 is turned away, while a
    // 41 enters and pushes the 40 out.
    if (static_cast<int>(scores.size()) >= LEADERBOARD_CAPACITY && score <= scores.back()) return false;
    // The list runs highest first, hence the reversed comparison: 50 goes into 90, 70, 40 just
    // before the 40.
    scores.insert(std::upper_bound(scores.begin(), scores.end(), score, std::greater<>()), score);
    if (static_cast<int>(scores.size()) > LEADERBOARD_CAPACITY) scores.resize(LEADERBOARD_CAPACITY);
    std::string text;
    for (int s : scores) {
        if (!text.empty()) text += ',';
        text += std::to_string(s);
    }
    runtime_.settings().SetString(LeaderboardKey(board), text);
    return true;
}

std::vector<int> GameServices::Leaderboard(std::string_view board) const {
    const std::string key = LeaderboardKey(board);
    const std::string text = runtime_.settings().GetString(key);
    std::vector<int> scores;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(',', start);
        if (end == std::string::npos) end = text.size();
        int value = 0;
        const auto [ptr, ec] = std::from_chars(text.data() + start, text.data() + end, value);
        // The whole piece must be a number that fits an int. "7x", an overflowing number or
        // nothing between two commas is skipped with a warning, and the other entries are kept.
        if (ec == std::errc() && ptr == text.data() + end)
            scores.push_back(value);
        else
            runtime_.log().Warning("[GameServices] skipped a damaged entry on the leaderboard \"" + key + "\"");
        start = end + 1;
    }
    // The stored order is not relied on. Sorting comes first because unique only drops equal
    // neighbours, and ReportScore needs the descending order for its lowest-entry test and its
    // insertion.
    std::sort(scores.begin(), scores.end(), std::greater<>());
    scores.erase(std::unique(scores.begin(), scores.end()), scores.end());
    return scores;
}

}  // namespace platform
