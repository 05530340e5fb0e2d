/*
 * Listens to the score manager's updates and unlocks achievements by name through the game
 * services. OnScoreUpdated asks the achievement catalog first; a key found there goes to
 * UnlockReached, which handles all thresholds reached. Other keys go to FirstReached, which picks
 * one entry of the scene's list and has GetNameOfAchievemnt build the name from the fixed tables.
 * The subscription lasts from OnEnabled to OnDisabled.
 */
#include "progress/AchievementUnlocker.h"

#include <algorithm>
#include <array>
#include <utility>

#include "engine/base/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "platform/GameServices.h"
#include "progress/AchievementCatalog.h"
#include "progress/ScoreManager.h"

namespace progress {

namespace {

// 50000 and 100000; then m·100000 + 50000, m·100000 + 75000 and (m + 1)·100000 for m = 1 … 29;
// then 5000000, 7000000 and 10000000: 92 thresholds.
constexpr std::array<int, 92> MakeScoreThresholds() {
    // The size must equal the number of writes: 2 + 29 · 3 + 3 = 92. The loop runs from 150000,
    // 175000, 200000 for m = 1 to 2950000, 2975000, 3000000 for m = 29, so the values ascend, as
    // the binary search in GetNameOfAchievemnt needs.
    std::array<int, 92> t{};
    std::size_t n = 0;
    t[n++] = 50000;
    t[n++] = 100000;
    for (int m = 1; m <= 29; ++m) {
        t[n++] = m * 100000 + 50000;
        t[n++] = m * 100000 + 75000;
        t[n++] = (m + 1) * 100000;
    }
    t[n++] = 5000000;
    t[n++] = 7000000;
    t[n++] = 10000000;
    return t;
}

constexpr std::array<int, 92> kScore = MakeScoreThresholds();
constexpr std::array<int, 16> kLevel = {25, 50, 75, 100, 150, 200, 250, 300,
                                        350, 400, 500, 1000, 1500, 2000, 2500, 3000};
constexpr std::array<int, 16> kDestroyed = {5, 10, 15, 25, 50, 75, 100, 150,
                                            250, 500, 750, 1000, 2500, 5000, 7500, 10000};

struct Table {
    std::string_view key;
    std::string_view suffix;
    std::span<const int> thresholds;
};

// The spans refer to the arrays above, which live as long as the program, so Thresholds can hand
// them out without copying. Five keys share kDestroyed and differ only in their suffix.
constexpr std::array<Table, 7> kTables = {{
    {"score", "SCORE", kScore},
    {"level", "LEVEL", kLevel},
    {"TankDestroyedCount", "TANK DESTROYED", kDestroyed},
    {"VehicleDestroyedCount", "VEHICLE DESTROYED", kDestroyed},
    {"TransportDestroyedCount", "TRANSPORT DESTROYED", kDestroyed},
    {"MissileLauncherDestroyedCount", "MISSILELAUNCHER DESTROYED", kDestroyed},
    {"MilitarySpecialForceDestroyedCount", "MILITARYFORCE DESTROYED", kDestroyed},
}};

const Table* TableOf(std::string_view key) {
    for (const Table& t : kTables)
        if (t.key == key) return &t;
    return nullptr;
}

}  // namespace

platform::SingleInstance<AchievementUnlocker> AchievementUnlocker::Instance;

std::span<const int> AchievementUnlocker::Thresholds(std::string_view key) {
    const Table* t = TableOf(key);
    return t ? t->thresholds : std::span<const int>();
}

std::string AchievementUnlocker::GetNameOfAchievemnt(int threshold, std::string_view key) {
    const Table* t = TableOf(key);
    if (!t || !std::binary_search(t->thresholds.begin(), t->thresholds.end(), threshold)) return {};
    return std::to_string(threshold) + " " + std::string(t->suffix);
}

std::vector<ScoreAchievement>& AchievementUnlocker::ReverseArray(std::vector<ScoreAchievement>& array) {
    const std::size_t n = array.size();
    // Swaps mirrored pairs up to the middle. With five entries, 0 and 4 then 1 and 3 change places
    // and entry 2 stays; an empty list is left alone.
    for (std::size_t i = 0; i < n / 2; ++i) std::swap(array[i], array[n - 1 - i]);
    return array;
}

void AchievementUnlocker::OnCreate() {
    // A refused newcomer returns before it is marked to survive scene loads.
    if (!Instance.Register(*this, platform::OnDuplicate::DestroyNewcomerAtFrameEnd)) return;
    object()->KeepAcrossLoads();
}

void AchievementUnlocker::OnEnabled() {
    ScoreManager::ScoreUpdated.Of(runtime()).Add(this, &AchievementUnlocker::OnScoreUpdated);
    ReverseArray(achievements);
}

void AchievementUnlocker::OnDisabled() {
    ScoreManager::ScoreUpdated.Of(runtime()).Remove(this, &AchievementUnlocker::OnScoreUpdated);
}

std::optional<std::string> AchievementUnlocker::FirstReached(int score, const std::string& key) {
    // List order decides the result. In a descending list the first match is the highest threshold
    // reached: with 50, 25, 10 and a score of 30, it is 25.
    for (const ScoreAchievement& a : achievements) {
        if (a.scoreToUnlock > score) continue;
        log().Warning(" SCORE " + std::to_string(score) + " acm.scoreToUnlock " + std::to_string(a.scoreToUnlock));
        return GetNameOfAchievemnt(a.scoreToUnlock, key);
    }
    return std::nullopt;
}

void AchievementUnlocker::UnlockReached(const ProgressCounter& counter, int total) {
    auto& services = platform::GameServices::Of(runtime());
    for (int threshold : counter.thresholds) {
        // Thresholds ascend, so the first one above the total ends the search. With 10, 50, 100
        // and a total of 60, the names for 10 and 50 are handled and the loop stops at 100.
        if (threshold > total) break;
        const std::string name = counter.AchievementName(threshold);
        // Updates keep arriving after a threshold is passed, so the check avoids unlocking the
        // same achievement again on every one of them.
        if (!services.IsAchievementUnlocked(name)) services.UnlockAchievement(name);
    }
}

void AchievementUnlocker::OnScoreUpdated(int score, const std::string& key) {
    if (disable) return;
    // The catalog takes precedence: a key it holds does not reach the scene's list, even if a
    // fixed table has the same key.
    if (const ProgressCounter* counter = AchievementCatalog::Of(runtime()).Find(key)) {
        UnlockReached(*counter, score);
        return;
    }
    const std::optional<std::string> name = FirstReached(score, key);
    log().Warning(" acmName " + name.value_or(""));
    if (name) platform::GameServices::Of(runtime()).UnlockAchievement(*name);
}

}  // namespace progress
