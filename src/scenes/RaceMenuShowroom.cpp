// The race menu's showroom: four cars turning on podiums under an evening sky, shown on the car
// page only.
#include <string>

#include "engine/core/Runtime.h"
#include "engine/render/Light.h"
#include "engine/render/MeshDrawer.h"
#include "scenes/RaceMenuParts.h"
#include "scenes/Stage.h"

namespace scenes::racemenu {

namespace {

using engine::vec3;
namespace menu = palette::menu;

// Turns a display pivot, so the car on it shows every side.
class Turntable final : public engine::Component {
public:
    float degreesPerSecond = 24.0f;

protected:
    void OnFrame() override { transform()->Rotate({0.0f, degreesPerSecond * time().realFrameSeconds, 0.0f}, true); }
};

}  // namespace

Showroom BuildShowroom(engine::Runtime& rt) {
    // Low and nearly level: the horizon's glow runs behind the cars, under the page titles.
    AddSkyCamera(rt, {0.0f, 3.0f, -21.0f}, {0.0f, 0.7f, 0.0f}, 34.0f, menu::kSkyBottom, menu::kSkyTop);
    auto* sun = rt.CreateObject("Light");
    sun->transform()->SetAngles({48.0f, -30.0f, 0.0f});
    sun->AddComponent<engine::Light>()->ambient = menu::kAmbient;
    AddFadingFloor(rt, 120.0f, -30.0f, 220.0f, menu::kFloor, menu::kSkyBottom);
    Showroom s;
    s.root = rt.CreateObject("Showroom");
    // The players' podiums in their colours, the computer drivers' in grey.
    const Color rim[] = {palette::kAccent, palette::kBlue, menu::kPodium, menu::kPodium};
    for (int i = 0; i < 4; ++i) {
        auto* display = rt.CreateObject("J" + std::to_string(i + 1), s.root->transform());
        display->transform()->SetPosition({(i - 1.5f) * 5.4f, 0.0f, 0.0f});  // slot 1 on the left of the view
        auto* disc = rt.CreateObject("Podium", display->transform());
        disc->transform()->SetLocalPosition({0.0f, 0.03f, 0.0f});  // clear of the floor
        disc->transform()->SetLocalAngles({0.0f, 0.0f, 90.0f});  // the mesh's axis is x
        *disc->AddComponent<engine::MeshHolder>()->mesh = engine::Mesh::Cylinder(2.45f, 0.12f, 48);
        disc->AddComponent<engine::MeshDrawer>()->material = engine::Material::Create(engine::Shading::Lit, rim[i]);
        auto* pivot = rt.CreateObject("Pivot_J" + std::to_string(i + 1), display->transform());
        pivot->transform()->SetLocalAngles({0.0f, 150.0f + 25.0f * i, 0.0f});
        pivot->AddComponent<Turntable>();
        s.displays.push_back(display);
        s.pivots.push_back(pivot);
    }
    return s;
}

void ShowroomPages::PageShown(int page) {
    if (auto* s = showroom.get()) s->SetLive(page == kCars);
}

void ShowroomPages::OnLateFrame() {
    for (auto& [display, caption] : mirrors)
        if (display && caption && caption->live() != display->live()) caption->SetLive(display->live());
}

}  // namespace scenes::racemenu
