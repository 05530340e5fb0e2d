/*
 * Handles entering a name for a time-trial result, storing it and showing a track's ranked
 * results. The letter wheel edits the name, and Validate appends it with the current score to the
 * board text of the active scene. UpdateLeaderboard takes the opposite way: it parses that text,
 * sorts and trims the rows, finds the highlighted one and hands over to ScrollBoard, which fixes
 * the visible window and redraws it. Drawing works from the parsed rows, so a newly stored record
 * appears only after another UpdateLeaderboard.
 */
#include "race/LeaderboardSystem.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/base/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMarkup.h"
#include "platform/StoredKeys.h"

namespace race {

namespace {

// Accepts only text that is a number from end to end and fits an int: "70000" passes, while "", "
// 7" and "70x" fail. `out` may be changed even on failure (70 for "70x"), so use it only after a
// true result.
bool ParseInt(std::string_view s, int& out) {
    if (s.empty()) return false;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Running i up to and including the size also yields the piece after the last comma: "A,1,,1,"
// gives "A", "1", "", "1" and "". The pieces point into `v`, whose text must outlive them.
std::vector<std::string_view> SplitCommas(std::string_view v) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= v.size(); ++i)
        if (i == v.size() || v[i] == ',') {
            pieces.push_back(v.substr(start, i - start));
            start = i + 1;
        }
    return pieces;
}

}  // namespace

// Every part is floored, so a time is not rounded up into the next second: 59.9996 s reads
// "00:59:999".
std::string LeaderboardTimeText(float seconds) {
    const double t = seconds;
    const long m = static_cast<long>(std::floor(t / 60.0));
    const int s = static_cast<int>(std::floor(std::fmod(t, 60.0)));
    const int ms = static_cast<int>(std::floor(std::fmod(t * 1000.0, 1000.0)));
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02ld:%02d:%03d", m, s, ms);
    return buf;
}

// 65251 ms splits into 65251 / 60000 = 1, 65 % 60 = 5 and 251, giving "01:05:251". Negative values
// take the float version, which floors where integer division would cut towards zero.
std::string LeaderboardTimeTextMs(long long milliseconds) {
    if (milliseconds < 0) return LeaderboardTimeText(static_cast<float>(milliseconds) * 0.001f);
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%03lld", milliseconds / 60000, milliseconds / 1000 % 60,
                  milliseconds % 1000);
    return buf;
}

std::vector<PlayerScoreCompare> ParseBoard(std::string_view value, engine::Log* log) {
    std::vector<PlayerScoreCompare> out;
    if (value.empty()) return out;
    const std::vector<std::string_view> p = SplitCommas(value);
    std::size_t skipped = 0;
    std::string firstSkipped;
    // The piece after the last comma is the trailing empty one.
    for (std::size_t i = 0; i + 1 < p.size(); i += 4) {
        // An incomplete record at the end is dropped without being counted as skipped.
        if (i + 3 >= p.size()) break;
        PlayerScoreCompare r{std::string(p[i]), std::string(p[i + 1]), std::string(p[i + 2]), 0};
        if (!ParseInt(p[i + 3], r.total)) {
            if (skipped++ == 0) firstSkipped = engine::Quoted(r.name);
            // The loop still moves on by four fields, so a bad time does not disturb the records
            // after it.
            continue;
        }
        out.push_back(std::move(r));
    }
    // One line for the whole board, however many records are bad.
    if (log && skipped > 0)
        log->Warning("Leaderboard: record " + firstSkipped + " has no whole-number time; it is skipped" +
                     (skipped > 1 ? " (" + std::to_string(skipped) + " records in all)" : std::string()));
    return out;
}

// The closing comma lets records be joined by plain appending. The name must hold no comma, or the
// fields of this record and those after it would shift.
std::string BoardRecord(std::string_view name, int milliseconds) {
    const std::string ms = std::to_string(milliseconds);
    return std::string(name) + "," + ms + ",," + ms + ",";
}

void LeaderboardSystem::OnFirstFrame() {
    if (auto* es = runtime().Find("EventSystem"); es && es->GetComponent<engine::EventSystem>()) {
        eventSystem = es->GetComponent<engine::EventSystem>();
        standaloneInputModule = eventSystem;
    } else {
        log().Info("Info : An EventSystem is needed");
    }
    // The position must be set before DrawWheel uses it. With an empty wheel and a negative
    // StartChara it becomes -1, which does no harm because the wheel methods return early when
    // there are no characters.
    cmpt = StartChara < 0 ? static_cast<int>(arrChara.size()) - 1 : StartChara;
    DrawWheel();
    SetName(settings().HasKey(platform::keys::kLastTimeTrialPlayer) ? settings().GetString(platform::keys::kLastTimeTrialPlayer) : "-");
}

// Place i shows the character i steps after cmpt, wrapping at the end: with 26 characters and cmpt
// 25, place 4 shows index 29 % 26 = 3.
void LeaderboardSystem::DrawWheel() {
    const int count = static_cast<int>(arrChara.size());
    if (count == 0) return;
    for (std::size_t i = 0; i < txt_Center.size(); ++i)
        if (txt_Center[i]) txt_Center[i]->text = arrChara[static_cast<std::size_t>((static_cast<int>(i) + cmpt) % count)];
}

void LeaderboardSystem::SetName(std::string name) {
    name_ = std::move(name);
    if (txt_PlayerName) txt_PlayerName->text = name_;
}

// The displayed text takes precedence over name_, so a name changed directly in the text object is
// the one that gets edited and stored.
std::string LeaderboardSystem::PlayerName() const { return txt_PlayerName ? txt_PlayerName->text : name_; }

int LeaderboardSystem::PlayerScore() const { return settings().GetInt(platform::keys::kCurrentScore); }

void LeaderboardSystem::InitPlayerScore() {
    if (txt_Leaderboard_Score)
        txt_Leaderboard_Score->text = LeaderboardTimeTextMs(settings().GetInt(platform::keys::kCurrentScore));
}

void LeaderboardSystem::Display_Next_Letter() {
    const int count = static_cast<int>(arrChara.size());
    if (count == 0) return;
    cmpt = (cmpt + 1) % count;
    DrawWheel();
}

void LeaderboardSystem::Display_Last_Letter() {
    const int count = static_cast<int>(arrChara.size());
    if (count == 0) return;
    cmpt = cmpt - 1 < 0 ? count - 1 : cmpt - 1;
    DrawWheel();
}

// The length is tested before the "-" placeholder is cleared, so the placeholder counts as one
// character there. The first letter added then replaces it instead of following it.
void LeaderboardSystem::AddLetter() {
    const int count = static_cast<int>(arrChara.size());
    if (count == 0) return;
    std::string name = PlayerName();
    if (static_cast<int>(name.size()) >= MaxLetter) return;
    if (name == "-") name.clear();
    // The double modulo keeps the index in range for a negative OffsetLetter too: with 26
    // characters, offset -1 and cmpt 0 it gives 25.
    const std::string& c = arrChara[static_cast<std::size_t>(((OffsetLetter + cmpt) % count + count) % count)];
    name += c.empty() ? " " : c;
    SetName(std::move(name));
}

// The name does not become empty: "AB" goes to "A", then to "-", and stays there.
void LeaderboardSystem::SupprLetter() {
    std::string name = PlayerName();
    if (name.size() > 1) name.pop_back();
    else name = "-";
    SetName(std::move(name));
}

// Each call appends a record without looking for an equal one, so calling it twice for one run
// lists that run twice.
void LeaderboardSystem::Validate() {
    const std::string key = platform::keys::TrackBoard(scenes().activeName());
    const std::string name = PlayerName();
    settings().SetString(key, settings().GetString(key) + BoardRecord(name, settings().GetInt(platform::keys::kCurrentScore)));
    settings().SetString(platform::keys::kLastTimeTrialPlayer, name);
}

void LeaderboardSystem::UpdateLeaderboard(const std::string& sceneName, const std::string& tableName,
                                          const PlayerScoreCompare* highlight) {
    rows_ = ParseBoard(settings().GetString(platform::keys::TrackBoard(sceneName)), &log());
    std::sort(rows_.begin(), rows_.end(),
              [](const PlayerScoreCompare& a, const PlayerScoreCompare& b) { return a.CompareTo(&b) < 0; });
    // Trimming follows sorting so that the slowest records are the ones dropped. The highlight is
    // searched for afterwards, so a record beyond MaxScoreDisplay is not marked.
    if (static_cast<int>(rows_.size()) > MaxScoreDisplay) rows_.resize(static_cast<std::size_t>(std::max(0, MaxScoreDisplay)));
    highlighted_ = -1;
    for (int j = 0; highlight && j < rowCount() && highlighted_ < 0; ++j)
        if (rows_[static_cast<std::size_t>(j)].name == highlight->name && rows_[static_cast<std::size_t>(j)].total == highlight->total)
            highlighted_ = j;
    if (txt_OnLeaderboard_LCD_Name) txt_OnLeaderboard_LCD_Name->text = tableName;
    // The new record sits in the middle of the drawn rows when it can.
    firstRow_ = 0;
    // ScrollBoard moves relative to firstRow_, hence the reset above. With 50 rows, 10 visible and
    // row 12 highlighted, the window starts at 12 - 5 = 7; for row 2 the result of -3 is clamped
    // to 0.
    ScrollBoard(highlighted_ >= 0 && visibleRows > 0 ? highlighted_ - visibleRows / 2 : 0);
}

// The last allowed start keeps the window full: 12 rows with 5 visible stop at 7. When all rows
// are drawn at once, the start stays at 0.
void LeaderboardSystem::ScrollBoard(int rows) {
    const int last = visibleRows > 0 ? std::max(0, rowCount() - visibleRows) : 0;
    firstRow_ = std::clamp(firstRow_ + rows, 0, last);
    DrawBoard();
}

// Each row adds exactly one line to every column present, which keeps the four texts level with
// each other. They are cleared first because the rows are appended.
void LeaderboardSystem::DrawBoard() {
    engine::Text* columns[4] = {txt_OnLeaderboard_Position.get(), txt_OnLeaderboard_Name.get(),
                                txt_OnLeaderboard_Score.get(), txt_OnLeaderboard_Loop.get()};
    for (engine::Text* c : columns)
        if (c) c->text.clear();
    // Stored names and times are outside text: they go into the markup as plain text only.
    auto line = [](const std::string& v, bool mark) {
        return std::string(mark ? "<color=#FFD24AFF>" : "<color=#FFFFFFFF>") + engine::PlainText(v) + "\n</color>";
    };
    const int end = visibleRows > 0 ? std::min(rowCount(), firstRow_ + visibleRows) : rowCount();
    for (int j = firstRow_; j < end; ++j) {
        const PlayerScoreCompare& r = rows_[static_cast<std::size_t>(j)];
        const bool mark = j == highlighted_;
        int ms = 0;
        // The time shown comes from field 2, while the order comes from field 4. A field 2 that is
        // not a whole number is shown as it was stored.
        const std::string time = ParseInt(r.score, ms) ? LeaderboardTimeTextMs(ms) : r.score;
        // The place counts from the top of the whole board, so a window starting at row 7 begins
        // with 8.
        if (columns[0]) columns[0]->text += line(std::to_string(j + 1), mark);
        if (columns[1]) columns[1]->text += line(r.name, mark);
        if (columns[2]) columns[2]->text += line(time, mark);
        if (columns[3]) columns[3]->text += line(r._loop, mark);
    }
}

}  // namespace race
