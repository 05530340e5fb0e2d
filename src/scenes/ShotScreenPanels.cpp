// The shot game's self-contained panels: the reward animation, the share panel, the game
// services' leaderboard and achievements, and the advert promotion of the race.
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/render/Animator.h"
#include "engine/render/Pictures.h"
#include "engine/ui/UiImage.h"
#include "platform/GameServicesScreens.h"
#include "platform/PromotionAdvert.h"
#include "platform/SharePanel.h"
#include "progress/AchievementCatalog.h"
#include "progress/RewardUIController.h"
#include "progress/UIManager.h"
#include "scenes/ShotScreensParts.h"

namespace scenes::shotscreens {

namespace {

using engine::TextAnchor;
using progress::UIManager;

// Does by hand for a TurnedImage what CreateImage does for a plain picture: the rect comes first
// and gets its placement, then the image is added. It takes no pointer, so a press on the sunburst
// or the gift is not caught by them.
TurnedImage* Turned(engine::SceneObject& parent, const std::string& name, const Placement& place,
                    std::shared_ptr<const engine::Image> picture, Color color) {
    engine::Runtime::BuildScope scope(parent.runtime());
    engine::SceneObject* o = parent.runtime().CreateObject(name, parent.transform());
    place.ApplyTo(*o->AddComponent<engine::LayoutRect>());
    auto* img = o->AddComponent<TurnedImage>();
    img->picture = std::move(picture);
    img->color = color;
    img->takesPointer = false;
    return img;
}

}  // namespace

// Pairs each name with a function that draws the picture, so getting the list draws nothing. The
// reward panel picks its entries by index, 0 the sunburst, 1 the gift, 2 the coin, so a change of
// order here would swap its pictures.
const std::vector<NamedPicture>& RewardPictures() {
    static const std::vector<NamedPicture> pictures = {
        {"sunburst", [] { return engine::pictures::Sunburst(384, 16); }},
        {"gift256", [] { return engine::pictures::GiftBox(256); }},
        {"coin192", [] { return engine::pictures::Coin(192); }},
    };
    return pictures;
}

// Builds from back to front, giving each part to the RewardUIController on the root as it is made.
// That component runs the animation through these references, so a part left out here would be
// missing there. The panel is returned hidden.
engine::SceneObject* BuildRewardPanel(const PanelContext& c) {
    const Look& look = c.look;
    engine::SceneObject* root = Dimmer(c.canvas, "Reward", look);
    root->GetComponent<engine::LayoutRect>()->fitReference = {1280.0f, 720.0f};  // laid out for landscape
    // Replaces just the opacity that Dimmer gave the background; its colour stays.
    root->GetComponent<engine::UiImage>()->color.a = 0.9f;  // the celebration wants the stage to itself
    auto* anim = root->AddComponent<progress::RewardUIController>();

    // Behind everything on the panel: the sunburst, turning slowly.
    TurnedImage* rays = Turned(*root, "Sunburst", Placement::At({0.5f, 0.5f}, {0, 10}, {640, 640}),
                               Picture(c.rt, RewardPictures()[0]), palette::screens::kRewardRays);
    rays->object()->AddComponent<engine::Animator>()->AddState("Turn", engine::AnimationClip::Spin({0, 0, 1}, 18.0f));
    anim->sunburst = rays->object();

    TurnedImage* gift = Turned(*root, "Gift Box", Placement::At({0.5f, 0.5f}, {0, 10}, {220, 220}),
                               Picture(c.rt, RewardPictures()[1]), Color::White());
    anim->animatedGiftBox = gift->object();

    // Coin and amount share one parent, so they appear and pop as one. In its width of 380 the
    // coin takes 10 to 130 and the number 145 to 375.
    engine::SceneObject* reward = engine::ui::CreateRect(*root, "Reward Amount", Placement::At({0.5f, 0.5f}, {0, 10}, {380, 140}))->object();
    engine::ui::CreateImage(*reward, "Coin", Placement::At({0, 0.5f}, {70, 0}, {120, 120}), Color::White(),
                            Picture(c.rt, RewardPictures()[2]))
        ->takesPointer = false;
    // The "0" only holds the place until the controller is given an amount.
    anim->rewardText = Label(*reward, "Amount", Placement::At({1, 0.5f}, {-120, 0}, {230, 130}), "0", 96.0f,
                             TextAnchor::MiddleLeft, look.gold, true);
    auto* pop = reward->AddComponent<engine::Animator>();
    // An empty clip to rest in. The pop names it as the state to go on to, so the animator comes
    // back here and the trigger can start the pop again.
    pop->AddState("Idle", std::make_shared<engine::AnimationClip>());
    pop->AddState("Reward", engine::AnimationClip::Pop(1.3f, 0.45f), "Idle");
    // The trigger and the state it leads to share the name "Reward" but are separate things; code
    // that sets off the pop uses the trigger.
    pop->AddTrigger("Reward", "Reward");
    anim->reward = reward;

    engine::SceneObject* congrats = engine::ui::CreateRect(*root, "Congratulations", Placement::At({0.5f, 0.5f}, {0, 214}, {760, 120}))->object();
    Label(*congrats, "Title", Placement::At({0.5f, 1}, {0, -36}, {760, 72}), "Congratulations!", 64.0f,
          TextAnchor::MiddleCenter, Color::White(), true)
        ->wrap = false;
    Label(*congrats, "Line", Placement::At({0.5f, 0}, {0, 18}, {760, 34}), "The coins are in your wallet.", 26.0f,
          TextAnchor::MiddleCenter, look.caption);
    anim->congratsText = congrats;

    engine::Button* collect = MakeButton(*root, "Btn_Collect", Placement::At({0.5f, 0.5f}, {0, -214}, {260, 68}), "Collect",
                                         look.primary, look, 30.0f);
    // Collecting closes the panel through the UIManager and not by switching the root off here, so
    // the manager stays in charge of what is on screen.
    OnClick(collect, c.screens, &UIManager::HideRewardUI, c.links);
    anim->closeButton = collect->object();

    // These are switched off one by one as well as with the root, otherwise they would all come up
    // together as soon as the root is shown. The gift box and the Collect button are not among
    // them and appear with the root.
    for (engine::SceneObject* o : {rays->object(), reward, congrats}) o->SetLive(false);
    root->SetLive(false);
    return root;
}

// Builds the card once with two layouts: each part gets its placement for a wide window and, by
// PlaceWhenTall, a second one for a tall window. A part that is moved in one has to be checked in
// the other. The panel is returned without being hidden here, unlike the reward and the services
// panel.
platform::SharePanel* BuildSharePanel(const PanelContext& c) {
    const Look& look = c.look;
    // In a wide window the card hangs on the right edge, from 380 to 20 units away from it, and 30
    // below the middle.
    engine::UiImage* card = Panel(c.canvas, "Share", Placement::At({1, 0.5f}, {-200, -30}, {360, 416}), look.ink, 24.0f);
    card->takesPointer = true;  // presses on the panel stay on it
    // A tall window has no room beside the game-over centre: the panel lies low and wide under
    // it, the picture on the left.
    engine::ui::PlaceWhenTall(*card, Placement::At({0.5f, 0}, {0, 280}, {680, 210}));
    engine::SceneObject& root = *card->object();
    auto* share = root.AddComponent<platform::SharePanel>();

    // In the wide layout the parts are stacked in the card's height of 416, counted from the top:
    // title 12 to 48, frame 56 to 240, status 248 to 332, buttons 344 to 400.
    engine::Text* title = Label(root, "Title", Placement::At({0.5f, 1}, {0, -30}, {330, 36}), "Share your shot", 28.0f,
                                TextAnchor::MiddleCenter, Color::White(), true);
    engine::ui::PlaceWhenTall(*title, Placement::At({1, 1}, {-170, -30}, {320, 36}));
    engine::UiImage* frame = Panel(root, "Frame", Placement::At({0.5f, 1}, {0, -148}, {328, 184}), look.inset, 10.0f);
    // In the tall layout the frame takes 14 to 342 of the card's width of 680; title and status
    // begin at 350, to the right of it.
    engine::ui::PlaceWhenTall(*frame, Placement::At({0, 0.5f}, {178, 0}, {328, 184}));
    engine::UiImage* picture = engine::ui::CreateImage(*frame->object(), "Picture", Placement::Fill(4, 4, 4, 4), Color::White());
    // The picture only shows something; a press on it is left to the card behind.
    picture->takesPointer = false;
    share->picture = picture;
    // Fills the same frame as the picture and is made after it; the share panel holds both, to
    // show this one when the game has no picture.
    engine::SceneObject* none = engine::ui::CreateRect(*frame->object(), "No Picture", Placement::Fill())->object();
    Label(*none, "Name", Placement::At({0.5f, 0.5f}, {0, 14}, {300, 50}), "HOLE" + palette::Tinted(palette::kGold, "SHOT"), 40.0f,
          TextAnchor::MiddleCenter, Color::White(), true);
    Label(*none, "Line", Placement::At({0.5f, 0.5f}, {0, -26}, {300, 28}), "no picture of this game", 19.0f,
          TextAnchor::MiddleCenter, look.caption);
    share->noPicture = none;
    // Starts with the share panel's own prompt, so the wording is kept in that class and not
    // repeated here.
    share->statusText = Label(root, "Status", Placement::At({0.5f, 0}, {0, 126}, {336, 84}), share->prompt, 16.0f,
                              TextAnchor::MiddleCenter, look.caption);
    engine::ui::PlaceWhenTall(*share->statusText.get(), Placement::At({1, 0.5f}, {-170, 6}, {320, 60}));

    // Wide, the two buttons sit side by side with a gap of 10: this one from -156 to 48 around the
    // card's middle, Close from 58 to 164.
    engine::Button* go = MakeButton(root, "Btn_Share", Placement::At({0.5f, 0}, {-54, 44}, {204, 56}), "Share", look.primary, look);
    engine::ui::PlaceWhenTall(*go, Placement::At({1, 0}, {-222, 40}, {180, 56}));
    // Sharing is the panel's own work, while Close below goes to the UIManager, as Collect does on
    // the reward panel.
    OnClick(go, share, &platform::SharePanel::Share, c.links);
    engine::Button* close = MakeButton(root, "Btn_CloseShare", Placement::At({0.5f, 0}, {111, 44}, {106, 56}), "Close",
                                       look.muted, look, 22.0f);
    engine::ui::PlaceWhenTall(*close, Placement::At({1, 0}, {-72, 40}, {106, 56}));
    OnClick(close, c.screens, &UIManager::HideShareUI, c.links);
    return share;
}

// Fills in a GameServicesScreens that the caller owns and that must not be null. One card serves
// both views: the title, summary and list box are shared, with a single text for the leaderboard
// and columns for the achievements. Columns and achievements are appended, so this is to be run
// once for each screens object.
void BuildServicesPanel(const PanelContext& c, platform::GameServicesScreens* screens) {
    const Look& look = c.look;
    engine::SceneObject* root = Dimmer(c.canvas, "Game Services", look);
    root->GetComponent<engine::LayoutRect>()->fitReference = {1280.0f, 720.0f};  // laid out for landscape
    engine::UiImage* card = Panel(*root, "Card", Placement::At({0.5f, 0.5f}, {0, 0}, {1000, 640}), look.ink, 24.0f);
    engine::SceneObject& k = *card->object();
    screens->titleText = Label(k, "Title", Placement::At({0.5f, 1}, {0, -42}, {600, 50}), "Leaderboard", 40.0f,
                               TextAnchor::MiddleCenter, Color::White(), true);
    screens->summaryText = Label(k, "Summary", Placement::At({1, 1}, {-150, -44}, {240, 30}), "", 22.0f,
                                 TextAnchor::MiddleRight, look.gold, true);
    // The insets keep the list off its neighbours: 78 at the top, where the title ends at 67, and
    // 100 at the bottom, where the close button reaches up to 82.
    engine::UiImage* list = Panel(k, "List", Placement::Fill(30, 100, 30, 78), look.inset, 14.0f);
    engine::Text* body = Label(*list->object(), "Entries", Placement::Fill(28, 14, 28, 14), "", 30.0f, TextAnchor::UpperCenter,
                               Color::White());
    body->lineSpacing = 1.15f;
    screens->bodyText = body;
    // The achievements fill three columns instead.
    for (int i = 0; i < 3; ++i) {
        const float left = 24.0f + 313.0f * i;
        engine::Text* column = Label(*list->object(), "Column " + std::to_string(i + 1), Placement::Fill(left, 12, 916 - left - 300, 12),
                                     "", 19.0f, TextAnchor::UpperLeft, Color::White());
        column->lineSpacing = 1.08f;
        // The card starts in its leaderboard form, with the single text live and the columns off.
        column->object()->SetLive(false);
        screens->columns.push_back(column);
    }
    // Turns each counter of the catalog into a group under its title, with one step for each
    // threshold: a counter with three thresholds gives three steps, in the same order. Names and
    // hints are made here, so the screens need not ask the catalog again.
    for (const progress::ProgressCounter& counter : progress::AchievementCatalog::Of(c.rt).counters) {
        platform::GameServicesScreens::AchievementGroup group{counter.title, {}};
        for (int t : counter.thresholds) group.steps.push_back({counter.AchievementName(t), counter.HowToEarn(t)});
        // The group is moved because it is not used after this; the loop makes a new one for the
        // next counter.
        screens->allAchievements.push_back(std::move(group));
    }
    engine::Button* close = MakeButton(k, "Btn_CloseServices", Placement::At({0.5f, 0}, {0, 52}, {200, 60}), "Close",
                                       look.primary, look);
    // This panel is closed by the screens object itself and not by the UIManager.
    OnClick(close, screens, &platform::GameServicesScreens::Close, c.links);
    screens->panel = root;
    root->SetLive(false);
}

// Builds the advert on its own canvas, apart from the panels on the context's canvas, and hands
// the promotion the parts it has to change while it runs: overlay, countdown, close button and its
// label. The rest is fixed decoration. The promotion must not be null.
void BuildPromotion(const PanelContext& c, platform::PromotionAdvert* promotion) {
    const Look& look = c.look;
    engine::Canvas* canvas = engine::ui::CreateCanvas(c.rt, "Canvas_Promotion", 100);
    engine::SceneObject* root =
        engine::ui::CreateImage(*canvas->object(), "Promotion", Placement::Fill(), palette::kNight)->object();
    promotion->overlay = root;

    Label(*root, "Tag", Placement::At({0, 1}, {90, -40}, {140, 30}), "ADVERT", 18.0f, TextAnchor::MiddleCenter, look.caption, true);
    promotion->countdownText = Label(*root, "Countdown", Placement::At({1, 1}, {-330, -44}, {300, 40}), "", 26.0f,
                                     TextAnchor::MiddleRight, Color::White(), true);
    engine::Button* close = MakeButton(*root, "Btn_CloseAdvert", Placement::At({1, 1}, {-96, -44}, {136, 52}), "Skip",
                                       look.muted, look, 24.0f);
    OnClick(close, promotion, &platform::PromotionAdvert::Close, c.links);
    promotion->closeButton = close;
    // The label is handed over apart from the button, so its wording can change without a search
    // through the button's children.
    promotion->closeLabel = ButtonLabel(close);

    Label(*root, "Headline", Placement::At({0.5f, 1}, {0, -150}, {1100, 100}), "HOLESHOT " + palette::Tinted(palette::kAccent, "RACING"),
          84.0f, TextAnchor::MiddleCenter, Color::White(), true)
        ->wrap = false;
    Label(*root, "Tagline", Placement::At({0.5f, 1}, {0, -224}, {1100, 40}),
          "Race three rivals on hand-built tracks, or a friend on a split screen.", 28.0f, TextAnchor::MiddleCenter,
          look.caption);

    // A road with a car on it, drawn from rounded boxes and wheels.
    engine::SceneObject* road = engine::ui::CreateImage(*root, "Road", Placement::At({0.5f, 0}, {0, 230}, {1280, 120}),
                                                        palette::screens::kRoad)->object();
    // Eight marks of 84 at steps of 160 fill the road's 1280: their centres run from 80 to 1200,
    // with gaps of 76 between them and 38 free at either end.
    for (int i = 0; i < 8; ++i)
        Panel(*road, "Lane", Placement::At({0, 0.5f}, {80.0f + 160.0f * i, 0}, {84, 10}), palette::screens::kLane, 5.0f);
    // The car's rect reaches from 255 to 405 above the screen's bottom and the road from 170 to
    // 290, so the wheels stand on the road. The parts are placed from the middle of the rect's
    // lower edge and move with it.
    engine::SceneObject* car = engine::ui::CreateRect(*root, "Car", Placement::At({0.5f, 0}, {0, 330}, {420, 150}))->object();
    // The order matters, as later parts cover earlier ones: the window lies on the cabin, and the
    // body, 12 to 92 high, hides the cabin's lower edge at 65.
    Panel(*car, "Cabin", Placement::At({0.5f, 0}, {-10, 104}, {220, 78}), palette::car::kCabin, 30.0f);
    Panel(*car, "Window", Placement::At({0.5f, 0}, {-10, 108}, {180, 52}), palette::screens::kCarWindow, 18.0f);
    Panel(*car, "Body", Placement::At({0.5f, 0}, {0, 52}, {420, 80}), palette::car::kBody, 32.0f);
    Panel(*car, "Stripe", Placement::At({0.5f, 0}, {0, 58}, {420, 14}), Color::White(), 6.0f);
    // The wheels come last to lie over the body, 130 to either side of its middle; both ask for
    // their picture under the one name "wheel".
    for (float x : {-130.0f, 130.0f}) {
        engine::ui::CreateImage(*car, "Wheel", Placement::At({0.5f, 0}, {x, 26}, {92, 92}), Color::White(),
                                Picture(c.rt, "wheel", [] {
                                    return engine::pictures::Circle(128, palette::screens::kCarTyre, 22.0f, palette::screens::kCarRim);
                                }))
            ->takesPointer = false;
    }
    Label(*root, "Call", Placement::At({0.5f, 0}, {0, 110}, {1100, 40}), "Press Race on the start screen to play it.",
          26.0f, TextAnchor::MiddleCenter, look.gold, true);
    // Switching off the root hides the whole advert, while the canvas itself stays on.
    root->SetLive(false);
}

}  // namespace scenes::shotscreens
