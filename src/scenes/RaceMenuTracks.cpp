// The race menu's track page (the three thumbnails, the lock of a locked track, difficulty,
// Play, and the time trial's board beside them), the track list it shows, and the loading page
// that follows it.
#include <cmath>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/settings/SettingsStore.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/UiBuild.h"
#include "menus/MainMenuInit.h"
#include "menus/TrackPicture.h"
#include "menus/TrackSelection.h"
#include "platform/AdvertDisplayer.h"
#include "platform/StoredKeys.h"
#include "platform/racingkit/MenuPageManager.h"
#include "race/LeaderboardSystem.h"
#include "race/MainMenu.h"
#include "race/UIButtons.h"
#include "scenes/ProgressBar.h"
#include "scenes/RaceMenuParts.h"
#include "scenes/tracks/TrackData.h"

namespace scenes::racemenu {

namespace ui = engine::ui;
using engine::Key;
using engine::TextAnchor;
using engine::vec2;

namespace {

// The track page centres its strip and buttons when the time-trial board is hidden (arcade)
// and moves them left to make room for it; in a tall window the board goes under the strip,
// and without it the strip comes down to the middle.
class TrackPageLayout final : public engine::Component {
public:
    engine::Ref<engine::SceneObject> board;
    std::vector<engine::Ref<engine::LayoutRect>> shifted;  // moved together
    float shift = -180.0f;  // canvas units, with the board shown
    engine::Ref<engine::LayoutRect> strip;
    float drop = -250.0f;  // canvas units, the strip's fall in a tall window without the board

protected:
    void OnLateFrame() override {
        const bool shown = board && board->live();
        const float want = shown ? shift : 0.0f;
        if (want != applied_) {
            for (auto& r : shifted)
                if (r) r->anchorOffset.x += want - applied_;
            applied_ = want;
        }
        const float fall = shown ? 0.0f : drop;
        if (strip && strip->whenTall && fall != fallen_) {
            strip->whenTall->anchorOffset.y += fall - fallen_;
            fallen_ = fall;
        }
    }

private:
    float applied_ = 0.0f, fallen_ = 0.0f;
};

// Scrolls the board: the wheel and a drag over its panel, Page Up / Page Down and a pad's
// shoulder buttons while it shows.
class BoardScroller final : public engine::Component {
public:
    engine::Ref<race::LeaderboardSystem> board;
    engine::Ref<engine::LayoutRect> area;  // the board's panel
    engine::Ref<engine::LayoutRect> rows;  // a column, whose height the drawn rows fill

protected:
    void OnFrame() override {
        auto* b = board.get();
        if (!b || !area || !rows || !area->object()->liveInTree() || b->visibleRows <= 0) {
            dragging_ = false;
            return;
        }
        const engine::Input& in = input();
        const bool over = in.pointerPresent() && area->screenRect().Contains(in.pointerPosition());
        const int page = b->visibleRows - 1;
        int step = 0;
        if (over) step -= static_cast<int>(std::lround(in.scrollAmount().y * 3.0f));
        if (in.KeyWentDown(Key::PageDown) || in.KeyWentDown(Key::JoystickButton5)) step += page;
        if (in.KeyWentDown(Key::PageUp) || in.KeyWentDown(Key::JoystickButton4)) step -= page;
        if (in.KeyWentDown(Key::Mouse0)) {
            dragging_ = over;
            dragFrom_ = in.pointerPosition().y;
        }
        if (!in.KeyHeld(Key::Mouse0)) dragging_ = false;
        const float rowPixels = rows->screenRect().size().y / static_cast<float>(b->visibleRows);
        if (dragging_ && rowPixels > 0.0f) {  // pulling the rows up shows the slower times
            const int moved = static_cast<int>((in.pointerPosition().y - dragFrom_) / rowPixels);
            step += moved;
            dragFrom_ += static_cast<float>(moved) * rowPixels;
        }
        if (step != 0) b->ScrollBoard(step);
    }

private:
    bool dragging_ = false;
    float dragFrom_ = 0.0f;
};

// The lock over a locked track's picture, with the way to open it: a rewarded advert.
void BuildLock(engine::SceneObject& frame, RaceMenuFlow& flow, const TrackPageServices& s) {
    auto* lock = ui::CreateImage(frame, "ButtonLock", Placement::Fill(8, 8, 8, 8), palette::menu::kLock)->object();
    engine::Text* locked =
        ui::CreateText(*lock, "Txt_Locked", Placement::At({0.5f, 0.5f}, {0, 48}, {360, 50}), "LOCKED", 40.0f);
    locked->bold = true;
    auto* unlock = BoldButton(*lock, "Btn_Unlock", Placement::At({0.5f, 0.5f}, {0, -30}, {330, 60}),
                              "Watch an advert to unlock", palette::kAccent, 19.0f);
    Bind(unlock, s.ads, [a = &s.ads] { a->ShowRewardedAd(); });
    flow.unlockFocus = unlock->object();
    // After the advert: "Unlocked!" for a moment where the lock was, then Play with the focus.
    // On the lock's own shade, so it reads over any picture.
    auto* badge = ui::CreateImage(frame, "Badge_Unlocked", Placement::At({0.5f, 0.5f}, {0, 0}, {330, 90}),
                                  palette::menu::kLock)->object();
    ui::CreateText(*badge, "Txt_Unlocked", Placement::Fill(0, 0, 0, 0), "Unlocked!", 52.0f, TextAnchor::MiddleCenter,
                   palette::menu::kPlay)->bold = true;
    badge->SetLive(false);
    s.buttons.unlockedBadge = badge;
    s.ads.rewardedAdCompleted.Add(&s.buttons, [b = &s.buttons] { b->F_Reward(); });
    s.buttons.playReturned.Add(&flow, [f = &flow] {
        f->FollowTrackLock();
        engine::EventSystem::Of(f->runtime()).SetSelected(f->tracksFocus.get());
    });
    s.list.ButtonLock = lock;
}

struct Strip {
    engine::SceneObject* root = nullptr;
    engine::Button *last = nullptr, *next = nullptr;  // the browsing arrows
};

// The three thumbnails (the current one large, its neighbours small and dimmed), the arrows
// that browse them and the current track's name.
Strip BuildStrip(engine::SceneObject& page, RaceMenuFlow& flow, const TrackPageServices& s) {
    Strip strip;
    strip.root = ui::CreateRect(page, "Strip", Placement::At({0.5f, 1}, {0, -270}, {900, 260}))->object();
    // Tall: the neighbours go small beside the arrows, under the current picture.
    ui::PlaceWhenTall(*strip.root->GetComponent<engine::LayoutRect>(), Placement::At({0.5f, 1}, {0, -300}, {700, 260}));
    auto side = [&](const char* name, float x) {
        auto* frame =
            ui::CreatePanel(*strip.root, std::string(name) + "_Frame", Placement::At({0.5f, 0.5f}, {x, 0}, {180, 118}),
                            PanelTheme(palette::menu::kCard, 14.0f));
        ui::PlaceWhenTall(*frame, Placement::At({0.5f, 0.5f}, {x < 0 ? -275.0f : 275.0f, -170}, {110, 72}));
        auto* img = ui::CreateImage(*frame->object(), name, Placement::Fill(6, 6, 6, 6), palette::menu::kNeighbour);
        img->preserveAspect = true;
        return img;
    };
    s.list.S_LastScene = side("S_LastScene", -300);
    s.list.S_NextScene = side("S_NextScene", 300);
    auto* frame = ui::CreatePanel(*strip.root, "S_CurrentScene_Frame", Placement::At({0.5f, 0.5f}, {0, 0}, {384, 244}),
                                  PanelTheme(palette::menu::kCurrentFrame, 18.0f));
    s.list.S_CurrentScene =
        ui::CreateImage(*frame->object(), "S_CurrentScene", Placement::Fill(8, 8, 8, 8), Color::White());
    BuildLock(*frame->object(), flow, s);

    strip.last = Bind(BoldButton(*strip.root, "Btn_LastScene", Placement::At({0.5f, 0.5f}, {-218, -150}, {64, 56}), "<",
                                 palette::menu::kShade, 30.0f),
                      flow, [f = &flow] { f->Browse(-1); });
    strip.next = Bind(BoldButton(*strip.root, "Btn_NextScene", Placement::At({0.5f, 0.5f}, {218, -150}, {64, 56}), ">",
                                 palette::menu::kShade, 30.0f),
                      flow, [f = &flow] { f->Browse(1); });
    ui::PlaceWhenTall(*strip.last, Placement::At({0.5f, 0.5f}, {-180, -170}, {64, 56}));
    ui::PlaceWhenTall(*strip.next, Placement::At({0.5f, 0.5f}, {180, -170}, {64, 56}));
    engine::Text* name =
        ui::CreateText(*strip.root, "TextTableName", Placement::At({0.5f, 0.5f}, {0, -150}, {360, 50}), "", 34.0f);
    ui::PlaceWhenTall(*name, Placement::At({0.5f, 0.5f}, {0, -170}, {280, 50}));
    name->bold = true;
    s.list.TextTableName = name;
    s.buttons.TextTableName = name;
    return strip;
}

struct PlayRow {
    engine::Text* caption = nullptr;
    engine::Button *difficulty = nullptr, *play = nullptr, *back = nullptr;
};

// Difficulty (arcade), Play and Back, under the strip.
PlayRow BuildPlayRow(engine::SceneObject& page, RaceMenuFlow& flow, const TrackPageServices& s) {
    PlayRow row;
    row.caption = ui::CreateText(page, "Txt_DifficultyCaption", Placement::At({0.5f, 0}, {-250, 200}, {220, 30}),
                                 "Rivals", 20.0f, TextAnchor::MiddleCenter, palette::kMuted);
    row.difficulty = Bind(BoldButton(page, "Btn_Difficulty", Placement::At({0.5f, 0}, {-250, 150}, {220, 60}), "Easy",
                                     palette::kBlue, 26.0f),
                          s.buttons, [b = &s.buttons] { b->chooseDifficulty(); });
    s.buttons.TextDifficulty = LabelOf(row.difficulty);
    s.init.difficulty_01 = row.difficulty->object();
    s.init.difficulty_02 = row.caption->object();
    row.play = Bind(BoldButton(page, "Btn_Play", Placement::At({0.5f, 0}, {0, 150}, {240, 72}), "Play",
                               palette::menu::kPlay, 34.0f),
                    s.buttons, [b = &s.buttons] { b->LoadASceneWhenPlayIsPressed_MainMenu(); });
    s.list.PlayButton = row.play->object();
    row.back = Bind(BoldButton(page, "Btn_BackFromTracks", Placement::At({0.5f, 0}, {0, 70}, {200, 56}), "Back",
                               palette::menu::kShade, 24.0f),
                    flow, [f = &flow] { f->BackToCars(); });
    // Tall: one centred column, the difficulty (arcade only) over Play.
    ui::PlaceWhenTall(*row.caption, Placement::At({0.5f, 0}, {0, 296}, {220, 30}));
    ui::PlaceWhenTall(*row.difficulty, Placement::At({0.5f, 0}, {0, 250}, {220, 56}));
    ui::PlaceWhenTall(*row.play, Placement::At({0.5f, 0}, {0, 150}, {240, 72}));
    ui::PlaceWhenTall(*row.back, Placement::At({0.5f, 0}, {0, 70}, {200, 56}));  // not moved for the board
    return row;
}

// The time-trial board of the current track, on the right; returns its panel.
engine::SceneObject* BuildBoard(engine::SceneObject& page, const TrackPageServices& s) {
    auto* shadow = ui::CreatePanel(page, "LeaderboardShadow", Placement::At({1, 0.5f}, {-222, -26}, {380, 520}),
                                   PanelTheme(palette::menu::kBoardShadow, 26.0f));
    auto* panel = ui::CreatePanel(page, "Leaderboard", Placement::At({1, 0.5f}, {-230, -18}, {380, 520}), PanelTheme());
    // Tall: under the strip, in the middle.
    ui::PlaceWhenTall(*shadow, Placement::At({0.5f, 1}, {8, -778}, {380, 520}));
    ui::PlaceWhenTall(*panel, Placement::At({0.5f, 1}, {0, -770}, {380, 520}));
    auto* p = panel->object();
    race::LeaderboardSystem& board = s.board;
    board.txt_OnLeaderboard_LCD_Name =
        ui::CreateText(*p, "Txt_Track", Placement::At({0.5f, 1}, {0, -34}, {340, 40}), "", 26.0f);
    board.txt_OnLeaderboard_LCD_Name->bold = true;
    ui::CreateText(*p, "Txt_Best", Placement::At({0.5f, 1}, {0, -64}, {340, 24}), "Best times", 18.0f,
                   TextAnchor::MiddleCenter, palette::kMuted);
    auto column = [&](const char* n, float x, float w, TextAnchor a) {
        engine::Text* t = ui::CreateText(*p, n, Placement::At({0, 1}, {x + w * 0.5f, -290}, {w, 400}), "", 19.0f, a);
        t->alignment = a == TextAnchor::MiddleLeft ? TextAnchor::UpperLeft
                       : a == TextAnchor::MiddleRight ? TextAnchor::UpperRight
                                                      : TextAnchor::UpperCenter;
        t->wrap = false;
        return t;
    };
    board.txt_OnLeaderboard_Position = column("Txt_Position", 22, 40, TextAnchor::MiddleCenter);
    board.txt_OnLeaderboard_Name = column("Txt_Name", 74, 110, TextAnchor::MiddleLeft);
    board.txt_OnLeaderboard_Score = column("Txt_Score", 190, 130, TextAnchor::MiddleRight);
    board.txt_OnLeaderboard_Loop = column("Txt_Loop", 326, 40, TextAnchor::MiddleCenter);
    board.visibleRows = 17;  // what fits the panel; the rest scrolls
    auto* scroller = p->AddComponent<BoardScroller>();
    scroller->board = &board;
    scroller->area = panel->object()->GetComponent<engine::LayoutRect>();
    scroller->rows = board.txt_OnLeaderboard_Name->object()->GetComponent<engine::LayoutRect>();
    s.init.leaderboard = p;
    s.init.leaderboardShadow = shadow->object();
    return p;
}

}  // namespace

void FillTrackList(race::MainMenu& list, const TrackCatalog& catalog) {
    static const char* const kNames[] = {"ACE", "MAX", "LOU", "ZED", "KIM"};
    for (const TrackData& t : catalog.tracks) {
        list.TableName.push_back(t.name);
        list.SceneName.push_back(t.scene);
        list.UnlockOrLock.push_back(t.unlockedFromStart);
        // The picture is drawn from the track's centre line and colours.
        std::vector<vec2> loop;
        for (const TrackControlPoint& p : t.points) loop.push_back({p.x, p.z});
        menus::TrackPictureStyle style;
        style.groundBottom = t.look.ground;
        style.groundTop = t.look.groundVariation;
        style.road = t.look.road;
        style.edge = t.look.kerbA;
        style.start = Color::White();
        list.TableSpriteList.push_back(menus::DrawTrackPicture(loop, 320, 200, style));
        list.TableBackgroundSpriteList.push_back(menus::DrawGradient(128, 72, t.look.skyBottom, t.look.skyTop));
        list.TableVector2SpriteList.push_back({10.0f, 10.0f});
        // A modest initial board to beat.
        race::_LeadName lead;
        const int base = static_cast<int>(t.points.size()) * 900 + 60000;  // longer tracks, slower times
        for (int i = 0; i < 5; ++i) {
            lead.Names.push_back(kNames[i]);
            lead.Score.push_back(base + i * 2350);
        }
        list.LeadName.push_back(std::move(lead));
    }
}

void BuildTracks(engine::SceneObject& page, RaceMenuFlow& flow, const TrackPageServices& s) {
    auto* backdrop =
        ui::CreateImage(page, "Background", Placement::At({0.5f, 0.5f}, {0, 0}, {128, 72}), Color::White());
    backdrop->takesPointer = false;
    backdrop->rectTransform()->coverParent = true;  // the track's picture fills any window
    s.list.S_CurrentBackground = backdrop;
    s.buttons.S_CurrentBackground = backdrop;
    PageTitle(page, "Choose a track", "");
    const Strip strip = BuildStrip(page, flow, s);
    const PlayRow row = BuildPlayRow(page, flow, s);
    engine::SceneObject* board = BuildBoard(page, s);
    // The board is filled whenever the page shows. Straight after a race the time just
    // validated stands out.
    if (auto* pages = flow.pages.get())
        pages->onPageShown.Add(&s.board, [b = &s.board, l = &s.list](int shown) {
            const int c = l->CurrentScene;
            if (shown != kTracks || c < 0 || c >= l->count()) return;
            engine::SettingsStore& stored = b->settings();
            const race::PlayerScoreCompare last{stored.GetString(platform::keys::kLastTimeTrialPlayer), "", "",
                                                stored.GetInt(platform::keys::kCurrentScore)};
            const bool afterRace = stored.GetInt(platform::keys::kOnTrack) == 1;
            b->UpdateLeaderboard(l->SceneName[c], c < static_cast<int>(l->TableName.size()) ? l->TableName[c] : l->SceneName[c],
                                 afterRace ? &last : nullptr);
        });

    auto* layout = page.AddComponent<TrackPageLayout>();
    layout->board = board;
    layout->strip = strip.root->GetComponent<engine::LayoutRect>();
    for (engine::Component* c :
         {static_cast<engine::Component*>(strip.root->GetComponent<engine::LayoutRect>()),
          static_cast<engine::Component*>(row.caption), static_cast<engine::Component*>(row.difficulty),
          static_cast<engine::Component*>(row.play), static_cast<engine::Component*>(row.back)})
        layout->shifted.push_back(c->object()->GetComponent<engine::LayoutRect>());

    // Left/Right browse the tracks here as they step cars on the page before, so no widget on
    // the page has a neighbour sideways: the arrow buttons are for the pointer, and the keys
    // go up and down between Play (or the unlock button), Back and the difficulty.
    if (auto* t = flow.trackPage.get()) {
        t->tracksPage = &page;
        t->browse.Add(&flow, [f = &flow](int step) { f->Browse(step); });
    }
    for (engine::SceneObject* arrow : {strip.last->object(), strip.next->object()})
        arrow->GetComponent<engine::Button>()->navigation.mode = engine::NavigationMode::None;
    row.play->navigation.mode = engine::NavigationMode::Explicit;
    row.play->navigation.down = row.back;
    if (auto* unlock = flow.unlockFocus ? flow.unlockFocus->GetComponent<engine::Button>() : nullptr)
        unlock->navigation = row.play->navigation;
    row.back->navigation.mode = engine::NavigationMode::Explicit;
    row.back->navigation.down = row.difficulty;
    row.difficulty->navigation.mode = engine::NavigationMode::Explicit;
    row.difficulty->navigation.up = row.back;
    flow.tracksBack = row.back;
    flow.tracksFocus = row.play->object();
}

void BuildLoading(engine::SceneObject& page, race::UIButtons& buttons, race::MainMenu& list,
                  platform::MenuPageManager& pages) {
    auto* card = Card(page, "Card", Placement::At({0.5f, 0.5f}, {0, 0}, {520, 180}));
    engine::Text* name =
        ui::CreateText(*card, "Txt_Track", Placement::At({0.5f, 1}, {0, -50}, {460, 40}), "Get ready", 30.0f);
    name->bold = true;
    // The card names the track being loaded.
    pages.onPageShown.Add(name, [l = &list, n = name](int shown) {
        if (shown != kLoading) return;
        const int c = l->CurrentScene;
        n->text = c >= 0 && c < static_cast<int>(l->TableName.size()) ? l->TableName[static_cast<std::size_t>(c)]
                                                                      : "Get ready";
    });
    buttons.LoadingText = ui::CreateText(*card, "LoadingText", Placement::At({0.5f, 0}, {0, 62}, {460, 40}),
                                         "Loading 0%", 26.0f, TextAnchor::MiddleCenter, palette::kMuted);
    ProgressBar* bar =
        CreateProgressBar(*card, "LoadingBar", Placement::At({0.5f, 0}, {0, 34}, {360, 8}), palette::kAccent);
    buttons.loadingProgressShown.Add(bar, [b = bar](float p) { b->Show(p); });
}

}  // namespace scenes::racemenu
