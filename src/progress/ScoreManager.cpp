/*
 * Keeps whole-number scores in the stored settings as decimal text, one per string key. An
 * addition reads the stored value, adds with saturation, writes the sum back and then raises an
 * event with the new total. Progress reported through GameServices takes the same path while the
 * component is enabled. The score and best held in memory are single values shared by all keys, so
 * they reflect whichever key was loaded last.
 */
#include "progress/ScoreManager.h"

#include <charconv>
#include <climits>
#include <cstdint>

#include "engine/base/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/settings/SettingsStore.h"
#include "platform/GameServices.h"

namespace progress {

namespace {

template <class... A>
engine::Event<A...> WithNoOpHandler() {
    // The unary plus turns the captureless lambda into a plain function pointer.
    engine::Event<A...> e;
    e.Add(+[](A...) {});
    return e;
}

// Totals saturate instead of wrapping: a wrapped total would lose the player's progress.
int SaturatingAdd(int a, int b) {
    // Widened to 64 bits first, because overflow of a signed int is undefined: INT_MAX + 1 is
    // computed exactly, then held at INT_MAX.
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    if (sum > INT_MAX) return INT_MAX;
    if (sum < INT_MIN) return INT_MIN;
    return static_cast<int>(sum);
}

}  // namespace

platform::SingleInstance<ScoreManager> ScoreManager::Instance;
platform::PerRuntime<engine::Event<int, const std::string&>> ScoreManager::ScoreUpdated(
    WithNoOpHandler<int, const std::string&>);
platform::PerRuntime<engine::Event<int>> ScoreManager::ScoreUpdatedOld(WithNoOpHandler<int>);
platform::PerRuntime<engine::Event<int>> ScoreManager::HighscoreUpdated(WithNoOpHandler<int>);

void ScoreManager::OnCreate() {
    // A refused duplicate leaves here, so it is not marked to survive scene loads.
    if (!Instance.Register(*this, platform::OnDuplicate::DestroyNewcomerNow)) return;
    object()->KeepAcrossLoads();
}

void ScoreManager::OnEnabled() {
    // Registered with this object as owner, which lets OnDisabled remove the handler before the
    // captured pointer can go stale.
    platform::GameServices::Of(runtime()).progressReported.Add(
        this, [this](const std::string& key, int amount) { AddCount(amount, key); });
}

void ScoreManager::OnDisabled() { platform::GameServices::Of(runtime()).progressReported.RemoveOwner(this); }

void ScoreManager::OnFirstFrame() { Reset(); }

void ScoreManager::Reset() {
    score_ = 0;
    highScore_ = GetHighScore(SCORE_KEY);
    hasNewHighScore_ = false;
}

bool ScoreManager::Read(std::string_view key, int& value) const {
    value = 0;
    const std::string text = settings().GetString(key, "0");
    const char* end = text.data() + text.size();
    // The whole text must parse: "12a" yields 12 but stops before the end, so it is refused and
    // the value goes back to 0. A missing key reads as "0" and is valid.
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec == std::errc() && ptr == end) return true;
    value = 0;
    // The insertion succeeds only the first time, giving one warning per key.
    if (warned_.insert(std::string(key)).second)
        log().Warning("[ScoreManager] the score stored under \"" + std::string(key) + "\" is not a whole number (" +
                      engine::Quoted(text) + "); reading 0");
    return false;
}

int ScoreManager::GetHighScore(std::string_view key) const {
    int value = 0;
    Read(key, value);
    return value;
}

void ScoreManager::SetAsideUnreadable(const std::string& key) {
    int ignored = 0;
    if (Read(key, ignored)) return;
    // Counting goes on from 0, but the text it replaces is kept: nothing the player had is lost.
    const std::string aside = platform::keys::SetAside(key);
    std::string kept = settings().GetString(aside);
    // Appends on a new line, so text set aside earlier under this key survives.
    kept += (kept.empty() ? "" : "\n") + settings().GetString(key);
    settings().SetString(aside, kept);
    log().Warning("[ScoreManager] the unreadable score under \"" + key + "\" is kept under \"" + aside + "\"");
}

void ScoreManager::AddScore(int amount) { Add(amount, SCORE_KEY, false); }

void ScoreManager::AddScore(int amount, const std::string& key) { Add(amount, key, true); }

void ScoreManager::Add(int amount, const std::string& key, bool keyed) {
    // With 10 stored and 5 added, the best loads as 10 and the score becomes 15, a new best;
    // adding -3 stores 7 and leaves the best at 10.
    if (keyed) highScore_ = GetHighScore(key);
    score_ = GetHighScore(key);
    log().Warning("Score Inside AddScore " + std::to_string(score_) + " " + std::to_string(amount) + " " +
                  std::to_string(highScore_));
    score_ = SaturatingAdd(score_, amount);
    Store(key, score_);
    if (keyed)
        ScoreUpdated.Of(runtime()).Raise(score_, key);
    else
        ScoreUpdatedOld.Of(runtime()).Raise(score_);
    if (highScore_ < score_) {
        RaiseBest(score_, key);
        hasNewHighScore_ = true;
    } else {
        hasNewHighScore_ = false;
    }
    log().Warning(std::to_string(GetHighScore(key)) + " Score " + std::to_string(score_));
}

// Leaves the score and best in memory untouched and does not raise HighscoreUpdated.
int ScoreManager::AddCount(int amount, const std::string& key) {
    const int total = SaturatingAdd(GetHighScore(key), amount);
    Store(key, total);
    ScoreUpdated.Of(runtime()).Raise(total, key);
    return total;
}

void ScoreManager::UpdateHighScoreOld(int newHighScore) { RaiseBest(newHighScore, SCORE_KEY); }

void ScoreManager::UpdateHighScore(int newHighScore, const std::string& key) { RaiseBest(newHighScore, key); }

void ScoreManager::RaiseBest(int newHighScore, const std::string& key) {
    // An equal score is no new best: nothing is stored or raised.
    if (highScore_ >= newHighScore) return;
    highScore_ = newHighScore;
    log().Warning("Score Inside UpdateHighScore " + std::to_string(score_) + " " + std::to_string(newHighScore) +
                  " " + std::to_string(highScore_));
    Store(key, highScore_);
    HighscoreUpdated.Of(runtime()).Raise(highScore_);
}

void ScoreManager::Store(const std::string& key, int value) {
    // Must come before the write, which would otherwise destroy the unreadable text.
    SetAsideUnreadable(key);
    settings().SetString(key, std::to_string(value));
}

}  // namespace progress
