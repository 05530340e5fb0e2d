// The race menu's first two pages: home (solo, two players, the shot game, settings, quit) and
// the choice of a race (arcade or time trial).
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/UiBuild.h"
#include "race/UIButtons.h"
#include "scenes/RaceMenuParts.h"

namespace scenes::racemenu {

namespace ui = engine::ui;
using engine::TextAnchor;

// The click handlers hold plain pointers to flow and buttons, so both components must last as long
// as this page's buttons can be pressed.
void BuildHome(engine::SceneObject& page, RaceMenuFlow& flow, race::UIButtons& buttons) {
    engine::Text* logo = ui::CreateText(page, "Logo", Placement::At({0.5f, 1}, {0, -118}, {1100, 110}),
                                        "HOLESHOT " + palette::Tinted(palette::kAccent, "RACING"), 88.0f);
    logo->bold = true;
    logo->wrap = false;  // one line, smaller in a narrow window
    // The second placement is for a tall window, where the 1100 wide line would not fit and 680
    // has to do.
    ui::PlaceWhenTall(*logo, Placement::At({0.5f, 1}, {0, -200}, {680, 110}));
    auto* tagline = ui::CreateText(page, "Tagline", Placement::At({0.5f, 1}, {0, -184}, {1000, 34}),
                                   "Three rivals, hand-built tracks, one more lap.", 24.0f, TextAnchor::MiddleCenter,
                                   palette::kMuted);
    ui::PlaceWhenTall(*tagline, Placement::At({0.5f, 1}, {0, -266}, {680, 34}));
    // The five buttons hang from the card's top edge, the first beginning 22 below it. The last is
    // centred at 342 and 56 high, so it ends at 370 and leaves 30 of the card's 400; another
    // button needs a taller card in both placements.
    auto* card = Card(page, "Card", Placement::At({0.5f, 0.5f}, {0, -100}, {460, 400}));
    ui::PlaceWhenTall(*card->GetComponent<engine::LayoutRect>(), Placement::At({0.5f, 0.5f}, {0, -60}, {520, 400}));
    auto* solo = Bind(
        BoldButton(*card, "Btn_Solo", Placement::At({0.5f, 1}, {0, -54}, {380, 64}), "Play solo", palette::kAccent),
        flow, [f = &flow] { f->ChoosePlayers("Solo"); });
    Bind(
        BoldButton(*card, "Btn_Multi", Placement::At({0.5f, 1}, {0, -130}, {380, 64}), "Play with two", palette::kBlue),
        flow, [f = &flow] { f->ChoosePlayers("Multi"); });
    Bind(BoldButton(*card, "Btn_ShotGame", Placement::At({0.5f, 1}, {0, -206}, {380, 56}), "The shot game",
                    palette::kQuiet, 24.0f),
         flow, [f = &flow] { f->scenes().Load("Main"); });
    Bind(BoldButton(*card, "Btn_Settings", Placement::At({0.5f, 1}, {0, -274}, {380, 56}), "Settings", palette::kQuiet,
                    24.0f),
         flow, [f = &flow] { f->Open(kSettings); });
    Bind(BoldButton(*card, "Btn_Quit", Placement::At({0.5f, 1}, {0, -342}, {380, 56}), "Quit", palette::kQuiet, 24.0f),
         buttons, [b = &buttons] { b->F_QuitGame(); });
    // Open(kHome) selects this button, so the keys and pads start on "Play solo".
    flow.homeFocus = solo->object();
}

namespace {
// Used both when the page is built and when ShowModesFor returns to one player, so the two cannot
// drift apart.
const char* const kSoloSubtitle = "Race three rivals, or chase the clock alone.";
const char* const kTwoSubtitle = "Two players, split screen";
// In a tall window the two modes stand one above the other on a taller card.
const float kTallArcadeY = 130.0f, kTallTwoY = 40.0f;
}  // namespace

// Runs each time the number of players is chosen, on a page that is built only once. Each setting
// is therefore written for both cases: going back from two players to one must undo everything the
// two-player layout changed.
void ShowModesFor(RaceMenuFlow& flow, int players) {
    const bool two = players == 2;
    // A time trial is one car alone: not offered to two players, and Arcade takes the middle.
    if (auto* t = flow.timeTrialButton.get()) t->SetLive(!two);
    if (auto* a = flow.arcadeButton.get())
        if (auto* r = a->object()->GetComponent<engine::LayoutRect>()) {
            // Both anchors move together, so the button stays fixed to one point and keeps its
            // width. The one-player values repeat BuildMode's: on the 820 wide card, 0.25 and 10
            // put the centre at 215, and the button spans 45 to 385.
            r->anchorMin.x = r->anchorMax.x = two ? 0.5f : 0.25f;
            r->anchorOffset.x = two ? 0.0f : 10.0f;
            if (r->whenTall) r->whenTall->anchorOffset.y = two ? kTallTwoY : kTallArcadeY;  // the column's middle
        }
    if (auto* s = flow.modeSubtitle.get()) s->text = two ? kTwoSubtitle : kSoloSubtitle;
}

void BuildMode(engine::SceneObject& page, RaceMenuFlow& flow) {
    PageTitle(page, "Choose a race", kSoloSubtitle);
    // The subtitle is found by name among what PageTitle has just made, so this has to follow that
    // call. If it is not found, the Ref stays empty and ShowModesFor leaves the text alone.
    if (auto* subtitle = page.transform()->Find("Subtitle")) flow.modeSubtitle = subtitle->object()->GetComponent<engine::Text>();
    auto* card = Card(page, "Card", Placement::At({0.5f, 0.5f}, {0, -20}, {820, 330}));
    ui::PlaceWhenTall(*card->GetComponent<engine::LayoutRect>(), Placement::At({0.5f, 0.5f}, {0, -20}, {520, 560}));
    auto* arcade = Bind(BoldButton(*card, "Btn_Arcade", Placement::At({0.25f, 0.5f}, {10, 30}, {340, 190}), "Arcade",
                            palette::kAccent, 36.0f),
                        flow, [f = &flow] { f->ChooseMode("Arcade"); });
    ui::PlaceWhenTall(*arcade, Placement::At({0.5f, 0.5f}, {0, kTallArcadeY}, {420, 190}));
    ui::CreateText(*arcade->object(), "Hint", Placement::At({0.5f, 0}, {0, 30}, {320, 30}), "Four cars, three laps",
                   20.0f, TextAnchor::MiddleCenter, palette::kMuted);
    auto* trial = Bind(BoldButton(*card, "Btn_TimeTrial", Placement::At({0.75f, 0.5f}, {-10, 30}, {340, 190}),
                                  "Time trial", palette::kBlue, 36.0f),
                       flow, [f = &flow] { f->ChooseMode("TimeTrial"); });
    // 130 - 210 puts the centre at -80. Both buttons are 190 high, so Arcade ends at 35 and this
    // one begins at 15, a gap of 20.
    ui::PlaceWhenTall(*trial, Placement::At({0.5f, 0.5f}, {0, kTallArcadeY - 210.0f}, {420, 190}));
    ui::CreateText(*trial->object(), "Hint", Placement::At({0.5f, 0}, {0, 30}, {320, 30}), "One car, best time", 20.0f,
                   TextAnchor::MiddleCenter, palette::kMuted);
    Bind(BoldButton(*card, "Btn_Back", Placement::At({0.5f, 0}, {0, 52}, {220, 54}), "Back", palette::kQuiet, 24.0f),
         flow, [f = &flow] { f->Open(kHome); });
    // Arcade takes the first focus because it is shown for one player and for two, while the time
    // trial is hidden for two.
    flow.modeFocus = arcade->object();
    flow.arcadeButton = arcade;
    // Kept as a scene object because ShowModesFor only shows or hides it; Arcade is kept as a
    // button and moved through its LayoutRect.
    flow.timeTrialButton = trial->object();
}

}  // namespace scenes::racemenu
