#pragma once
// The game services on the desktop: a local service whose initialisation completes a moment
// (of game time) after it is asked for, a leaderboard of best totals per board and the list of
// unlocked achievements, both kept in the stored settings. Screens that show them listen to the
// request events; the service itself draws nothing. One service per runtime, created on first
// use; it outlives scene loads.
//
// Stored settings: "GameServices.Achievements" holds the unlocked names, one a line, in the
// order they were unlocked; "GameServices.Leaderboard." + board holds that board's best scores,
// highest first, as comma-separated decimal text.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "platform/StoredKeys.h"

namespace platform {

class GameServices : public engine::Service {
public:
    // Called once initialisation has finished; true when the services are ready.
    using InitialiseCallback = std::function<void(bool success)>;

    // Stored-settings key of the unlocked achievements.
    static constexpr const char* ACHIEVEMENTS_KEY = platform::keys::kAchievements;
    // Stored-settings key of a board: this prefix followed by the board's name.
    static constexpr const char* LEADERBOARD_KEY_PREFIX = platform::keys::kLeaderboardPrefix;
    // The board of the shot game's score totals.
    static constexpr const char* DEFAULT_LEADERBOARD = "total";
    // Entries kept per board.
    static constexpr int LEADERBOARD_CAPACITY = 10;

    explicit GameServices(engine::Runtime& runtime) : runtime_(runtime) {}

    // The runtime's game services, created (not initialised) on first use.
    static GameServices& Of(engine::Runtime& runtime);

    // Seconds of game time between Initialise and its completion.
    float initialiseDelay = 0.5f;

    // True once initialisation has completed.
    bool IsInitialised() const { return initialised_; }
    // True while an initialisation is under way.
    bool IsInitialising() const { return pendingSince_ >= 0.0; }
    // Starts initialisation (a second call while one runs joins it). `onComplete` runs when it
    // completes, at once if already initialised; given an `owner`, it is skipped if the owner
    // was destroyed meanwhile.
    void Initialise(InitialiseCallback onComplete = {}, engine::Component* owner = nullptr);

    // Raised when the leaderboard screen should open (only once initialised).
    engine::Event<> leaderboardScreenRequested;
    // Raised when the achievements screen should open (only once initialised).
    engine::Event<> achievementsScreenRequested;
    // Asks for the leaderboard screen; refused with a log line before initialisation.
    void ShowLeaderboardScreen();
    // Asks for the achievements screen; refused with a log line before initialisation.
    void ShowAchievementsScreen();

    // Raised with the name of each achievement newly unlocked (a banner shows it).
    engine::Event<const std::string&> achievementUnlocked;
    // A player's progress towards the achievements: `amount` more on the counter stored under
    // `key` (platform::keys::kHolesSunk, ...). Raises progressReported; the score manager
    // keeps the totals, and without one listening the report is lost (logged).
    void ReportProgress(std::string_view key, int amount = 1);
    engine::Event<const std::string&, int> progressReported;

    // Unlocks and stores the named achievement (also before initialisation, so nothing is
    // lost). An empty name, or one holding a line break, is refused with a log line. Returns
    // true when the achievement is unlocked afterwards.
    bool UnlockAchievement(std::string_view name);
    // True when the named achievement has been unlocked.
    bool IsAchievementUnlocked(std::string_view name) const;
    // Unlocked names in unlock order.
    std::vector<std::string> UnlockedAchievements() const;

    // Enters `score` on `board` if it is among the board's best (equal scores are kept once);
    // returns true when the board changed.
    bool ReportScore(int score, std::string_view board = DEFAULT_LEADERBOARD);
    // The board's best scores, highest first.
    std::vector<int> Leaderboard(std::string_view board = DEFAULT_LEADERBOARD) const;

    // Completes a due initialisation.
    void OnBeginFrame() override;

private:
    struct Waiter {
        InitialiseCallback callback;
        engine::Ref<engine::Component> owner;
        bool owned;
    };
    void Complete();

    engine::Runtime& runtime_;
    bool initialised_ = false;
    double pendingSince_ = -1.0;  // game time at which the running initialisation began
    std::vector<Waiter> waiters_;
};

}  // namespace platform
