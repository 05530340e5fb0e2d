#pragma once
// Every key of the stored settings, named once. The texts are what players' files already
// hold: renaming a constant is fine, changing its text loses progress. The input bindings'
// keys are built by Binding below (the racing kit's BindingKey names the words).
#include <string>
#include <string_view>

#include "engine/render/ViewScale.h"

namespace platform::keys {

// The race menu's choices and the race they start.
inline constexpr const char* kHowManyPlayers = "HowManyPlayers";    // 1 or 2
inline constexpr const char* kGameMode = "Which_GameMode";          // "Arcade" or "TimeTrial"
inline constexpr const char* kDifficulty = "DifficultyChoise";      // 0 easy, 1 medium, 2 expert
inline constexpr const char* kLastTrack = "LastTableLoaded";        // number of the last track chosen
inline constexpr const char* kOnTrack = "WeAreOnTrack";             // 1 while a race scene runs
inline constexpr const char* kLastTimeTrialPlayer = "LastTimeTrialPlayer";  // name last entered

// Sound.
inline constexpr const char* kGlobalVolume = "GlobalVolume";
// Picture: whether the 3D views are drawn smaller while frames run late (1 on, 0 off).
inline constexpr const char* kDynamicResolution = engine::kDynamicResolutionKey;
inline constexpr const char* kSoundOff = "SoundOff";
inline constexpr const char* kMusicOff = "MusicOff";

// The shot game's progress.
inline constexpr const char* kCurrentScore = "CurrentScore";
inline constexpr const char* kScoreTotal = "WordsFound";
inline constexpr const char* kCoins = "TOVRA_COINS";
inline constexpr const char* kCurrentCharacter = "TOVRA_CURRENT_CHARACTER";
inline constexpr const char* kTotalCoins = "TotalCoins";

// Progress counters towards the achievements (keyed totals; data/achievements.json names them).
inline constexpr const char* kHolesSunk = "Progress.HolesSunk";
inline constexpr const char* kHolesInOneGame = "Progress.HolesInOneGame";  // the best game's holes
inline constexpr const char* kGamesPlayed = "Progress.GamesPlayed";
inline constexpr const char* kCoinsCollected = "Progress.CoinsCollected";
inline constexpr const char* kRacesFinished = "Progress.RacesFinished";
inline constexpr const char* kRacesWon = "Progress.RacesWon";

// Services.
inline constexpr const char* kNextRewardTime = "DailyReward.NextTime";
inline constexpr const char* kAchievements = "GameServices.Achievements";
inline constexpr const char* kLeaderboardPrefix = "GameServices.Leaderboard.";
// Finished games counted towards the rating request; once answered, one of the two answers below.
inline constexpr const char* kRatingRequest = "RatingRequest";
inline constexpr int kRatingAnsweredYes = -1;
inline constexpr int kRatingAnsweredNo = -2;

// The time trial's ghost: 0 hides it (shown when missing); "Ghost_<scene>" holds the run behind
// the track's best time (race::GhostTrack's text).
inline constexpr const char* kGhostShown = "GhostShown";
inline std::string GhostRun(std::string_view scene) { return "Ghost_" + std::string(scene); }

// "<scene>_Lock": "Unlocked" once the track may be raced.
inline std::string TrackLock(std::string_view scene) { return std::string(scene) + "_Lock"; }
// "<scene>_Lead": the track's time-trial board.
// "<key>.unreadable": a stored value that could not be read, kept aside before the key is written anew.
inline std::string SetAside(std::string_view key) { return std::string(key) + ".unreadable"; }
inline std::string TrackBoard(std::string_view scene) { return std::string(scene) + "_Lead"; }
// "Player_<slot>_CarLastSelection": the car number a player (or computer slot) chose last.
inline std::string CarChoice(int slot) { return "Player_" + std::to_string(slot) + "_CarLastSelection"; }
// "PP_<player>_<Desktop|Pad>_<action>": one input binding, e.g. "PP_1_Pad_Respawn".
inline std::string Binding(int player, std::string_view device, std::string_view action) {
    return "PP_" + std::to_string(player) + "_" + std::string(device) + "_" + std::string(action);
}
// "Player_<slot>_Car": that car's name.
inline std::string CarName(int slot) { return "Player_" + std::to_string(slot) + "_Car"; }

}  // namespace platform::keys
