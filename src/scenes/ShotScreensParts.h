#pragma once
// Shared by the builders of the shot game's screens: the look (colours and sizes, in one
// place), widget helpers, and two small scene-side components.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/ui/UiBuild.h"
#include "platform/StoreAndSocial.h"
#include "scenes/Palette.h"

namespace platform {
class GameServicesScreens;
class PromotionAdvert;
class SharePanel;
}  // namespace platform

namespace progress {
class UIManager;
}

namespace scenes::shotscreens {

using engine::Color;
using engine::vec2;
using engine::ui::Placement;

// The screens' look: a dark ink for panels over the bright game, one warm colour for the main
// action, gold for coins and bests (the colours from the scenes' palette).
struct Look {
    Color ink = palette::screens::kInk;              // panels
    Color card = palette::screens::kCard;            // cards over the game
    Color inset = palette::screens::kInset;          // picture frames
    Color primary = palette::kAccent;                // play, restart, collect, share
    Color secondary = palette::screens::kSecondary;  // menu buttons
    Color blue = palette::screens::kBlue;            // leaving for another scene
    Color gold = palette::kGold;                     // coins, bests, gifts
    Color green = palette::screens::kGreen;          // switched on, free coins
    Color muted = palette::screens::kMuted;          // switched off, waiting, close
    Color dim = palette::screens::kDim;              // behind modal panels
    Color caption = palette::screens::kCaption;      // small captions
    Color darkLabel = palette::screens::kDarkLabel;  // labels on gold
    float radius = 18.0f;                     // corner radius, canvas units
    float buttonFont = 26.0f;                 // button labels
    float captionFont = 18.0f;                // captions on cards
};

// The screens' pictures, drawn once per run and kept across scene loads (a restart would
// otherwise draw them again). `make` draws the picture named `key` the first time.
std::shared_ptr<const engine::Image> Picture(engine::Runtime& rt, const std::string& key,
                                             const std::function<std::shared_ptr<const engine::Image>()>& make);
// A picture by its key and how it is drawn, for Picture and PaintAhead alike.
struct NamedPicture {
    std::string key;
    std::function<std::shared_ptr<const engine::Image>()> make;
};
std::shared_ptr<const engine::Image> Picture(engine::Runtime& rt, const NamedPicture& picture);
// Draws the pictures not kept yet side by side, each on a thread of its own, and keeps them, so
// that Picture finds them made; returns once all are. Drawing is pure, so they are the same
// pictures as drawn one after another.
void PaintAhead(engine::Runtime& rt, const std::vector<NamedPicture>& pictures);
// The reward panel's pictures: its sunburst, gift box and coin.
const std::vector<NamedPicture>& RewardPictures();

// A rounded rectangle of `color` that lets the pointer through.
engine::UiImage* Panel(engine::SceneObject& parent, const std::string& name, const Placement& place, Color color,
                       float radius);
// A text; bold for headings.
engine::Text* Label(engine::SceneObject& parent, const std::string& name, const Placement& place,
                    const std::string& text, float size, engine::TextAnchor anchor, Color color, bool bold = false);
// A rounded button with a bold label.
engine::Button* MakeButton(engine::SceneObject& parent, const std::string& name, const Placement& place,
                           const std::string& label, Color fill, const Look& look, float fontSize = 0.0f,
                           Color labelColor = Color::White());
// A full-screen dimmer that takes the pointer, so nothing behind a modal panel is pressed.
engine::SceneObject* Dimmer(engine::SceneObject& parent, const std::string& name, const Look& look);
// The label text of a button made by MakeButton.
engine::Text* ButtonLabel(engine::Button* button);

// Calls `op` on `target` when `button` is clicked, with the click sound; a destroyed target
// is skipped.
template <class T>
void OnClick(engine::Button* button, T* target, void (T::*op)(), platform::StoreAndSocial* links);
void ClickSound(const engine::Ref<platform::StoreAndSocial>& links);

template <class T>
void OnClick(engine::Button* button, T* target, void (T::*op)(), platform::StoreAndSocial* links) {
    engine::Ref<T> t(target);
    engine::Ref<platform::StoreAndSocial> l(links);
    button->onClick.Add(button, [t, l, op] {
        ClickSound(l);
        if (T* x = t.get()) (x->*op)();
    });
}

// A picture drawn turned by its object's z angle (the user interface lays rectangles out
// unturned; the gift box shakes and the sunburst spins).
class TurnedImage : public engine::UiVisual {
public:
    std::shared_ptr<const engine::Image> picture;

protected:
    void Populate(engine::DrawList2D& list, const engine::UiDrawContext& context) override;
};

// Shows the coin balance in a text, rewritten when it changes.
class CoinDisplay : public engine::Component {
public:
    engine::Ref<engine::Text> text;

protected:
    void OnFrame() override;

private:
    int shown_ = -1;
};

// The panels built by ShotScreenPanels.cpp, wired to the screens and their components.
struct PanelContext {
    engine::Runtime& rt;
    const Look& look;
    engine::SceneObject& canvas;        // the screens' canvas
    progress::UIManager* screens;
    platform::StoreAndSocial* links;
};
// The reward panel with its RewardUIController, hidden; returns its root.
engine::SceneObject* BuildRewardPanel(const PanelContext& c);
// The share panel, hidden by the screens' first layout; returns its component.
platform::SharePanel* BuildSharePanel(const PanelContext& c);
// The leaderboard and achievements panel of `screens`, hidden.
void BuildServicesPanel(const PanelContext& c, platform::GameServicesScreens* screens);
// The advert promotion on a canvas of its own, in front of everything, hidden.
void BuildPromotion(const PanelContext& c, platform::PromotionAdvert* promotion);

}  // namespace scenes::shotscreens
