#pragma once
// What the race scene's builders share: labels, pages and buttons in the race's style, and the
// end pages (the arcade results, the time trial's name entry).
#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/UiBuild.h"
#include "platform/racingkit/SceneLoader.h"

namespace race {
class Game_Manager;
class LapCounter;
}  // namespace race

namespace scenes::raceparts {

namespace ui = engine::ui;
using ui::Placement;

inline engine::Text* Label(engine::SceneObject& parent, const std::string& name, const Placement& place, const std::string& text,
                    float size, engine::TextAnchor align = engine::TextAnchor::MiddleCenter,
                    engine::Color color = engine::Color::White()) {
    engine::Text* t = ui::CreateText(parent, name, place, text, size, align, color);
    t->bold = size >= 40.0f;
    return t;
}

inline engine::SceneObject* Page(engine::SceneObject& canvas, const std::string& name) {
    return ui::CreateRect(canvas, name, Placement::Fill())->object();
}

template <class F>
engine::Button* ActionButton(engine::SceneObject& parent, const std::string& name, const Placement& place,
                             const std::string& label, engine::Component& owner, F action) {
    engine::Button* b = ui::CreateButton(parent, name, place, label);
    b->onClick.Add(&owner, std::function<void()>(std::move(action)));
    return b;
}

// "Race again" on an end page: the same track scene, built anew.
inline engine::Button* RaceAgainButton(engine::SceneObject& page, const std::string& name, const Placement& place,
                                platform::SceneLoader& loader) {
    engine::Ref<platform::SceneLoader> load(&loader);
    return ActionButton(page, name, place, "Race again", loader, [load] { if (load) load->ReloadScene(); });
}

// Page 6: the arcade result board, with a rematch and the way back to the menu.
void BuildResultsPage(engine::SceneObject& page, race::LapCounter* lap, platform::SceneLoader& loader, race::Game_Manager& gm);
// Page 9: the time trial's name entry on the letter wheel.
void BuildNameEntryPage(engine::SceneObject& page, platform::SceneLoader& loader, race::Game_Manager& gm);

}  // namespace scenes::raceparts
