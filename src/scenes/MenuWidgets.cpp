/*
 * Builds common menu parts on top of the engine's UI builders, changing the finished widget where
 * a theme is not used for it. The helpers lean on each other: BoldButton styles its text through
 * LabelOf, Card takes its look from PanelTheme, and BuildPromotion uses BoldButton for its close
 * button. Most hand back what they made, so the caller can wire it further.
 */
#include "scenes/MenuWidgets.h"

#include "engine/core/SceneObject.h"
#include "platform/PromotionAdvert.h"

namespace scenes {

namespace ui = engine::ui;
using engine::TextAnchor;
using ui::Placement;

engine::Text* LabelOf(engine::Component* widget) {
    auto* t = widget->object()->transform()->Find("txt");
    return t ? t->object()->GetComponent<engine::Text>() : nullptr;
}

engine::Button* BoldButton(engine::SceneObject& parent, const std::string& name, const Placement& place,
                           const std::string& label, engine::Color fill, float fontSize, float radius) {
    // Starts from the default theme, so whatever is not set here stays as in other buttons.
    ui::Theme theme;
    theme.button = fill;
    theme.cornerRadius = radius;
    engine::Button* b = ui::CreateButton(parent, name, place, label, theme);
    // Size and weight are set on the label after creation; a button without a label is still
    // returned, just unstyled.
    if (engine::Text* t = LabelOf(b)) {
        t->fontSize = fontSize;
        t->bold = true;
    }
    return b;
}

ui::Theme PanelTheme(engine::Color color, float radius) {
    ui::Theme t;
    t.panel = color;
    t.cornerRadius = radius;
    return t;
}

engine::SceneObject* Card(engine::SceneObject& page, const std::string& name, const Placement& place) {
    return ui::CreatePanel(page, name, place, PanelTheme())->object();
}

engine::Text* PageTitle(engine::SceneObject& page, const std::string& text, const std::string& subtitle) {
    engine::Text* t = ui::CreateText(page, "Title", Placement::At({0.5f, 1}, {0, -58}, {1000, 60}), text, 46.0f);
    t->bold = true;
    // A portrait canvas is 720 wide, unless the page keeps its landscape layout there.
    const auto* pageRect = page.GetComponent<engine::LayoutRect>();
    // A page without a layout rectangle counts as reflowing. Only a positive fitReference.x keeps
    // the wide placement, and the subtitle must follow the same choice as the title.
    const bool reflows = !pageRect || pageRect->fitReference.x <= 0.0f;
    if (reflows) ui::PlaceWhenTall(*t, Placement::At({0.5f, 1}, {0, -58}, {680, 60}));
    if (!subtitle.empty()) {
        engine::Text* s = ui::CreateText(page, "Subtitle", Placement::At({0.5f, 1}, {0, -104}, {1000, 32}), subtitle,
                                         22.0f, TextAnchor::MiddleCenter, palette::kMuted);
        if (reflows) ui::PlaceWhenTall(*s, Placement::At({0.5f, 1}, {0, -118}, {680, 60}));  // room for two lines
    }
    return t;
}

void Vertical(engine::Widget* s, engine::Widget* up, engine::Widget* down) {
    // Left and right are not assigned here, so they keep what they held.
    s->navigation.mode = engine::NavigationMode::Explicit;
    s->navigation.up = up;
    s->navigation.down = down;
}

void BuildPromotion(engine::Runtime& rt, platform::PromotionAdvert& promotion) {
    engine::Canvas* top = ui::CreateCanvas(rt, "Canvas_Promotion", 100);
    auto* overlay =
        ui::CreateImage(*top->object(), "Promotion", Placement::Fill(), palette::menu::kPromotion)->object();
    engine::Text* headline = ui::CreateText(*overlay, "Headline", Placement::At({0.5f, 0.5f}, {0, 60}, {1100, 110}),
                                            "HOLESHOT " + palette::Tinted(palette::kGold, "SHOT"), 84.0f);
    headline->bold = true;
    ui::CreateText(*overlay, "Tagline", Placement::At({0.5f, 0.5f}, {0, -20}, {1100, 40}),
                   "Aim, drag, release: the endless holes are waiting.", 28.0f, TextAnchor::MiddleCenter,
                   palette::kMuted);
    promotion.countdownText = ui::CreateText(*overlay, "Countdown", Placement::At({1, 1}, {-330, -44}, {300, 40}), "",
                                             26.0f, TextAnchor::MiddleRight);
    auto* close = BoldButton(*overlay, "Btn_CloseAdvert", Placement::At({1, 1}, {-96, -44}, {136, 52}), "Skip",
                             palette::kQuiet, 22.0f);
    // Registered with the promotion as owner, the same object the captured pointer refers to.
    close->onClick.Add(&promotion, [p = &promotion] { p->Close(); });
    promotion.closeButton = close;
    promotion.closeLabel = LabelOf(close);
    promotion.overlay = overlay;
    // Hidden once everything is built; the promotion holds the overlay pointer it needs to show
    // it.
    overlay->SetLive(false);
}

}  // namespace scenes
