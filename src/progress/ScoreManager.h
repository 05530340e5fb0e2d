#pragma once
// The score total of the shot game and keyed counters, kept in the stored settings as decimal
// text. One instance lives for the whole run and survives scene loads; a later duplicate
// destroys its own object at creation.
//
// Both additions start from the value stored under their key, so the score is a running total
// over every game played on the device, and the best score is that same stored total.
#include <set>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "platform/PerRuntime.h"
#include "platform/SingleInstance.h"
#include "platform/StoredKeys.h"

namespace progress {

class ScoreManager : public engine::Component {
public:
    // Stored-settings key of the shot game's score total.
    static constexpr const char* SCORE_KEY = platform::keys::kScoreTotal;

    // The runtime's live instance: `Instance(runtime)`, null when there is none.
    static platform::SingleInstance<ScoreManager> Instance;

    // The events, one of each per runtime (`ScoreUpdated.Of(runtime)`); each starts with a
    // no-op handler.
    // Raised by the keyed addition with the new score and its key.
    static platform::PerRuntime<engine::Event<int, const std::string&>> ScoreUpdated;
    // Raised by the unkeyed addition with the new score.
    static platform::PerRuntime<engine::Event<int>> ScoreUpdatedOld;
    // Raised by both best-score updates with the new best score.
    static platform::PerRuntime<engine::Event<int>> HighscoreUpdated;

    // Current score (points).
    int Score() const { return score_; }
    // Best score (points).
    int HighScore() const { return highScore_; }
    // True when the last addition raised the best score.
    bool HasNewHighScore() const { return hasNewHighScore_; }

    // Score 0, best score from "WordsFound", no new best.
    void Reset();
    // The int stored under `key` (0 when missing or not a whole number); changes nothing.
    int GetHighScore(std::string_view key) const;
    // Adds to the total under "WordsFound"; stores it, raises ScoreUpdatedOld, maybe a new best.
    void AddScore(int amount);
    // Adds to the total under `key`; stores it, raises ScoreUpdated(score, key), maybe a new best.
    void AddScore(int amount, const std::string& key);
    // A players' progress counter (holes sunk, games played, ...): adds to the total under
    // `key`, stores it and raises ScoreUpdated(total, key) for the achievements; the score and
    // the best score shown stay as they are. Returns the new total. The game services'
    // progress reports (GameServices::ReportProgress) arrive here.
    int AddCount(int amount, const std::string& key);
    // Raises the best score to `newHighScore` if higher; stores it under "WordsFound".
    void UpdateHighScoreOld(int newHighScore);
    // Raises the best score to `newHighScore` if higher; stores it under `key`.
    void UpdateHighScore(int newHighScore, const std::string& key);

protected:
    void OnCreate() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFirstFrame() override;

private:
    void Add(int amount, const std::string& key, bool keyed);
    void RaiseBest(int newHighScore, const std::string& key);
    void Store(const std::string& key, int value);
    // The int stored under `key`; false (value 0, logged once per key) when it is no whole number.
    bool Read(std::string_view key, int& value) const;
    // An unreadable value under `key` is moved to its set-aside key before the key is written.
    void SetAsideUnreadable(const std::string& key);

    int score_ = 0;
    int highScore_ = 0;
    bool hasNewHighScore_ = false;
    mutable std::set<std::string> warned_;  // keys whose unreadable value was logged
};

}  // namespace progress
