// The race's end pages: the arcade result board and the time trial's name entry.
#include <string>

#include "engine/ui/EventSystem.h"
#include "race/Game_Manager.h"
#include "race/LapCounter.h"
#include "race/LeaderboardSystem.h"
#include "race/TimeResult.h"
#include "scenes/Palette.h"
#include "scenes/RaceSetupParts.h"
#include "scenes/SaveReplay.h"

namespace scenes::raceparts {

namespace {

constexpr engine::Color kGold = palette::raceui::kGold;
constexpr engine::Color kDim = palette::raceui::kDim;
using engine::vec2;

// The name entry's letter wheel: nine places around the chosen letter, and the buttons that
// turn it, add the letter and take one back; returns "Add letter".
engine::Button* BuildLetterWheel(engine::SceneObject& page, race::LeaderboardSystem& leaderboard) {
    // The wheel's characters go in order: A to Z at 0 to 25, the digits at 26 to 35 and the space
    // at 36. They are appended, so a second call on the same leaderboard would double the list.
    for (char c = 'A'; c <= 'Z'; ++c) leaderboard.arrChara.emplace_back(1, c);
    for (char c = '0'; c <= '9'; ++c) leaderboard.arrChara.emplace_back(1, c);
    leaderboard.arrChara.emplace_back();  // a space
    leaderboard.OffsetLetter = 4;
    // Needs the full list, since it counts back from its end: 37 entries give 33, and the middle
    // place, 4 further on, comes to 37, which wraps round to 0, the "A".
    leaderboard.StartChara = static_cast<int>(leaderboard.arrChara.size()) - 4;  // "A" in the middle place
    for (int i = 0; i < 9; ++i) {
        const bool centre = i == 4;
        // The places are 56 apart and 52 wide, so the nine run from -250 to 250 and stay clear of
        // the arrow buttons, whose inner edges are at 268 on either side. The texts start empty.
        leaderboard.txt_Center.emplace_back(Label(page, "Wheel" + std::to_string(i),
                                                  Placement::At({0.5f, 0.5f}, {(i - 4) * 56.0f, 0}, {52, 60}), "",
                                                  centre ? 46.0f : 32.0f, engine::TextAnchor::MiddleCenter,
                                                  centre ? kGold : kDim));
    }
    engine::Ref<race::LeaderboardSystem> lb(&leaderboard);
    // Makes one button that calls the given LeaderboardSystem method. The helper itself captures
    // by reference and is good only during this call, while the click handler copies lb and op, as
    // it runs long afterwards, and does nothing if the leaderboard is gone.
    auto wheel = [&](const char* name, vec2 pos, vec2 size, const char* label, void (race::LeaderboardSystem::*op)()) {
        return ActionButton(page, name, Placement::At({0.5f, 0.5f}, pos, size), label, leaderboard,
                            [lb, op] { if (auto* l = lb.get()) (l->*op)(); });
    };
    wheel("Btn_LastLetter", {-300, 0}, {64, 64}, "<", &race::LeaderboardSystem::Display_Last_Letter);
    wheel("Btn_NextLetter", {300, 0}, {64, 64}, ">", &race::LeaderboardSystem::Display_Next_Letter);
    engine::Button* add = wheel("Btn_AddLetter", {-130, -90}, {220, 60}, "Add letter", &race::LeaderboardSystem::AddLetter);
    wheel("Btn_SupprLetter", {130, -90}, {220, 60}, "Delete", &race::LeaderboardSystem::SupprLetter);
    return add;
}

}  // namespace

// Page 6: the arcade result board, with a rematch and the way back to the menu.
void BuildResultsPage(engine::SceneObject& page, race::LapCounter* lap, platform::SceneLoader& loader, race::Game_Manager& gm) {
    // The menu button's handler keeps this Ref and tests it at each press, so a press with no
    // loader left does nothing.
    engine::Ref<platform::SceneLoader> load(&loader);
    ui::CreatePanel(page, "ResultsPanel", Placement::At({0.5f, 0.5f}, {0, -22}, {720, 524}));
    Label(page, "Txt_Results", Placement::At({0.5f, 0.5f}, {0, 190}, {600, 60}), "RESULTS", 44.0f,
          engine::TextAnchor::MiddleCenter, kGold);
    auto* board = page.AddComponent<race::TimeResult>();
    board->lapCounter = lap;
    for (int r = 0; r < 4; ++r) {
        // Rows are 62 apart and 50 high, at 110, 48, -14 and -76. The last one ends at -101, above
        // the buttons, which begin at -138.
        const float y = 110.0f - r * 62.0f;
        Label(page, "Row" + std::to_string(r + 1), Placement::At({0.5f, 0.5f}, {-290, y}, {60, 50}),
              std::to_string(r + 1) + ".", 34.0f, engine::TextAnchor::MiddleLeft, kGold);
        // Player_Paint, Player_Name and Player_Time are filled together, one entry a row, so the
        // same index means the same row in all three. The paint starts with alpha 0, which keeps
        // an unused row's swatch invisible.
        board->Player_Paint.emplace_back(ui::CreateImage(page, "Player_Paint" + std::to_string(r + 1),
                                                         Placement::At({0.5f, 0.5f}, {-232, y}, {34, 34}),
                                                         engine::Color(1, 1, 1, 0), engine::RoundedBoxPicture(8), 9));
        board->Player_Name.emplace_back(Label(page, "Player_Name" + std::to_string(r + 1),
                                              Placement::At({0.5f, 0.5f}, {-40, y}, {320, 50}), "", 32.0f,
                                              engine::TextAnchor::MiddleLeft));
        board->Player_Time.emplace_back(Label(page, "Player_Time" + std::to_string(r + 1),
                                              Placement::At({0.5f, 0.5f}, {230, y}, {200, 50}), "", 32.0f,
                                              engine::TextAnchor::MiddleRight));
    }
    board->useCarName = true;
    engine::Button* restart = RaceAgainButton(page, "Btn_Restart", Placement::At({0.5f, 0.5f}, {-150, -170}, {250, 64}), loader);
    ActionButton(page, "Btn_Menu", Placement::At({0.5f, 0.5f}, {150, -170}, {250, 64}), "Menu", loader,
                 [load] { if (load) load->LoadMenu(); });
    MakeSaveReplay(*ui::CreateButton(page, "Btn_SaveReplay", Placement::At({0.5f, 0.5f}, {0, -248}, {250, 56}), "Save replay"),
                   loader);
    // The game manager gets the button's scene object, not the button, and can use it only once
    // this page has been built.
    gm.obj_RestartButton = restart->object();
}

// Page 9: the time trial's name entry on the letter wheel, saved once per race.
void BuildNameEntryPage(engine::SceneObject& page, platform::SceneLoader& loader, race::Game_Manager& gm) {
    engine::Ref<platform::SceneLoader> load(&loader);
    ui::CreatePanel(page, "EntryPanel", Placement::At({0.5f, 0.5f}, {0, -40}, {720, 590}));
    Label(page, "Txt_YourTime", Placement::At({0.5f, 0.5f}, {0, 200}, {600, 40}), "YOUR TIME", 26.0f,
          engine::TextAnchor::MiddleCenter, kDim);
    auto* leaderboard = page.AddComponent<race::LeaderboardSystem>();
    // The Validate handler looks the leaderboard up through this Ref at each press instead of
    // holding the raw pointer.
    engine::Ref<race::LeaderboardSystem> lb(leaderboard);
    leaderboard->txt_Leaderboard_Score = Label(page, "Txt_Score", Placement::At({0.5f, 0.5f}, {0, 150}, {600, 64}),
                                               "00:00:000", 56.0f, engine::TextAnchor::MiddleCenter, kGold);
    leaderboard->txt_PlayerName = Label(page, "Txt_PlayerName", Placement::At({0.5f, 0.5f}, {0, 80}, {400, 60}), "-", 48.0f);
    // The wheel fills the leaderboard's character list and its nine texts, so the component has to
    // exist by now. The button it returns is kept for the game manager below.
    engine::Button* add = BuildLetterWheel(page, *leaderboard);
    engine::Text* saved = Label(page, "Txt_Saved", Placement::At({0.5f, 0.5f}, {0, -150}, {500, 36}), "", 24.0f,
                                engine::TextAnchor::MiddleCenter, kDim);
    engine::Ref<engine::Text> savedText(saved);
    // The middle of a row of three: Validate, this one and Menu stand at -240, 0 and 240, each 220
    // wide, which leaves gaps of 20.
    RaceAgainButton(page, "Btn_Restart_TimeTrial", Placement::At({0.5f, 0.5f}, {0, -200}, {220, 60}), loader);
    engine::Button* entryMenu = ActionButton(page, "Btn_Menu_TimeTrial", Placement::At({0.5f, 0.5f}, {240, -200}, {220, 60}),
                                             "Menu", loader, [load] { if (load) load->LoadMenu(); });
    engine::Button* validate =
        ui::CreateButton(page, "Btn_Validate", Placement::At({0.5f, 0.5f}, {-240, -200}, {220, 60}), "Validate");
    // The Menu button is built before Validate's handler because the handler has to move the
    // selection to it.
    engine::Ref<engine::Button> menuRef(entryMenu);
    validate->onClick.Add(leaderboard, std::function<void()>([lb, savedText, menuRef] {
        auto* l = lb.get();
        if (!l) return;
        l->Validate();  // each press stores the record again, as the board's rules say
        if (savedText) savedText->text = "Saved on this track's board";
        // With the selection on Menu, the next press of Return or a pad's button leaves the page
        // instead of validating again.
        if (menuRef) engine::EventSystem::Of(l->runtime()).SetSelected(menuRef->object());
    }));
    MakeSaveReplay(*ui::CreateButton(page, "Btn_SaveReplay_TimeTrial", Placement::At({0.5f, 0.5f}, {0, -282}, {220, 56}),
                                     "Save replay"),
                   loader);
    gm.leaderboard = leaderboard;
    // Despite the field's name this is the wheel's "Add letter" button, not Btn_Validate.
    gm.obj_ValidateLetterButton = add->object();
}

}  // namespace scenes::raceparts
