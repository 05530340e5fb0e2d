/*
 * Checks the time trial leaderboard from its stored text to the page that shows it. A board is one
 * string of records under a settings key made of the track's scene name and _Lead; it is parsed
 * into records, sorted by total and written into the columns as coloured rows. The entry tests
 * drive the letter wheel and Validate, which appends a record to that string, and the display
 * tests store a string themselves and read the columns back. The last test goes through the real
 * track scene and its buttons instead of the hand-built page.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/SceneManager.h"
#include "engine/settings/SettingsStore.h"
#include "engine/testing/TestRuntime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "race/LeaderboardSystem.h"
#include "scenes/Scenes.h"
#include "scenes/tracks/TrackData.h"

namespace {

TEST(LeaderboardBoard, ParseKeepsWholeRecordsAndSkipsBadTotals) {
    // A record is four fields, each closed by a comma: name, score, a loop field left empty here,
    // and total. Eight fields therefore make two records.
    const auto r = race::ParseBoard("ABC,70000,,70000,XY,65250,,65250,");
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].name, "ABC");
    EXPECT_EQ(r[0].score, "70000");
    EXPECT_EQ(r[0]._loop, "");
    EXPECT_EQ(r[1].total, 65250);
    EXPECT_TRUE(race::ParseBoard("").empty());
    EXPECT_EQ(race::ParseBoard("ABC,70000,,70000,XY,65250,").size(), 1u) << "a cut record is not read";
    engine::Log log;
    log.SetEcho(false);
    // A's total is not a number, so that record is dropped and named in the log, while B after it
    // is still read. One bad record does not spoil the rest.
    EXPECT_EQ(race::ParseBoard("A,1,,x,B,2,,2,", &log).size(), 1u);
    EXPECT_TRUE(log.Contains("\"A\""));
    EXPECT_EQ(race::BoardRecord("ABC", 65250), "ABC,65250,,65250,");
}

TEST(LeaderboardBoard, HostileRecordsSortConsistentlyAndAreLoggedOnce) {
    // Totals far apart overflow a subtraction: -2147483647 - 1000 would compare as larger.
    const auto r = race::ParseBoard("A,0,,2147483647,B,0,,-2147483647,C,0,,1000,");
    auto sorted = r;
    // CompareTo is negative when the left record comes first, and the smaller total comes first: B
    // at -2147483647, C at 1000, A at 2147483647.
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.CompareTo(&b) < 0; });
    EXPECT_EQ(sorted[0].name + sorted[1].name + sorted[2].name, "BCA");
    // Both directions are checked because std::sort needs a consistent order; a comparison that
    // contradicts itself is undefined behaviour there.
    EXPECT_GT(r[0].CompareTo(&r[1]), 0);
    EXPECT_LT(r[1].CompareTo(&r[0]), 0);

    engine::Log log;
    log.SetEcho(false);
    std::string bad;
    // A hundred bad records with names of 1000 letters. The log must neither grow with their
    // number nor carry a whole name, hence one line of under 200 characters that gives the count.
    for (int i = 0; i < 100; ++i) bad += std::string(1000, 'N') + ",1,,x,";
    EXPECT_TRUE(race::ParseBoard(bad, &log).empty());
    ASSERT_EQ(log.Lines().size(), 1u) << "one line for the whole board";
    EXPECT_LT(log.Lines()[0].text.size(), 200u);
    EXPECT_TRUE(log.Contains("100 records in all"));
}

// The name-entry page: a wheel of 26 letters with five visible places.
struct EntryPage {
    engine::testing::TestRuntime tr;
    race::LeaderboardSystem* board = nullptr;
    std::vector<engine::Text*> places;
    engine::Text *name = nullptr, *score = nullptr;
    std::vector<engine::Text*> columns;

    // Builds the page by hand, wiring the texts and the wheel before the first step, when the
    // board reads its start letter and stored name. The empty scene Track_01 is loaded because
    // Validate takes its settings key from the active scene's name.
    explicit EntryPage(int startChara = 0) {
        tr.log().SetEcho(false);
        tr->scenes().Register("Track_01", [](engine::Runtime&) {});
        tr->scenes().LoadNow("Track_01");
        tr.Build("Leaderboard", [&](engine::SceneObject& o) {
            board = o.AddComponent<race::LeaderboardSystem>();
            for (char c = 'A'; c <= 'Z'; ++c) board->arrChara.emplace_back(1, c);
            for (int i = 0; i < 5; ++i) {
                places.push_back(tr.Create("Place" + std::to_string(i))->AddComponent<engine::Text>());
                board->txt_Center.emplace_back(places.back());
            }
            // With no offset the first visible place shows the current letter and the others show
            // those after it.
            board->OffsetLetter = 0;
            board->StartChara = startChara;
            name = tr.Create("Name")->AddComponent<engine::Text>();
            score = tr.Create("Score")->AddComponent<engine::Text>();
            board->txt_PlayerName = name;
            board->txt_Leaderboard_Score = score;
            for (int i = 0; i < 4; ++i) columns.push_back(tr.Create("Col" + std::to_string(i))->AddComponent<engine::Text>());
            board->txt_OnLeaderboard_Position = columns[0];
            board->txt_OnLeaderboard_Name = columns[1];
            board->txt_OnLeaderboard_Score = columns[2];
            board->txt_OnLeaderboard_Loop = columns[3];
        });
    }
};

TEST(LeaderboardEntry, LetterWheelWrapsBothWays) {
    // A start of -1 wraps to 25, the last of the 26 letters. Going on from 25 gives 0, and going
    // back from 0 gives 25 again.
    EntryPage p(-1);
    p.tr.Step();
    EXPECT_EQ(p.board->cmpt, 25);
    EXPECT_EQ(p.places[0]->text, "Z");
    EXPECT_EQ(p.places[1]->text, "A");
    p.board->Display_Next_Letter();
    EXPECT_EQ(p.board->cmpt, 0);
    p.board->Display_Last_Letter();
    EXPECT_EQ(p.board->cmpt, 25);
    EXPECT_TRUE(p.tr.log().Contains("Info : An EventSystem is needed"));
}

TEST(LeaderboardEntry, NameEntryLimitsAndDeletion) {
    EntryPage p;
    p.tr.Step();
    // The dash stands for an empty name: the first letter replaces it, and deleting the last
    // letter brings it back.
    EXPECT_EQ(p.name->text, "-");
    p.board->AddLetter();
    p.board->Display_Next_Letter();
    p.board->AddLetter();
    EXPECT_EQ(p.name->text, "AB");
    p.board->SupprLetter();
    p.board->SupprLetter();
    EXPECT_EQ(p.name->text, "-");
    // The wheel still stands on B after the deletions, so all six tries add B and the name stops
    // at five.
    for (int i = 0; i < 6; ++i) p.board->AddLetter();
    EXPECT_EQ(p.name->text, "BBBBB") << "a sixth character is refused";

    // Index 1 is the wheel's current entry, so the next AddLetter reads this empty string. One
    // letter has to go first, because the name is full.
    p.board->arrChara[1] = "";  // an empty wheel entry stands for a space
    p.board->SupprLetter();
    p.board->AddLetter();
    EXPECT_EQ(p.name->text, "BBBB ");
}

TEST(LeaderboardEntry, StoredNamePrefillsAndValidateAppendsTheRecord) {
    EntryPage p;  // prefilled on its first frame
    // Both settings are written before the first step, since the name is prefilled there and a
    // later write would miss it.
    p.tr.settings().SetString("LastTimeTrialPlayer", "ABC");
    p.tr.settings().SetInt("CurrentScore", 65250);
    p.tr.Step();
    EXPECT_EQ(p.name->text, "ABC");
    // The wheel starts on A, so A is added after the prefilled ABC instead of replacing it.
    p.board->AddLetter();
    EXPECT_EQ(p.name->text, "ABCA");
    p.board->InitPlayerScore();
    EXPECT_EQ(p.score->text, "01:05:250");
    p.board->Validate();
    EXPECT_EQ(p.tr.settings().GetString("LastTimeTrialPlayer"), "ABCA");
    p.board->Validate();  // validated twice, stored twice
    // The new record goes on the end of the string, unsorted, with 65250 as both score and total.
    // Sorting is left to the display.
    EXPECT_EQ(p.tr.settings().GetString("Track_01_Lead"), "ABCA,65250,,65250,ABCA,65250,,65250,");
}

TEST(LeaderboardDisplay, FastestFirstAndAtMostFiftyRows) {
    EntryPage p;
    p.tr.Step();
    p.tr.settings().SetString("Track_02_Lead", "A,70000,,70000,B,65250,,65250,C,80000,,80000,");
    // The track is named by the caller, so this board can be shown while Track_01 is the active
    // scene.
    p.board->UpdateLeaderboard("Track_02", "Canyon");
    const std::string w = "<color=#FFFFFFFF>";
    // Each row has its own colour tag with the line break inside it, so the closing tag starts the
    // next line of the string.
    EXPECT_EQ(p.columns[0]->text, w + "1\n</color>" + w + "2\n</color>" + w + "3\n</color>");
    EXPECT_EQ(p.columns[1]->text, w + "B\n</color>" + w + "A\n</color>" + w + "C\n</color>");
    EXPECT_EQ(p.columns[2]->text.substr(0, w.size() + 9), w + "01:05:250");

    std::string sixty;
    // Written slowest first, from N60 down to N1. Keeping the first fifty as stored would lose the
    // fastest ones, so the limit has to apply after the sort.
    for (int i = 60; i >= 1; --i) sixty += race::BoardRecord("N" + std::to_string(i), i * 1000);
    p.tr.settings().SetString("Track_02_Lead", sixty);
    p.board->UpdateLeaderboard("Track_02", "Canyon");
    const std::string& names = p.columns[1]->text;
    EXPECT_EQ(std::count(names.begin(), names.end(), '\n'), 50);
    // The bracket before and the line break after pin the whole name, so a longer or shorter one
    // cannot match.
    EXPECT_NE(names.find(">N50\n"), std::string::npos);
    EXPECT_EQ(names.find(">N51\n"), std::string::npos);
}

TEST(LeaderboardDisplay, ScrollsThroughItsRowsAndMarksTheNewRecordInView) {
    EntryPage p;
    p.tr.Step();
    std::string board;
    for (int i = 1; i <= 40; ++i) board += race::BoardRecord("N" + std::to_string(i), i * 1000);
    p.tr.settings().SetString("Track_02_Lead", board);
    p.board->visibleRows = 10;
    auto rows = [&]() -> const std::string& { return p.columns[0]->text; };
    const std::string w = "<color=#FFFFFFFF>", gold = "<color=#FFD24AFF>";

    p.board->UpdateLeaderboard("Track_02", "Canyon");
    EXPECT_EQ(rows().rfind(w + "1\n", 0), 0u);
    EXPECT_EQ(std::count(rows().begin(), rows().end(), '\n'), 10);
    p.board->ScrollBoard(5);
    EXPECT_EQ(rows().rfind(w + "6\n", 0), 0u);
    // Scrolling is held to the range from 0 to rows less visible rows: 40 less 10 gives 30, and
    // scrolling far back stops at 0.
    p.board->ScrollBoard(100);
    EXPECT_EQ(p.board->firstRow(), 30) << "the last rows fill the view";
    p.board->ScrollBoard(-100);
    EXPECT_EQ(p.board->firstRow(), 0);

    const race::PlayerScoreCompare fresh{"N25", "", "", 25000};
    p.board->UpdateLeaderboard("Track_02", "Canyon", &fresh);
    // N25 is at index 24, and half of the ten visible rows is 5, so the view starts at 24 - 5 =
    // 19.
    EXPECT_EQ(p.board->firstRow(), 19) << "the new record is brought to the middle";
    EXPECT_NE(p.columns[1]->text.find(gold + "N25\n"), std::string::npos);
    EXPECT_EQ(std::count(p.columns[1]->text.begin(), p.columns[1]->text.end(), '#'), 10) << "one colour tag a row";
    // The same name with a different total: the name alone does not pick out the row to mark.
    const race::PlayerScoreCompare unknown{"N25", "", "", 1};
    p.board->UpdateLeaderboard("Track_02", "Canyon", &unknown);
    EXPECT_EQ(p.columns[1]->text.find(gold), std::string::npos) << "a time not on the board marks nothing";
}

TEST(LeaderboardDisplay, ANameCannotOpenMarkup) {
    EntryPage p;
    p.tr.Step();
    p.tr.settings().SetString("Track_02_Lead", race::BoardRecord("<color=#FF0000FF>X", 1000));
    p.board->UpdateLeaderboard("Track_02", "Canyon");
    // The opening bracket is taken out of the name and the rest stays as plain text, so the only
    // tag in the row is the board's own.
    EXPECT_EQ(p.columns[1]->text, "<color=#FFFFFFFF>color=#FF0000FF>X\n</color>");
}

// The time trial's end page as the race builds it: every Validate stores the record, and
// "Race again" builds the track anew.
TEST(LeaderboardEntry, TheEndPageStoresEachValidateAndRacesAgain) {
    engine::testing::TestRuntime tr(1, 1.0f / 60.0f);
    tr.log().SetEcho(false);
    engine::Runtime& rt = tr.runtime();
    scenes::RegisterRaceTracks(rt);  // as the game furnishes them
    const auto& tracks = scenes::TrackCatalog::Of(rt).tracks;
    ASSERT_FALSE(tracks.empty());
    const std::string track = tracks.front().scene;
    // Mode, player count and score are stored before the track is loaded, so that it is built as a
    // one-player time trial with a score waiting.
    rt.settings().SetString("Which_GameMode", "TimeTrial");
    rt.settings().SetInt("HowManyPlayers", 1);
    rt.settings().SetInt("CurrentScore", 65250);
    rt.settings().SetString(track + "_Lead", "");
    rt.scenes().LoadNow(track);
    tr.Step();
    // Looks the button up afresh on each call, because the restart replaces the scene's objects
    // and a kept pointer would be left dangling. It gives null when the canvas or the button is
    // absent.
    auto button = [&](const char* name) {
        engine::SceneObject* canvas = rt.Find("Canvas_MainMenu");
        engine::Transform* b = canvas ? canvas->transform()->Find(std::string("Page_NameEntry/") + name) : nullptr;
        return b ? b->object()->GetComponent<engine::Button>() : nullptr;
    };
    ASSERT_TRUE(button("Btn_Validate") && button("Btn_Restart_TimeTrial"));
    rt.Find("Canvas_MainMenu")->transform()->Find("Page_NameEntry")->object()->SetLive(true);  // as at the finish
    button("Btn_Validate")->Click();
    button("Btn_Validate")->Click();
    EXPECT_EQ(race::ParseBoard(rt.settings().GetString(track + "_Lead")).size(), 2u) << "validated twice, stored twice";

    // The scene's name is the same before and after a restart, so this marker object is what tells
    // a rebuilt track from the old one: it has to be gone.
    tr.Create("BeforeRestart");
    button("Btn_Restart_TimeTrial")->Click();
    tr.Step(2);
    EXPECT_EQ(rt.scenes().activeName(), track);
    EXPECT_FALSE(rt.Find("BeforeRestart")) << "the track is built anew";
    EXPECT_TRUE(button("Btn_Restart_TimeTrial"));
}

}  // namespace
