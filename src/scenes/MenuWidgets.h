#pragma once
// Widgets the scenes' menus share: bold-labelled buttons, cards, page titles, the label of a
// button, and the small wiring helpers that go with them.
#include <functional>
#include <string>
#include <utility>

#include "engine/core/Component.h"
#include "engine/ui/UiBuild.h"
#include "scenes/Palette.h"

namespace platform {
class PromotionAdvert;
}

namespace scenes {

// The text of a button's or toggle's label (its child "txt"); null when it has none.
engine::Text* LabelOf(engine::Component* widget);
// A rounded button of `fill` with a bold label of `fontSize`.
engine::Button* BoldButton(engine::SceneObject& parent, const std::string& name, const engine::ui::Placement& place,
                           const std::string& label, engine::Color fill, float fontSize = 28.0f, float radius = 18.0f);
// A panel theme of `color` with rounded corners of `radius` (canvas units).
engine::ui::Theme PanelTheme(engine::Color color = palette::kPanel, float radius = 24.0f);
// A card of the menus' panel colour; returns its object.
engine::SceneObject* Card(engine::SceneObject& page, const std::string& name, const engine::ui::Placement& place);
// A page's bold title at the top, with a muted subtitle under it when there is one.
engine::Text* PageTitle(engine::SceneObject& page, const std::string& text, const std::string& subtitle);
// Up/down only: left and right belong to the page (stepping cars), not to the selection.
void Vertical(engine::Widget* s, engine::Widget* up, engine::Widget* down);

// The advert's overlay: the shot game's promotion above every page, hidden until shown.
void BuildPromotion(engine::Runtime& rt, platform::PromotionAdvert& promotion);

// Calls `action` when `b` is clicked, for as long as `owner` lives; returns `b`.
template <class F>
engine::Button* Bind(engine::Button* b, engine::Component& owner, F action) {
    b->onClick.Add(&owner, std::function<void()>(std::move(action)));
    return b;
}

}  // namespace scenes
