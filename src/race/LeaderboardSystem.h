#pragma once
// The time-trial board of each track, kept in the stored settings under the track's scene
// name + "_Lead" as records of four comma-terminated fields: name, time in milliseconds, an
// empty field, the time again ("ABC,65250,,65250,XY,70000,,70000,"). At the end of a time
// trial the player enters a name of up to five characters on a letter wheel and validates it;
// on the menu the board of the chosen track is shown fastest first.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "platform/StoredKeys.h"

namespace engine {
class EventSystem;
class Log;
class Text;
}  // namespace engine

namespace race {

// The leaderboard time text, always with minutes: 61.5 s is "01:01:500", 5 s "00:05:000".
std::string LeaderboardTimeText(float seconds);
// The same text of a stored whole number of milliseconds, exact (no float round trip, which
// would show 65 251 ms as 01:05:250).
std::string LeaderboardTimeTextMs(long long milliseconds);

// One record of a board.
struct PlayerScoreCompare {
    std::string name;
    std::string score;  // field 2, as stored
    std::string _loop;  // field 3, as stored
    int total = 0;      // field 4, parsed
    // Negative, 0 or positive for ascending time; 1 when other is missing. Compares, never
    // subtracts: a difference of stored totals can overflow.
    int CompareTo(const PlayerScoreCompare* other) const {
        return other ? (total > other->total) - (total < other->total) : 1;
    }
};

// The records of a stored board value, in stored order. A record whose total is not a whole
// number is left out with a log line (when `log` is given).
std::vector<PlayerScoreCompare> ParseBoard(std::string_view value, engine::Log* log = nullptr);
// One record as stored: name + "," + ms + ",," + ms + ",".
std::string BoardRecord(std::string_view name, int milliseconds);

class LeaderboardSystem : public engine::Component {
public:
    engine::Ref<engine::EventSystem> eventSystem;            // found on "EventSystem" (first frame)
    engine::Ref<engine::EventSystem> standaloneInputModule;  // its submit input, the same object here
    int MaxLetter = 5;                  // longest name
    std::vector<std::string> arrChara;  // the wheel, in order; "" is a space. No commas.
    std::vector<engine::Ref<engine::Text>> txt_Center;  // visible places of the wheel
    engine::Ref<engine::Text> txt_PlayerName;           // the name being entered
    int OffsetLetter = 4;   // the wheel place whose character AddLetter adds
    int cmpt = 0;           // wheel position: the character shown in place 0
    int StartChara = 0;     // first wheel position; negative: the last character
    engine::Ref<engine::Text> txt_Leaderboard_Score;  // the player's time on the entry page
    engine::Ref<engine::SceneObject> obj_PauseButton, obj_PanelLeaderboard;  // not used
    engine::Ref<engine::Text> txt_OnLeaderboard_LCD_Name;  // track name above the board
    engine::Ref<engine::Text> txt_OnLeaderboard_Position, txt_OnLeaderboard_Name, txt_OnLeaderboard_Score,
        txt_OnLeaderboard_Loop;
    int MaxScoreDisplay = 50;  // most rows shown
    int visibleRows = 0;       // rows drawn at once, scrolled through; 0 draws them all

    // Shows the stored "CurrentScore" as the player's time.
    void InitPlayerScore();
    void Display_Next_Letter();
    void Display_Last_Letter();
    // Appends the character at the wheel's offset place, up to MaxLetter characters.
    void AddLetter();
    // Removes the last character; the last one leaves "-".
    void SupprLetter();
    // Appends the name and "CurrentScore" to the active scene's board and stores the name as
    // "LastTimeTrialPlayer".
    void Validate();
    // Shows the board of `sceneName` (titled `tableName`) in the four columns, fastest first.
    // The menu's track list calls it with its current track. The first record equal to
    // `highlight` (name and total), when given, stands out and is scrolled into view.
    void UpdateLeaderboard(const std::string& sceneName, const std::string& tableName,
                           const PlayerScoreCompare* highlight = nullptr);
    // Moves the drawn rows by `rows` (positive: towards the slower times), within the board.
    void ScrollBoard(int rows);
    int firstRow() const { return firstRow_; }
    int rowCount() const { return static_cast<int>(rows_.size()); }

    std::string PlayerName() const;
    int PlayerScore() const;
    std::string F_Timer(float seconds) const { return LeaderboardTimeText(seconds); }

protected:
    void OnFirstFrame() override;

private:
    void DrawWheel();
    std::string name_ = "-";  // mirrors txt_PlayerName, so the entry works without a display
    void SetName(std::string name);
    void DrawBoard();
    std::vector<PlayerScoreCompare> rows_;  // the board as shown, fastest first
    int highlighted_ = -1;                  // index in rows_
    int firstRow_ = 0;
};

}  // namespace race
