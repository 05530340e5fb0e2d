#include "scenes/MenuWidgets.h"

#include "engine/core/SceneObject.h"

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
    ui::Theme theme;
    theme.button = fill;
    theme.cornerRadius = radius;
    engine::Button* b = ui::CreateButton(parent, name, place, label, theme);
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
    if (!subtitle.empty())
        ui::CreateText(page, "Subtitle", Placement::At({0.5f, 1}, {0, -104}, {1000, 32}), subtitle, 22.0f,
                       TextAnchor::MiddleCenter, palette::kMuted);
    return t;
}

void Vertical(engine::Widget* s, engine::Widget* up, engine::Widget* down) {
    s->navigation.mode = engine::NavigationMode::Explicit;
    s->navigation.up = up;
    s->navigation.down = down;
}

}  // namespace scenes
