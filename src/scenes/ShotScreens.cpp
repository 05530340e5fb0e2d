// The shot game's screens on one canvas, front to back in build order: the top bar, the
// heads-up display, the start and game-over centres, the menu buttons, the share panel, then
// the modal panels (settings, reward, leaderboard and achievements). The advert promotion has
// a canvas of its own in front of all of it.
#include "scenes/ShotScreens.h"

#include <future>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/render/Animator.h"
#include "engine/render/Pictures.h"
#include "engine/ui/EventSystem.h"
#include "platform/AdvertDisplayer.h"
#include "platform/DailyRewardController.h"
#include "platform/DeploymentConfig.h"
#include "platform/GameServicesScreens.h"
#include "platform/PromotionAdvert.h"
#include "platform/ScreenshotSharer.h"
#include "platform/SharePanel.h"
#include "platform/SoundManager.h"
#include "platform/StoreAndSocial.h"
#include "progress/CoinManager.h"
#include "progress/UIManager.h"
#include "scenes/FocusRing.h"
#include "scenes/MenuWidgets.h"
#include "scenes/SaveReplay.h"
#include "scenes/ShotScreensParts.h"
#include "shot/PlayerController.h"
#include "shot/WindArrow.h"

namespace scenes {

namespace shotscreens {

namespace {

// Keeps painted pictures in the runtime under a text key, so widgets that ask for the same key
// share one image. Look-up walks the list from the front, and no code here removes an entry, so a
// picture stays until the service itself goes.
class PictureCache final : public engine::Service {
public:
    std::vector<std::pair<std::string, std::shared_ptr<const engine::Image>>> pictures;

    // Adds the service on first use, so callers need no set-up step before asking for a picture.
    static PictureCache& Of(engine::Runtime& rt) {
        if (auto* cache = rt.GetService<PictureCache>()) return *cache;
        return *rt.AddService<PictureCache>();
    }
    // The picture kept under `key`; null when none is.
    std::shared_ptr<const engine::Image> Find(const std::string& key) const {
        for (const auto& [k, picture] : pictures)
            if (k == key) return picture;
        return nullptr;
    }
};

}  // namespace

// `make` runs just when the key is missing, so the key has to name everything that changes the
// picture: two different pictures under one key would both come out as whichever was asked for
// first. If `make` returns null, that null is stored but does not count as kept, and the next call
// paints again.
std::shared_ptr<const engine::Image> Picture(engine::Runtime& rt, const std::string& key,
                                             const std::function<std::shared_ptr<const engine::Image>()>& make) {
    PictureCache& cache = PictureCache::Of(rt);
    if (auto kept = cache.Find(key)) return kept;
    // The argument `make()` finishes before the list grows, so the entry at the back on the next
    // line is the one just added.
    cache.pictures.emplace_back(key, make());
    return cache.pictures.back().second;
}

std::shared_ptr<const engine::Image> Picture(engine::Runtime& rt, const NamedPicture& picture) {
    return Picture(rt, picture.key, picture.make);
}

// Fills the cache before the screens ask for their pictures, painting the missing ones at the same
// time on threads of their own. The workers run just `make`; the cache is read and written by the
// calling thread alone, which is why it has no lock. A `make` passed here therefore must not call
// Picture itself, and must be able to run beside the others. The call returns after all the
// painting has ended.
void PaintAhead(engine::Runtime& rt, const std::vector<NamedPicture>& pictures) {
    PictureCache& cache = PictureCache::Of(rt);
    std::vector<std::pair<std::string, std::future<std::shared_ptr<const engine::Image>>>> painting;
    for (const NamedPicture& p : pictures)
        if (!cache.Find(p.key)) painting.emplace_back(p.key, std::async(std::launch::async, p.make));
    // A key listed twice is started twice, as neither was cached when the first loop ran. This
    // second check keeps the first result and drops the other. `get()` waits for its picture and
    // rethrows here whatever its `make` threw.
    for (auto& [key, picture] : painting)
        if (!cache.Find(key)) cache.pictures.emplace_back(key, picture.get());
}

engine::UiImage* Panel(engine::SceneObject& parent, const std::string& name, const Placement& place, Color color,
                       float radius) {
    // The radius is part of the key, so panels of equal radius share a box: 25 gives
    // "box25.000000". That text holds six decimals, so radii differing by less than that would
    // share one picture too.
    auto box = Picture(parent.runtime(), "box" + std::to_string(radius), [radius] { return engine::RoundedBoxPicture(radius); });
    engine::UiImage* img = engine::ui::CreateImage(parent, name, place, color, std::move(box), radius + 2.0f);
    img->takesPointer = false;  // decoration: the pointer goes through to what is behind
    return img;
}

engine::Text* Label(engine::SceneObject& parent, const std::string& name, const Placement& place,
                    const std::string& text, float size, engine::TextAnchor anchor, Color color, bool bold) {
    engine::Text* t = engine::ui::CreateText(parent, name, place, text, size, anchor, color);
    t->bold = bold;
    return t;
}

// Builds the look of a button and binds no click; Builder::Button adds that, and the replay button
// is handed to MakeSaveReplay instead. A `fontSize` of zero or less means the Look's own button
// size, which is what Builder::Button passes by default.
engine::Button* MakeButton(engine::SceneObject& parent, const std::string& name, const Placement& place,
                           const std::string& label, Color fill, const Look& look, float fontSize, Color labelColor) {
    engine::ui::Theme theme;
    theme.button = fill;
    theme.label = labelColor;
    theme.cornerRadius = look.radius;
    theme.fontSize = fontSize > 0.0f ? fontSize : look.buttonFont;
    return engine::ui::CreateButton(parent, name, place, label, theme);
}

// A full-size image in the dimming colour, returned as an object so that a modal panel can hang
// its card on it and be shown or hidden as one. Unlike Panel, it leaves `takesPointer` as
// CreateImage set it.
engine::SceneObject* Dimmer(engine::SceneObject& parent, const std::string& name, const Look& look) {
    return engine::ui::CreateImage(parent, name, Placement::Fill(), look.dim)->object();
}

// Null passes through as null. Menu uses the result without a check, which holds because it asks
// about buttons it has just built with a label.
engine::Text* ButtonLabel(engine::Button* button) { return button ? LabelOf(button) : nullptr; }

void ClickSound(const engine::Ref<platform::StoreAndSocial>& links) {
    if (auto* l = links.get()) l->ButtonClickSound();
}

// Draws the picture as one quad: the corners are those of the unturned screen rectangle, and the
// turn travels separately as a rotation. The angle is the object's own local z, so a turn on a
// parent is not added here.
void TurnedImage::Populate(engine::DrawList2D& list, const engine::UiDrawContext& context) {
    engine::Quad2D q;
    q.min = context.screen.min;
    q.max = context.screen.max;
    q.color = drawnColor();
    q.image = picture;
    q.rotation = transform()->localAngles().z;
    q.clip = context.clip;
    list.Add(q);
}

// Polls the coin count and rewrites the text just when the number has changed, sparing a new
// string on the other frames. `shown_` moves together with the text, so while the manager or the
// text is missing nothing is marked as shown and a later frame catches up.
void CoinDisplay::OnFrame() {
    const progress::CoinManager* coins = progress::CoinManager::Instance(runtime());
    engine::Text* t = text.get();
    if (!coins || !t || coins->Coins() == shown_) return;
    shown_ = coins->Coins();
    t->text = std::to_string(shown_);
}

}  // namespace shotscreens

namespace {

using namespace shotscreens;
using engine::TextAnchor;
using progress::UIManager;

// A looping gentle pulse (badges that want to be seen).
std::shared_ptr<engine::AnimationClip> Pulse(float peak, float seconds) {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->length = seconds;
    clip->loop = true;
    // Grows to the peak at half time and returns. With a peak of 1.08 over 1.2 seconds the scale
    // is 1 at 0, 1.08 at 0.6 and 1 again at 1.2; equal ends let the loop restart without a jump.
    // Depth stays at 1.
    clip->scale = {{0.0f, engine::vec3(1.0f)}, {seconds * 0.5f, engine::vec3(peak, peak, 1.0f)}, {seconds, engine::vec3(1.0f)}};
    return clip;
}

// A card with a small caption at its top.
engine::UiImage* CaptionCard(engine::SceneObject& parent, const std::string& name, const Placement& place,
                             const std::string& caption, const Look& look) {
    // The caption is sized from the card, ten units in from either side: a card 180 wide gets a
    // caption of 160. `place` must therefore carry a real width, not a stretched placement.
    engine::UiImage* card = Panel(parent, name, place, look.card, look.radius);
    Label(*card->object(), "Caption", Placement::At({0.5f, 1.0f}, {0, -19}, {place.size.x - 20, 24}), caption,
          look.captionFont, TextAnchor::MiddleCenter, look.caption, true);
    return card;
}

// The state shared by the building steps. `ui`, `links` and `canvas` start null and the steps use
// them unchecked, so BuildShotScreens has to set all three before the first step. Each step
// creates its widgets and leaves pointers to them in `ui`, whose methods are also what the buttons
// call.
struct Builder {
    engine::Runtime& rt;
    Look look;
    UIManager* ui = nullptr;
    platform::StoreAndSocial* links = nullptr;
    engine::SceneObject* canvas = nullptr;

    // MakeButton plus the click: `op` is called on `target`, so the target has to live as long as
    // the button can be pressed.
    template <class T>
    engine::Button* Button(engine::SceneObject& parent, const std::string& name, const Placement& place,
                           const std::string& label, Color fill, T* target, void (T::*op)(), float font = 0.0f,
                           Color labelColor = Color::White()) {
        engine::Button* b = MakeButton(parent, name, place, label, fill, look, font, labelColor);
        OnClick(b, target, op, links);
        return b;
    }

    void Header();
    void Hud();
    void Centre();
    void Menu(platform::DailyRewardController* daily, platform::AdvertDisplayer* ads);
    void Settings();
};

// The header is one rectangle over the whole canvas, with the cards anchored to its corners.
// Showing or hiding `ui->header` thus takes the best score, coins, score and badge along, while
// the badge can still be switched by itself through `ui->newBestScore`.
void Builder::Header() {
    engine::LayoutRect* headerRect = engine::ui::CreateRect(*canvas, "Header", Placement::Fill());
    headerRect->keepSafeMargin = true;  // the cards sit in the corners
    engine::SceneObject* header = headerRect->object();
    ui->header = header;

    engine::UiImage* best = Panel(*header, "Best Card", Placement::At({0, 1}, {114, -52}, {180, 56}), look.card, look.radius);
    Label(*best->object(), "Caption", Placement::At({0, 0.5f}, {46, 0}, {70, 30}), "BEST", look.captionFont,
          TextAnchor::MiddleLeft, look.caption, true);
    ui->bestScore = Label(*best->object(), "Best Score", Placement::At({1, 0.5f}, {-58, 0}, {96, 44}), "0", 30.0f,
                          TextAnchor::MiddleRight, look.gold, true);

    engine::UiImage* coins = Panel(*header, "Coin Card", Placement::At({1, 1}, {-114, -52}, {180, 56}), look.card, look.radius);
    // Menu asks for the same "coin96" key for its free coins button, so the coin is painted once.
    // A change to the size needs a new key in both places.
    engine::ui::CreateImage(*coins->object(), "Coin", Placement::At({0, 0.5f}, {32, 0}, {38, 38}), Color::White(),
                            Picture(rt, "coin96", [] { return engine::pictures::Coin(96); }))
        ->takesPointer = false;
    ui->coinText = Label(*coins->object(), "Coins", Placement::At({1, 0.5f}, {-64, 0}, {104, 44}), "0", 30.0f,
                         TextAnchor::MiddleRight, Color::White(), true);
    // The display writes to the same text that `ui->coinText` names, so the figure follows
    // CoinManager frame by frame.
    coins->object()->AddComponent<CoinDisplay>()->text = ui->coinText;

    // The score is its card: the number is drawn over the card's own picture.
    engine::UiImage* scoreCard = CaptionCard(*header, "Score", Placement::At({0, 1}, {114, -146}, {180, 104}), "SCORE", look);
    auto* scoreText = scoreCard->object()->AddComponent<engine::Text>();
    scoreText->text = "0";
    scoreText->fontSize = 52.0f;
    scoreText->bold = true;
    scoreText->wrap = false;
    scoreText->alignment = TextAnchor::MiddleCenter;
    ui->score = scoreText;
    // The animator sits on the card's object, which also holds the number and is parent to the
    // caption, so the pop scales all three together. Idle has an empty clip, which leaves the card
    // at rest outside the 0.35 second pop.
    auto* pop = scoreCard->object()->AddComponent<engine::Animator>();
    pop->AddState("Idle", std::make_shared<engine::AnimationClip>());
    pop->AddState("NewScore", engine::AnimationClip::Pop(1.25f, 0.35f), "Idle");

    // A radius of 25 is half the height of 50, which makes the ends of the badge fully round.
    engine::UiImage* badge = Panel(*header, "New Best", Placement::At({0, 1}, {304, -146}, {168, 50}), look.gold, 25.0f);
    Label(*badge->object(), "txt", Placement::Fill(), "NEW BEST!", 24.0f, TextAnchor::MiddleCenter, look.darkLabel, true);
    badge->object()->AddComponent<engine::Animator>()->AddState("Pulse", Pulse(1.08f, 1.2f));
    ui->newBestScore = badge->object();
}

// These widgets hang on the canvas itself rather than on the header, so UIManager can switch them
// apart from the score cards. The stroke box and the end button for that reason ask for the safe
// margin themselves.
void Builder::Hud() {
    engine::UiImage* strokes = CaptionCard(*canvas, "Stroke Box", Placement::At({1, 1}, {-114, -146}, {180, 104}),
                                           "STROKES LEFT", look);
    strokes->rectTransform()->keepSafeMargin = true;
    ui->strokeBox = strokes->object();
    ui->strokeRemainingText = Label(*strokes->object(), "Strokes", Placement::At({0.5f, 0.5f}, {0, -10}, {160, 64}), "0",
                                    52.0f, TextAnchor::MiddleCenter, Color::White(), true);

    // Ends the game as running out of strokes does (also the End key and the pad's back button);
    // under the score card, where the ball never rests.
    engine::Button* end = Button(*canvas, "Btn_End", Placement::At({0, 1}, {114, -236}, {180, 52}), "END GAME",
                                 look.muted, ui, &UIManager::EndGame, 22.0f);
    end->object()->GetComponent<engine::LayoutRect>()->keepSafeMargin = true;
    ui->endBtn = end->object();

    // The wind indicator is drawn in the world by the game's scene; its box is shown and
    // hidden with the heads-up display. Without one, a frame waits for it here.
    engine::SceneObject* world = rt.Find("Wind Box");
    if (!world)
        if (auto* arrow = rt.FindComponent<shot::WindArrow>()) world = arrow->object();
    if (world) {
        ui->windBox = world;
    } else {
        engine::UiImage* box = Panel(*canvas, "Wind Box", Placement::At({0.5f, 1}, {0, -52}, {220, 64}), look.card, look.radius);
        Label(*box->object(), "Caption", Placement::At({0, 0.5f}, {40, 0}, {70, 30}), "WIND", look.captionFont,
              TextAnchor::MiddleLeft, look.caption, true);
        ui->windBox = box->object();
    }
}

// PLAY and PLAY AGAIN take the same place in both window shapes, so just one of them should be
// showing at a time. Nothing here hides either; both are left in `ui` for that. The whole
// game-over centre hangs on PLAY AGAIN and follows it.
void Builder::Centre() {
    engine::UiImage* title = Panel(*canvas, "Title", Placement::At({0.5f, 1}, {0, -190}, {720, 196}), look.card, 28.0f);
    engine::Text* name = Label(*title->object(), "Name", Placement::At({0.5f, 1}, {0, -80}, {700, 120}),
                               "HOLE" + palette::Tinted(palette::kGold, "SHOT"), 100.0f, TextAnchor::MiddleCenter, Color::White(), true);
    name->wrap = false;
    engine::ui::PlaceWhenTall(*name, Placement::At({0.5f, 1}, {0, -80}, {660, 120}));
    Label(*title->object(), "Tagline", Placement::At({0.5f, 0}, {0, 38}, {690, 34}),
          "Drag to aim, release to shoot, sink it in the hole.", 24.0f, TextAnchor::MiddleCenter, look.caption);
    // The tall layout is 720 units wide, so the wide title would touch both edges; 680 leaves 20
    // on either side. The game's name above is narrowed to 660 to stay inside it.
    engine::ui::PlaceWhenTall(*title, Placement::At({0.5f, 1}, {0, -250}, {680, 196}));
    ui->title = title->object();

    engine::Button* play = Button(*canvas, "Btn_Play", Placement::At({0.5f, 0.5f}, {0, -40}, {320, 100}), "PLAY",
                                  look.primary, ui, &UIManager::StartGame, 48.0f);
    engine::ui::PlaceWhenTall(*play, Placement::At({0.5f, 0.5f}, {0, -10}, {320, 100}));  // a tall window stacks the centre higher
    ui->playBtn = play->object();

    engine::Button* restart = Button(*canvas, "Btn_Restart", Placement::At({0.5f, 0.5f}, {0, -40}, {320, 100}),
                                     "PLAY AGAIN", look.primary, ui, &UIManager::RestartGame, 40.0f);
    engine::ui::PlaceWhenTall(*restart, Placement::At({0.5f, 0.5f}, {0, -10}, {320, 100}));
    ui->restartBtn = restart->object();
    // A child of PLAY AGAIN, so it comes and goes with the game-over screen.
    // In the left column under the score, where END GAME stood during the game.
    engine::Button* save = MakeButton(*restart->object(), "Btn_SaveReplay", Placement::At({0.5f, 0.5f}, {-500, 142}, {200, 52}),
                                      "Save replay", look.blue, look);
    engine::ui::PlaceWhenTall(*save, Placement::At({0.5f, 0.5f}, {-232, 400}, {200, 50}));
    MakeSaveReplay(*save, *ui, "Shot");
    // The game-over centre, over the restart button: the heading, then the final score large
    // with the best score under it.
    engine::UiImage* over = Panel(*restart->object(), "Game Over", Placement::At({0.5f, 1}, {0, 282}, {440, 76}), look.card, 28.0f);
    Label(*over->object(), "txt", Placement::Fill(), "GAME OVER", 52.0f, TextAnchor::MiddleCenter, Color::White(), true)
        ->wrap = false;
    engine::UiImage* final = CaptionCard(*restart->object(), "Final Score", Placement::At({0.5f, 1}, {0, 128}, {360, 212}),
                                         "FINAL SCORE", look);
    ui->finalScore = Label(*final->object(), "Score", Placement::At({0.5f, 0.5f}, {0, 4}, {340, 120}), "0", 112.0f,
                           TextAnchor::MiddleCenter, Color::White(), true);
    ui->finalScore->wrap = false;
    ui->finalBest = Label(*final->object(), "Best", Placement::At({0.5f, 0}, {0, 26}, {340, 36}), "BEST 0", 28.0f,
                          TextAnchor::MiddleCenter, look.gold, true);

    auto& events = engine::EventSystem::Of(rt);
    // Gives keyboard and pad a starting point, but leaves one that was already chosen in place.
    if (!events.firstSelected) events.firstSelected = play->object();
}

// Both pointers are used unchecked and must not be null. Everything hangs on one rectangle, so
// `ui->menuButtons` switches the whole menu at once.
void Builder::Menu(platform::DailyRewardController* daily, platform::AdvertDisplayer* ads) {
    engine::LayoutRect* menuRect = engine::ui::CreateRect(*canvas, "Menu Buttons", Placement::Fill());
    menuRect->keepSafeMargin = true;  // the row along the bottom edge
    engine::SceneObject* menu = menuRect->object();
    ui->menuButtons = menu;

    engine::Button* characters = Button(*menu, "Btn_Characters", Placement::At({0.5f, 0.5f}, {-122, -152}, {228, 64}),
                                        "Characters", look.blue, ui, &UIManager::OpenCharacterSelection);
    engine::ui::PlaceWhenTall(*characters, Placement::At({0.5f, 0.5f}, {-122, -118}, {228, 64}));
    engine::Button* race = Button(*menu, "Btn_Race", Placement::At({0.5f, 0.5f}, {122, -152}, {228, 64}), "Race", look.blue,
                                  ui, &UIManager::OpenRaceMenu);
    engine::ui::PlaceWhenTall(*race, Placement::At({0.5f, 0.5f}, {122, -118}, {228, 64}));

    struct Entry {
        const char* name;
        const char* label;
        void (UIManager::*op)();
        const std::string* address;  // a page the button opens: without one the button is hidden
    };
    // The rows below point at the address strings inside this configuration, so it is held by
    // reference, not copied.
    const auto& store = platform::DeploymentConfig::Of(rt).store;
    const Entry row[] = {
        {"Btn_Settings", "Settings", &UIManager::ShowSettingsUI, nullptr},
        {"Btn_Leaderboard", "Leaderboard", &UIManager::ShowLeaderboardUI, nullptr},
        {"Btn_Achievements", "Achievements", &UIManager::ShowAchievementsUI, nullptr},
        {"Btn_Rate", "Rate", &UIManager::RateApp, &store.rateUrl},
        {"Btn_Twitter", "Twitter", &UIManager::OpenTwitterPage, &store.twitterUrl},
        {"Btn_Facebook", "Facebook", &UIManager::OpenFacebookPage, &store.facebookUrl},
        {"Btn_MoreGames", "More games", &UIManager::OpenMoreGames, &store.moreGamesUrl},
    };
    // The row stays centred on the buttons that show.
    int count = 0;
    // Counted before any button is built, because the width and the starting place depend on the
    // total. Rows without an address always count, so the total runs from 3 to 7.
    for (const Entry& e : row) count += !e.address || platform::StoreAndSocial::Offers(*e.address) ? 1 : 0;
    const float width = count <= 5 ? 200.0f : 158.0f, gap = 10.0f;  // fewer buttons, roomier labels
    // The middle of the first button. Five buttons are 200 wide with a step of 210, so it is -420
    // and the fifth ends up at 420; seven are 158 wide with a step of 168, so it is -504.
    const float first = -(width + gap) * static_cast<float>(count - 1) * 0.5f;
    // A tall window fits four in a row; more make two rows, the first one the longer.
    const int tallRow = count <= 4 ? count : (count + 1) / 2;
    const float tallWidth = tallRow <= 3 ? 200.0f : 158.0f;
    int shown = 0;
    // `shown` counts the buttons that have a place, not the rows passed. A hidden button is still
    // built, at the place the next visible one will take, so no hole is left. This relies on
    // ShowOnlyWhenOffered agreeing with the Offers test used for the count; otherwise the row
    // would sit off centre.
    for (const Entry& e : row) {
        engine::Button* b = Button(*menu, e.name, Placement::At({0.5f, 0}, {first + (width + gap) * static_cast<float>(shown), 56}, {width, 58}),
                                   e.label, look.secondary, ui, e.op, 20.0f);
        const bool upper = shown < tallRow;
        // A hidden button after the last visible one can find `inRow` at 0, as with three visible
        // in one row. The sum below merely gives it an unused place, since nothing is divided by
        // it.
        const int inRow = upper ? tallRow : count - tallRow, at = upper ? shown : shown - tallRow;
        // Centres each row on its own length. Seven buttons have a step of 168: the upper four
        // stand at -252, -84, 84 and 252, the lower three at -168, 0 and 168.
        const float x = (tallWidth + gap) * (static_cast<float>(at) - static_cast<float>(inRow - 1) * 0.5f);
        engine::ui::PlaceWhenTall(*b, Placement::At({0.5f, 0}, {x, upper && tallRow < count ? 124.0f : 56.0f}, {tallWidth, 58}));
        // The two buttons UIManager keeps are recognised by their method, so the table can be
        // reordered without touching this.
        if (e.op == &UIManager::ShowLeaderboardUI) ui->leaderboardBtn = b->object();
        if (e.op == &UIManager::ShowAchievementsUI) ui->achievementBtn = b->object();
        if (!e.address || platform::StoreAndSocial::ShowOnlyWhenOffered(*b->object(), *e.address)) ++shown;
    }

    // The daily gift: a gold button while one is due, the time left while not.
    // Beside the play button in a wide window, under the big buttons in a tall one.
    engine::LayoutRect* giftRect = engine::ui::CreateRect(*menu, "Daily Reward", Placement::At({0, 0.5f}, {164, 24}, {272, 64}));
    // In a tall window the gift and the free coins button share a line: 272 wide around -142 and
    // 142, they leave 12 units between them.
    engine::ui::PlaceWhenTall(*giftRect, Placement::At({0.5f, 0.5f}, {-142, -208}, {272, 64}));
    engine::SceneObject* gift = giftRect->object();
    engine::Button* grab = Button(*gift, "Btn_DailyReward", Placement::Fill(), "Daily gift!", look.gold, ui,
                                  &UIManager::GrabDailyReward, 0.0f, look.darkLabel);
    // The left inset of 70 keeps the words clear of the gift, which is 52 wide around 40 and so
    // ends at 66.
    Placement::Fill(70, 4, 12, 4).ApplyTo(*ButtonLabel(grab)->rectTransform());
    engine::ui::CreateImage(*grab->object(), "Gift", Placement::At({0, 0.5f}, {40, 2}, {52, 52}), Color::White(),
                            Picture(rt, "gift128", [] { return engine::pictures::GiftBox(128); }))
        ->takesPointer = false;
    engine::UiImage* waiting = Panel(*gift, "Waiting", Placement::Fill(), look.card, look.radius);
    engine::Text* wait = Label(*waiting->object(), "txt", Placement::Fill(12, 0, 12, 0), "Next gift in 6:00:00", 21.0f,
                               TextAnchor::MiddleCenter, look.caption, true);
    // The button and the waiting panel fill the same rectangle; the controller receives both
    // faces, and the text for the time left, because they are two states of one widget.
    daily->readyFace = grab->object();
    daily->waitingFace = waiting->object();
    daily->waitingText = wait;

    engine::Button* watch = Button(*menu, "Btn_WatchForCoins", Placement::At({0, 0.5f}, {164, -56}, {272, 64}),
                                   "Free coins +" + std::to_string(ads->rewardedAdCoins), look.green, ui,
                                   &UIManager::WatchRewardedAdForCoins, 24.0f);
    engine::ui::PlaceWhenTall(*watch, Placement::At({0.5f, 0.5f}, {142, -208}, {272, 64}));
    Placement::Fill(70, 4, 12, 4).ApplyTo(*ButtonLabel(watch)->rectTransform());
    engine::ui::CreateImage(*watch->object(), "Coin", Placement::At({0, 0.5f}, {38, 0}, {40, 40}), Color::White(),
                            Picture(rt, "coin96", [] { return engine::pictures::Coin(96); }))
        ->takesPointer = false;
}

void Builder::Settings() {
    engine::SceneObject* root = Dimmer(*canvas, "Settings", look);
    ui->settingsUI = root;
    engine::UiImage* card = Panel(*root, "Card", Placement::At({0.5f, 0.5f}, {0, 0}, {480, 340}), look.ink, 24.0f);
    engine::SceneObject& c = *card->object();
    Label(c, "Title", Placement::At({0.5f, 1}, {0, -46}, {440, 50}), "Settings", 40.0f, TextAnchor::MiddleCenter,
          Color::White(), true);
    // `on` and `off` point at the fields of UIManager that receive the finished buttons, so one
    // loop fills four fields.
    struct Row {
        const char* label;
        float y;
        UIManager::Obj* on;
        UIManager::Obj* off;
        void (UIManager::*toggle)();
    };
    const Row rows[] = {{"Sound", -124, &ui->soundOnBtn, &ui->soundOffBtn, &UIManager::ToggleSound},
                        {"Music", -200, &ui->musicOnBtn, &ui->musicOffBtn, &UIManager::ToggleMusic}};
    for (const Row& r : rows) {
        Label(c, std::string(r.label) + " Label", Placement::At({0, 1}, {130, r.y}, {180, 44}), r.label, 30.0f,
              TextAnchor::MiddleLeft, Color::White(), true);
        // Both buttons of a row share this place and call the same toggle, so the visible one
        // shows the current state and a press on it flips that state.
        const Placement face = Placement::At({1, 1}, {-124, r.y}, {168, 58});
        *r.on = Button(c, std::string(r.label) + " On", face, "ON", look.green, ui, r.toggle)->object();
        *r.off = Button(c, std::string(r.label) + " Off", face, "OFF", look.muted, ui, r.toggle)->object();
    }
    Button(c, "Btn_Done", Placement::At({0.5f, 0}, {0, 50}, {200, 60}), "Done", look.primary, ui, &UIManager::HideSettingsUI);
    // The panel starts closed. Hiding the root last, after its children are attached, closes the
    // card and all its buttons with it.
    root->SetLive(false);
}

}  // namespace

// Builds in the order the pieces need each other: services first, then the canvas and UIManager,
// then the screens whose buttons call them. The scope is declared first and so lasts until every
// screen is built. The order of the building calls also settles what lies in front, so moving one
// changes the picture.
void BuildShotScreens(engine::Runtime& rt) {
    engine::Runtime::BuildScope scope(rt);
    Builder b{rt};

    // The platform components the screens call.
    engine::SceneObject* services = rt.CreateObject("Screen Services");
    b.links = services->AddComponent<platform::StoreAndSocial>();
    auto* daily = services->AddComponent<platform::DailyRewardController>();
    auto* ads = services->AddComponent<platform::AdvertDisplayer>();
    auto* promotion = services->AddComponent<platform::PromotionAdvert>();
    // The displayer gets its adverts from the promotion component. The promotion's own screen is
    // built at the very end, but it is this same component, so the link already holds.
    ads->provider = promotion;
    auto* sharer = services->AddComponent<platform::ScreenshotSharer>();
    // Ties the capture to this runtime's PlayerDied event rather than to a call from the screens.
    sharer->captureOn = &shot::PlayerController::PlayerDied.Of(rt);
    auto* gameServiceScreens = services->AddComponent<platform::GameServicesScreens>();

    engine::Canvas* canvas = engine::ui::CreateCanvas(rt, "Canvas_ShotScreens", 10);
    // The size, in canvas units, that the PlaceWhenTall placements are measured against.
    canvas->tallReference = {720.0f, 1280.0f};
    b.canvas = canvas->object();
    AddFocusRing(rt, *canvas->object());
    b.ui = rt.CreateObject("UI Manager")->AddComponent<UIManager>();
    b.ui->storeAndSocial = b.links;
    b.ui->dailyReward = daily;
    b.ui->advertDisplayer = ads;
    b.ui->screenshotSharer = sharer;

    b.Header();
    b.Hud();
    b.Centre();
    b.Menu(daily, ads);
    // Made after the canvas, UIManager and links are set, since it takes them as they stand and
    // dereferences the canvas at once.
    const PanelContext context{rt, b.look, *b.canvas, b.ui, b.links};
    b.ui->shareUIController = BuildSharePanel(context);
    // The controller and the object to show or hide are the same panel, kept in two forms for
    // UIManager.
    b.ui->shareUI = b.ui->shareUIController->object();
    b.Settings();
    b.ui->rewardUI = BuildRewardPanel(context);
    BuildServicesPanel(context, gameServiceScreens);
    BuildPromotion(context, promotion);
}

}  // namespace scenes
