#pragma once
// Turns keyed counters of the score manager into achievements of the game services. When a
// keyed total reaches one of the scene's thresholds, the first match in the (reversed) list is
// named from a fixed table for its key and unlocked by that name. The players' progress
// counters of the achievement catalog (data/achievements.json) carry their own thresholds: a
// total of one of them unlocks every threshold it has reached, named the same way, so an
// addition that passes two thresholds at once leaves neither locked. One instance lives for the
// whole run and survives scene loads; a later duplicate is destroyed at the end of its frame
// (and listens until then).
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "platform/SingleInstance.h"

namespace progress {

// One threshold to watch.
struct ScoreAchievement {
    std::string achievementName;  // a label for the scene; not read
    int scoreToUnlock = 0;        // the total that reaches it
};

class AchievementUnlocker : public engine::Component {
public:
    // The runtime's live instance: `Instance(runtime)`, null when there is none.
    static platform::SingleInstance<AchievementUnlocker> Instance;

    // When true, score updates are ignored; set in the scene.
    bool disable = false;
    // Thresholds to watch, set in the scene (ascending); reversed in place at every enabling.
    std::vector<ScoreAchievement> achievements;

    // The threshold's decimal text, a space and the key's suffix ("50 LEVEL"); empty when the
    // key has no table or its table lacks the threshold. Keys compare case-sensitively.
    static std::string GetNameOfAchievemnt(int threshold, std::string_view key);
    // The thresholds the key's table lists, ascending; empty for a key without a table.
    static std::span<const int> Thresholds(std::string_view key);
    // Reverses `array` in place and returns it.
    static std::vector<ScoreAchievement>& ReverseArray(std::vector<ScoreAchievement>& array);

protected:
    void OnCreate() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    // Handler of ScoreManager::ScoreUpdated: unlocks the first reached threshold's achievement.
    void OnScoreUpdated(int score, const std::string& key);
    // The name of the first entry reached by `score`; none when no entry is reached.
    std::optional<std::string> FirstReached(int score, const std::string& key);
    // Unlocks the catalog counter's thresholds that `total` has reached.
    void UnlockReached(const struct ProgressCounter& counter, int total);
};

}  // namespace progress
