// The race menu's showroom: four cars turning on podiums under an evening sky, shown on the car
// page only.
#include <string>

#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/ui/Canvas.h"
#include "engine/render/MeshDrawer.h"
#include "scenes/RaceMenuParts.h"
#include "scenes/Stage.h"

namespace scenes::racemenu {

namespace {

using engine::vec2;
using engine::vec3;
namespace menu = palette::menu;

// The showroom's camera over a landscape window, framing the four podiums in a row.
constexpr vec3 kCameraAt{0.0f, 3.0f, -21.0f}, kLookAt{0.0f, 0.7f, 0.0f};
constexpr float kFieldOfView = 34.0f, kKeepWidth = 16.0f / 9.0f;
constexpr float kSpacing = 5.4f;  // between podiums, metres
// In a tall window each half frames a pair of podiums as large as the row allows; the second
// pair stands apart, out of the first pair's view, and its camera looks down a little more so
// the cards clear the buttons at the bottom.
constexpr float kTallFieldOfView = 30.0f;
constexpr float kSecondPairX = 40.0f;
constexpr float kLowerLookDown = 1.9f;  // metres
constexpr float kCardBelow = 118.0f;    // canvas units from a podium's centre down to its card

vec3 RowPlace(int i) { return {(static_cast<float>(i) - 1.5f) * kSpacing, 0.0f, 0.0f}; }  // slot 1 on the left
vec3 PairPlace(int i) {
    return {(i < 2 ? 0.0f : kSecondPairX) + (static_cast<float>(i % 2) - 0.5f) * kSpacing, 0.0f, 0.0f};
}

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
    Showroom s;
    s.camera = AddSkyCamera(rt, kCameraAt, kLookAt, kFieldOfView, menu::kSkyBottom, menu::kSkyTop);
    s.lowerCamera = AddSkyCamera(rt, kCameraAt, kLookAt, kFieldOfView, menu::kSkyBottom, menu::kSkyTop);
    s.lowerCamera->object()->SetName("Lower Camera");
    s.lowerCamera->object()->SetTag("Untagged");
    s.lowerCamera->depth = 1.0f;
    s.lowerCamera->object()->SetLive(false);
    auto* sun = rt.CreateObject("Light");
    sun->transform()->SetAngles({48.0f, -30.0f, 0.0f});
    sun->AddComponent<engine::Light>()->ambient = menu::kAmbient;
    AddFadingFloor(rt, 120.0f, -30.0f, 220.0f, menu::kFloor, menu::kSkyBottom);
    s.root = rt.CreateObject("Showroom");
    // The players' podiums in their colours, the computer drivers' in grey.
    const Color rim[] = {palette::kAccent, palette::kBlue, menu::kPodium, menu::kPodium};
    for (int i = 0; i < 4; ++i) {
        auto* display = rt.CreateObject("J" + std::to_string(i + 1), s.root->transform());
        display->transform()->SetPosition(RowPlace(i));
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
    carPage_ = page == kCars;
}

void ShowroomPages::OnLateFrame() {
    for (auto& [display, caption] : mirrors)
        if (display && caption && caption->live() != display->live()) caption->SetLive(display->live());
    const engine::Display& d = runtime().display();
    const bool tall = carPage_ && d.height > d.width;
    if (tall != framedTall_) Frame(tall);
    if (tall) PlaceSlots();
}

// Both cameras over the whole window for a row, or one half each, looking at a pair.
void ShowroomPages::Frame(bool tall) {
    framedTall_ = tall;
    if (auto* lower = lowerCamera.get()) lower->object()->SetLive(tall);
    auto aim = [tall](engine::Camera* cam, float pairX, float y, float lookDown) {
        if (!cam) return;
        cam->rect = tall ? engine::ViewportRect{0.0f, y, 1.0f, 0.5f} : engine::ViewportRect{};
        cam->fieldOfView = tall ? kTallFieldOfView : kFieldOfView;
        cam->keepWidthOfAspect = tall ? 0.0f : kKeepWidth;
        const vec3 shift = tall ? vec3{pairX, 0.0f, 0.0f} : vec3{0.0f};
        cam->transform()->SetPosition(kCameraAt + shift);
        cam->transform()->LookAt(kLookAt + shift - vec3{0.0f, tall ? lookDown : 0.0f, 0.0f});
    };
    aim(camera.get(), 0.0f, 0.5f, 0.0f);
    aim(lowerCamera.get(), kSecondPairX, 0.0f, kLowerLookDown);
    for (std::size_t i = 0; i < displays.size(); ++i)
        if (auto* d = displays[i].get()) d->transform()->SetPosition(tall ? PairPlace(static_cast<int>(i)) : RowPlace(static_cast<int>(i)));
}

// Each card under its podium as the camera of its half shows it.
void ShowroomPages::PlaceSlots() {
    for (std::size_t i = 0; i < slots.size() && i < displays.size(); ++i) {
        engine::LayoutRect* slot = slots[i].get();
        engine::Camera* cam = i < 2 ? camera.get() : lowerCamera.get();
        engine::Canvas* canvas = slot ? slot->canvas() : nullptr;
        if (!slot || !cam || !canvas || !displays[i] || canvas->scaleFactor() <= 0.0f) continue;
        const vec3 at = cam->WorldToPixel(displays[i]->transform()->position());
        engine::Anchoring a;
        a.anchorMin = a.anchorMax = vec2(0.0f);
        a.extraSize = slot->extraSize;
        a.anchorOffset = vec2(at.x, at.y) / canvas->scaleFactor() - vec2(0.0f, kCardBelow);
        slot->whenTall = a;
    }
}

}  // namespace scenes::racemenu
