#pragma once
// The achievements players earn, read from data/achievements.json: progress counters (keyed
// totals of the score manager), each with its name and its ascending thresholds. Reaching a
// threshold earns the achievement "<threshold> <name>" ("10 HOLES SUNK"), the same form as the
// unlocker's fixed tables. A damaged file or entry is logged with where it is and left out;
// the rest is kept.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Log;
class Runtime;
}  // namespace engine

namespace progress {

struct ProgressCounter {
    std::string key;              // the score manager's stored-settings key
    std::string name;             // the achievement names' suffix, "HOLES SUNK"
    std::string title;            // the counter in a sentence, "Holes sunk"
    std::string how;              // how one is earned; "{n}" stands for the threshold
    std::string first;            // the same for the threshold 1 ("" : `how` serves)
    std::vector<int> thresholds;  // ascending, each at least 1

    // "<threshold> <name>".
    std::string AchievementName(int threshold) const;
    // `how` (or `first`) for `threshold`.
    std::string HowToEarn(int threshold) const;
};

class AchievementCatalog {
public:
    std::vector<ProgressCounter> counters;
    std::string source;  // the file read, "" when none was

    // The game data's "achievements.json".
    static std::string DefaultPath();
    static AchievementCatalog Load(const std::string& path, engine::Log& log);
    // Reads the JSON text; `where` names it in log lines.
    static AchievementCatalog Parse(const std::string& text, const std::string& where, engine::Log& log);
    // The runtime's catalog: the default file, read on first use.
    static const AchievementCatalog& Of(engine::Runtime& runtime);
    // Replaces the runtime's catalog (tests).
    static void Use(engine::Runtime& runtime, AchievementCatalog catalog);

    // The counter stored under `key`, or null.
    const ProgressCounter* Find(std::string_view key) const;
    // Every achievement of every counter, in the file's order.
    struct Entry {
        const ProgressCounter* counter;
        int threshold;
    };
    std::vector<Entry> Entries() const;
};

}  // namespace progress
