// The start-up scene (build number 0): the game's title page for a moment, then the race menu.
#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiBuild.h"
#include "menus/InitPage.h"
#include "scenes/Scenes.h"

namespace scenes {

namespace {

namespace ui = engine::ui;
using engine::Color;
using ui::RectSpec;

// Fills the bar under the title as the page's wait runs out.
class WaitBar final : public engine::Component {
public:
    engine::Ref<menus::InitPage> page;
    engine::Ref<engine::RectTransform> fill;
    float width = 360.0f;  // canvas units at full

protected:
    void OnFrame() override {
        auto* p = page.get();
        auto* f = fill.get();
        if (!p || !f) return;
        elapsed_ += time().deltaTime;
        const float t = p->WaitDuration > 0.0f ? std::clamp(elapsed_ / p->WaitDuration, 0.0f, 1.0f) : 1.0f;
        f->sizeDelta.x = width * t;
        f->anchoredPosition.x = -width * 0.5f * (1.0f - t);
    }

private:
    float elapsed_ = 0.0f;
};

void BuildStartup(engine::Runtime& rt) {
    engine::Runtime::BuildScope scope(rt);
    auto* cam = rt.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<engine::Camera>()->backgroundColor = Color::Hex(0x0D1120FF);

    auto* page = rt.CreateObject("InitPage")->AddComponent<menus::InitPage>();

    engine::Canvas* canvas = ui::CreateCanvas(rt, "Canvas_Startup");
    engine::SceneObject& root = *canvas->object();
    ui::CreateImage(root, "Glow", RectSpec::At({0.5f, 0.5f}, {0, 30}, {900, 260}), Color(1.0f, 0.48f, 0.24f, 0.10f),
                    engine::RoundedBoxPicture(60.0f), 61.0f);
    engine::Text* title = ui::CreateText(root, "Title", RectSpec::At({0.5f, 0.5f}, {0, 60}, {1100, 120}),
                                         "HOLESHOT", 120.0f);
    title->bold = true;
    ui::CreateText(root, "Subtitle", RectSpec::At({0.5f, 0.5f}, {0, -20}, {1100, 44}),
                   "<color=#FF7A3DFF>RACING</color>  and  <color=#FFD23FFF>SHOT</color>", 34.0f);
    auto* track = ui::CreateImage(root, "Bar", RectSpec::At({0.5f, 0.5f}, {0, -150}, {360, 8}), Color(1, 1, 1, 0.15f),
                                  engine::RoundedBoxPicture(3.0f), 4.0f);
    auto* fill = ui::CreateImage(*track->object(), "Fill", RectSpec::At({0.5f, 0.5f}, {-180, 0}, {0, 8}),
                                 Color::Hex(0xFF7A3DFF), engine::RoundedBoxPicture(3.0f), 4.0f);
    auto* bar = rt.CreateObject("WaitBar")->AddComponent<WaitBar>();
    bar->page = page;
    bar->fill = fill->object()->GetComponent<engine::RectTransform>();
}

}  // namespace

void RegisterStartup(engine::Runtime& runtime) { runtime.scenes().Register("Startup", BuildStartup); }

}  // namespace scenes
