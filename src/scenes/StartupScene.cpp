// The start-up scene (build number 0): the game's title page for a moment, then the race menu.

#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiBuild.h"
#include "menus/InitPage.h"
#include "scenes/Palette.h"
#include "scenes/ProgressBar.h"
#include "scenes/Scenes.h"

namespace scenes {

namespace {

namespace ui = engine::ui;
using ui::Placement;

// Fills the bar under the title as the page's wait runs out.
class WaitBar final : public engine::Component {
public:
    // Both references are filled in by BuildStartup after the component is added, and OnFrame does
    // nothing until both are set.
    engine::Ref<menus::InitPage> page;
    engine::Ref<ProgressBar> bar;

protected:
    // Keeps its own count of the time instead of asking the page how far it is, and only reads the
    // page's WaitDuration. The early return comes before the addition, so frames without a page or
    // a bar do not count towards the wait.
    void OnFrame() override {
        auto* p = page.get();
        auto* b = bar.get();
        if (!p || !b) return;
        elapsed_ += time().frameSeconds;
        // With a wait of 2 seconds, 0.5 seconds elapsed shows 0.25. A wait of zero or less shows a
        // full bar and avoids dividing by zero.
        b->Show(p->WaitDuration > 0.0f ? elapsed_ / p->WaitDuration : 1.0f);
    }

private:
    float elapsed_ = 0.0f;
};

void BuildStartup(engine::Runtime& rt) {
    engine::Runtime::BuildScope scope(rt);
    auto* cam = rt.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<engine::Camera>()->backgroundColor = palette::kNight;

    // Created before the bar, which needs the pointer below to read the length of the wait.
    auto* page = rt.CreateObject("InitPage")->AddComponent<menus::InitPage>();

    engine::Canvas* canvas = ui::CreateCanvas(rt, "Canvas_Startup");
    canvas->tallReference = {720.0f, 1280.0f};  // a portrait window shows the title as large as a landscape one
    engine::SceneObject& root = *canvas->object();
    auto* glow = ui::CreateImage(root, "Glow", Placement::At({0.5f, 0.5f}, {0, 30}, {900, 260}), palette::startup::kGlow,
                                 engine::RoundedBoxPicture(60.0f), 61.0f);
    // The landscape width of 900 would overrun the 720 units of the portrait reference, so the
    // tall placement narrows it to 660; the texts below drop from 1100 to 600 for the same reason.
    ui::PlaceWhenTall(*glow, Placement::At({0.5f, 0.5f}, {0, 30}, {660, 260}));
    engine::Text* title = ui::CreateText(root, "Title", Placement::At({0.5f, 0.5f}, {0, 60}, {1100, 120}),
                                         "HOLESHOT", 120.0f);
    title->bold = true;
    ui::PlaceWhenTall(*title, Placement::At({0.5f, 0.5f}, {0, 60}, {600, 120}));
    auto* subtitle = ui::CreateText(root, "Subtitle", Placement::At({0.5f, 0.5f}, {0, -20}, {1100, 44}),
                   palette::Tinted(palette::kAccent, "RACING") + "  and  " + palette::Tinted(palette::kGold, "SHOT"), 34.0f);
    ui::PlaceWhenTall(*subtitle, Placement::At({0.5f, 0.5f}, {0, -20}, {600, 44}));
    auto* wait = rt.CreateObject("WaitBar")->AddComponent<WaitBar>();
    wait->page = page;
    wait->bar = CreateProgressBar(root, "Bar", Placement::At({0.5f, 0.5f}, {0, -150}, {360, 8}), palette::kAccent);
}

}  // namespace

// Only ties the builder to the scene's name; the objects are made when BuildStartup is run.
void RegisterStartup(engine::Runtime& runtime) { runtime.scenes().Register("Startup", BuildStartup); }

}  // namespace scenes
