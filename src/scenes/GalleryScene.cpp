// The gallery: one screen that shows each kind of thing the engine draws, so a person can
// check the look in one screenshot. On the left a 2D scene (gradient sky mesh, backdrop hills,
// a run-time ground mesh with a hole, procedural sprites, falling particles, a ball with a
// trail, a spinning coin and a gift box that pops on a trigger); top right a second,
// perspective camera showing a lit car on a turntable; below it a panel of user-interface
// widgets (texts with colour markup, buttons, a toggle, a slider) that keys and pads navigate.
// B, or the Blur button, switches the studio camera's blur.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/render/Animator.h"
#include "engine/render/BlurEffect.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshDrawer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Pictures.h"
#include "engine/render/SpriteDrawer.h"
#include "engine/render/TrailDrawer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiBuild.h"
#include "scenes/Palette.h"
#include "scenes/Scenes.h"

namespace scenes {

namespace {

using engine::Color;
using engine::vec2;
using engine::vec3;
namespace pictures = engine::pictures;

namespace colours = palette::gallery;

// The ball's path, the gift's pops and the blur switch.
class GalleryDirector final : public engine::Component {
public:
    engine::Ref<engine::SceneObject> ball;
    engine::Ref<engine::Animator> gift;
    engine::Ref<engine::ParticleSystem> confetti;
    engine::Ref<engine::BlurEffect> blur;
    engine::Ref<engine::ParticleSystem> snow;
    engine::Ref<engine::Camera> camera;
    engine::Ref<engine::SceneObject> sky;  // a unit quad stretched over the camera's view
    float popInterval = 2.5f;     // seconds between gift pops
    float halfWidth = 8.9f;       // world units the main camera always shows left and right

    void Pop() {
        sincePop_ = 0.0f;
        if (auto* g = gift.get()) g->SetTrigger("Open");
        if (auto* c = confetti.get()) c->Emit(36);
    }
    void SwitchBlur() {
        if (auto* bl = blur.get()) bl->SetEnabled(!bl->enabled());
    }

protected:
    void OnFrame() override {
        const float t = static_cast<float>(time().time);
        if (auto* b = ball.get()) {
            // A lazy figure of eight over the ground.
            b->transform()->SetPosition({-2.2f + 3.2f * std::sin(t * 0.9f), 0.9f + 1.1f * std::sin(t * 1.8f), 0.0f});
        }
        sincePop_ += time().frameSeconds;
        if (sincePop_ >= popInterval) Pop();
        if (input().KeyWentDown(engine::Key::B)) SwitchBlur();
        // Narrow windows see more height rather than losing the sides.
        if (auto* cam = camera.get()) {
            cam->halfHeight = std::max(5.0f, halfWidth / cam->aspect());
            if (auto* s = sky.get()) {
                const float h = cam->halfHeight * 2.0f;
                s->transform()->SetLocalScale({h * cam->aspect() + 1.0f, h, 1.0f});
            }
        }
    }

private:
    float sincePop_ = 1.5f;
};

// A thin light frame with a soft shadow around the studio camera's viewport, drawn as an
// overlay so it stays crisp at any window size.
class ViewportFrame final : public engine::Component, public engine::Overlay {
public:
    engine::Ref<engine::Camera> camera;
    engine::Ref<engine::SceneObject> sky;  // a unit quad stretched over the camera's view
    Color color = colours::kFrame;
    float width = 3.0f;  // pixels

    int OverlayOrder() const override { return -100; }
    void DrawOverlay(engine::DrawList2D& list, int, int) override {
        auto* cam = camera.get();
        if (!cam || !cam->isLiveAndEnabled()) return;
        const vec2 lo(static_cast<float>(cam->pixelX()), static_cast<float>(cam->pixelY()));
        const vec2 hi = lo + vec2(static_cast<float>(cam->pixelWidth()), static_cast<float>(cam->pixelHeight()));
        auto rect = [&](vec2 a, vec2 b, Color c) {
            engine::Quad2D q;
            q.min = a;
            q.max = b;
            q.color = c;
            list.Add(q);
        };
        for (int i = 1; i <= 4; ++i) {  // shadow: stacked faint bands below and to the right
            const float o = static_cast<float>(i) * 2.0f;
            rect({lo.x + o, lo.y - o}, {hi.x + o, lo.y}, colours::kFrameShadow);
            rect({hi.x, lo.y - o}, {hi.x + o, hi.y - o}, colours::kFrameShadow);
        }
        rect({lo.x - width, lo.y - width}, {hi.x + width, lo.y}, color);
        rect({lo.x - width, hi.y}, {hi.x + width, hi.y + width}, color);
        rect({lo.x - width, lo.y}, {lo.x, hi.y}, color);
        rect({hi.x, lo.y}, {hi.x + width, hi.y}, color);
    }
};

engine::SceneObject* SpriteObject(engine::Runtime& rt, const char* name, std::shared_ptr<engine::Image> image,
                                  float pixelsPerUnit, vec3 position, Color color = Color::White(), int order = 0) {
    auto* o = rt.CreateObject(name);
    o->transform()->SetPosition(position);
    auto* sr = o->AddComponent<engine::SpriteDrawer>();
    sr->sprite = engine::Sprite::Create(std::move(image), pixelsPerUnit);
    sr->color = color;
    sr->drawOrder = order;
    return o;
}

// A ground strip like the shot game's: an uneven surface, one parabolic hole with a wall on
// its left rim, and a body reaching far down, triangulated as a fan around the bottom-left
// corner.
std::vector<vec3> GroundOutline() {
    std::vector<vec3> v;
    const float left = -9.5f, step = 1.25f, base = -2.6f;
    const int before = 6, after = 9;  // surface points on each side of the hole
    const float holeW = 1.1f, holeH = 1.2f;
    auto surface = [&](int i) { return base + 0.32f * std::sin(i * 1.7f) + 0.18f * std::sin(i * 0.6f); };
    for (int i = 0; i < before; ++i) v.push_back({left + step * i, surface(i), 0.0f});
    const vec3 rim = v.back();
    const float ratio = (holeH * 0.5f) / (holeW * 0.5f * holeW * 0.5f);
    const vec3 low = rim + vec3(holeW * 0.5f, -holeH, 0.0f);
    v.push_back(rim + vec3(0.0f, -holeH * 0.5f, 0.0f));
    for (int k = -4; k <= 4; ++k) {
        const float j = holeW * 0.5f * k / 5.0f;
        v.push_back(low + vec3(j, ratio * j * j, 0.0f));
    }
    v.push_back(rim + vec3(holeW, -holeH * 0.5f, 0.0f));
    v.push_back(rim + vec3(holeW, 0.0f, 0.0f));
    for (int i = 1; i <= after; ++i) v.push_back({rim.x + holeW + step * i, rim.y + surface(before + i) - surface(before), 0.0f});
    const float right = v.back().x;
    // Far down, so that the fan from the bottom-left corner sees every surface point.
    v.push_back({right, -300.0f, 0.0f});
    v.push_back({left, -300.0f, 0.0f});
    return v;
}

// The 2D world's orthographic camera, blind to the studio's layer.
engine::Camera* AddWorldCamera(engine::Runtime& rt) {
    auto* camObj = rt.CreateObject("Main Camera");
    camObj->SetTag("MainCamera");
    camObj->transform()->SetPosition({0, 0, -10});
    auto* cam = camObj->AddComponent<engine::Camera>();
    cam->orthographic = true;
    cam->halfHeight = 5.0f;
    cam->backgroundColor = colours::kSkyBottom;
    cam->seenLayers = engine::kAllLayers & ~engine::Layers::Bit(rt.layers().Define("Gallery3D"));
    return cam;
}

// Sky: a mesh with the gradient material, behind everything; then the sun and two rows of
// backdrop hills.
engine::SceneObject* AddSkyAndHills(engine::Runtime& rt) {
    auto* sky = rt.CreateObject("Sky");
    sky->transform()->SetPosition({0, 0, 60});
    auto skyMesh = std::make_shared<engine::Mesh>(engine::Mesh::Quad(1.0f, 1.0f));
    sky->transform()->SetLocalScale({18.8f, 10.0f, 1.0f});
    sky->AddComponent<engine::MeshHolder>()->mesh = skyMesh;
    auto skyMat = engine::Material::Create(engine::Shading::SkyGradient, colours::kSkyBottom);
    skyMat->SetColor("_Color2", colours::kSkyTop);
    sky->AddComponent<engine::MeshDrawer>()->material = skyMat;

    SpriteObject(rt, "Sun", pictures::SoftDot(256), 50.0f, {-5.0f, 0.4f, 55}, palette::shotgame::kSunDisc, -10);
    auto hills = pictures::BackdropHills(1024, 320, 7);
    SpriteObject(rt, "Backdrop", hills, 50.0f, {0, -1.2f, 40}, colours::kHills, -5);
    SpriteObject(rt, "Backdrop Near", pictures::BackdropHills(1024, 256, 3), 48.0f, {0.5f, -2.0f, 30}, colours::kNearHills, -4);
    return sky;
}

// Ground: an unlit run-time mesh, with a darker lip drawn just behind it.
void AddGround(engine::Runtime& rt) {
    const std::vector<vec3> outline = GroundOutline();
    std::vector<int> fan;
    const int n = static_cast<int>(outline.size());
    for (int k = 0; k + 2 < n; ++k) fan.insert(fan.end(), {k, k + 1, n - 1});
    auto makeGround = [&](const char* name, vec3 pos, Color color) {
        auto* g = rt.CreateObject(name);
        g->transform()->SetPosition(pos);
        auto mesh = g->AddComponent<engine::MeshHolder>()->mesh;
        mesh->SetVertices(outline);
        mesh->SetTriangles(std::span<const int>(fan));
        mesh->RecalculateBounds();
        auto mat = engine::Material::Create(engine::Shading::UnlitColor, color);
        mat->doubleSided = true;
        g->AddComponent<engine::MeshDrawer>()->material = mat;
    };
    makeGround("Ground", {0, 0, 5}, palette::shotgame::kGround);
    makeGround("Ground Lip", {0, 0.12f, 5.5f}, colours::kGroundEdge);
}

constexpr float kPicturesRow = 3.4f;  // world height of the row of pictures

// A row of pictures: shapes, a spinning coin, and a gift box that pops on its trigger; returns
// the gift's animator.
engine::Animator* AddPictures(engine::Runtime& rt) {
    const float y = kPicturesRow;
    SpriteObject(rt, "Circle", pictures::Circle(128, Color::White(), 10.0f, colours::kInk), 128.0f, {-8.0f, y, 0},
                 Color::White());
    SpriteObject(rt, "Rounded Box", pictures::RoundedBox(192, 128, 28.0f, colours::kAccent, 8.0f, Color::White()), 128.0f,
                 {-6.4f, y, 0});
    SpriteObject(rt, "Arrow", pictures::Arrow(192, 96, colours::kInk), 110.0f, {-4.6f, y, 0});

    auto* coin = SpriteObject(rt, "Coin", pictures::Coin(160), 140.0f, {-3.0f, y, 0});
    auto* coinAnim = coin->AddComponent<engine::Animator>();
    coinAnim->AddState("Spin", engine::AnimationClip::Spin({0, 1, 0}, 160.0f));

    SpriteObject(rt, "Sunburst", pictures::Sunburst(256, 14), 90.0f, {-1.2f, y, 1}, colours::kSunburst, -1);
    auto* gift = SpriteObject(rt, "Gift Box", pictures::GiftBox(160), 130.0f, {-1.2f, y, 0});
    auto* giftAnim = gift->AddComponent<engine::Animator>();
    auto still = std::make_shared<engine::AnimationClip>();
    still->scale = {{0.0f, vec3(1.0f)}};
    giftAnim->AddState("Idle", still);
    giftAnim->AddState("Pop", engine::AnimationClip::Pop(1.35f, 0.45f), "Idle");
    giftAnim->AddTrigger("Open", "Pop");
    return giftAnim;
}

// Falling particles drifting with a light wind, the sky already full.
engine::ParticleSystem* AddSnow(engine::Runtime& rt) {
    auto* snow = rt.CreateObject("Falling Particles");
    snow->SetTag("ParticleSystem");
    snow->transform()->SetPosition({0, 6.0f, 2});
    auto* ps = snow->AddComponent<engine::ParticleSystem>();
    ps->emissionRate = 18.0f;
    ps->startLifetime = engine::ValueRange::Constant(9.0f);
    ps->startSize = engine::ValueRange::Between(0.1f, 0.26f);
    ps->startSpeed = engine::ValueRange::Constant(0.0f);
    ps->startColor = colours::kSnow;
    ps->shape.kind = engine::ParticleShape::Kind::Box;
    ps->shape.box = {22.0f, 0.2f, 0.0f};
    ps->simulationSpace = engine::SimulationSpace::World;
    ps->velocityOverLifetime = true;
    ps->velocityX = engine::ValueRange::Constant(-0.5f);
    ps->velocityY = engine::ValueRange::Between(-1.6f, -0.8f);
    ps->endTint = palette::kFadeOut;
    ps->drawOrder = 5;
    ps->Simulate(8.0f);
    return ps;
}

// The gift's burst of confetti, emitted on each pop.
engine::ParticleSystem* AddConfetti(engine::Runtime& rt) {
    auto* burst = rt.CreateObject("Confetti");
    burst->transform()->SetPosition({-1.2f, kPicturesRow, -0.5f});
    auto* confetti = burst->AddComponent<engine::ParticleSystem>();
    confetti->emissionRate = 0.0f;
    confetti->startLifetime = engine::ValueRange::Between(0.7f, 1.2f);
    confetti->startSize = engine::ValueRange::Between(0.1f, 0.2f);
    confetti->startSpeed = engine::ValueRange::Between(2.5f, 4.5f);
    confetti->startColor = colours::kYellow;
    confetti->shape.kind = engine::ParticleShape::Kind::Circle;
    confetti->shape.radius = 0.3f;
    confetti->gravityModifier = 0.6f;
    confetti->simulationSpace = engine::SimulationSpace::World;
    confetti->endTint = colours::kConfettiEnd;
    confetti->drawOrder = 6;
    return confetti;
}

// The ball and its trail.
engine::SceneObject* AddBall(engine::Runtime& rt) {
    auto* ball = SpriteObject(rt, "Ball", pictures::Circle(96, Color::White(), 6.0f, colours::kBallRim), 160.0f, {0, 0, 0},
                              Color::White(), 10);
    ball->SetTag("Player");
    auto* trail = ball->AddComponent<engine::TrailDrawer>();
    trail->time = 0.9f;
    trail->startWidth = 0.42f;
    trail->endWidth = 0.02f;
    trail->startColor = colours::kTrailStart;
    trail->endColor = colours::kTrailEnd;
    trail->minVertexDistance = 0.05f;
    trail->drawOrder = 9;
    return ball;
}

// The left of the screen: the 2D world, back to front, and the director that moves it.
void BuildWorld2D(engine::Runtime& rt) {
    engine::Camera* cam = AddWorldCamera(rt);
    engine::SceneObject* sky = AddSkyAndHills(rt);
    AddGround(rt);
    engine::Animator* gift = AddPictures(rt);
    engine::ParticleSystem* snow = AddSnow(rt);
    engine::ParticleSystem* confetti = AddConfetti(rt);
    engine::SceneObject* ball = AddBall(rt);

    auto* director = rt.CreateObject("Gallery")->AddComponent<GalleryDirector>();
    director->snow = snow;
    director->camera = cam;
    director->sky = sky;
    director->ball = ball;
    director->gift = gift;
    director->confetti = confetti;
}

void BuildStudio3D(engine::Runtime& rt) {
    const int layer = rt.layers().Define("Gallery3D");
    auto onLayer = [layer](engine::SceneObject* o) {
        o->SetLayer(layer);
        return o;
    };
    auto* camObj = onLayer(rt.CreateObject("Studio Camera"));
    camObj->transform()->SetPosition({1000.0f + 0.0f, 3.2f, -7.5f});
    camObj->transform()->LookAt({1000.0f, 0.6f, 0.0f});
    auto* cam = camObj->AddComponent<engine::Camera>();
    cam->fieldOfView = 40.0f;
    cam->rect = {0.62f, 0.50f, 0.35f, 0.44f};
    cam->depth = 1.0f;
    cam->clearWith = engine::CameraClear::Sky;
    cam->skyMaterial = engine::Material::Create(engine::Shading::SkyGradient, colours::kStudio);
    cam->skyMaterial->SetColor("_Color2", colours::kStudioTop);
    cam->seenLayers = engine::Layers::Bit(layer);
    auto* blur = camObj->AddComponent<engine::BlurEffect>();
    blur->SetEnabled(false);

    auto* sun = rt.CreateObject("Sun Light");
    sun->transform()->SetAngles({50.0f, -35.0f, 0.0f});
    sun->AddComponent<engine::Light>();

    auto lit = [](Color c) { return engine::Material::Create(engine::Shading::Lit, c); };
    auto part = [&](const char* name, engine::Transform* parent, std::shared_ptr<engine::Mesh> mesh, vec3 pos,
                    std::shared_ptr<engine::Material> mat) {
        auto* o = onLayer(rt.CreateObject(name, parent));
        o->transform()->SetLocalPosition(pos);
        o->AddComponent<engine::MeshHolder>()->mesh = std::move(mesh);
        o->AddComponent<engine::MeshDrawer>()->material = std::move(mat);
        return o;
    };

    auto* floor = part("Turntable", nullptr, std::make_shared<engine::Mesh>(engine::Mesh::Cylinder(3.2f, 0.2f, 48)),
                       {1000.0f, -0.1f, 0.0f}, lit(colours::kTurntable));
    floor->transform()->SetLocalAngles({0, 0, 90});

    auto* car = onLayer(rt.CreateObject("Car"));
    car->transform()->SetPosition({1000.0f, 0.0f, 0.0f});
    auto* spin = car->AddComponent<engine::Animator>();
    spin->AddState("Turn", engine::AnimationClip::Spin({0, 1, 0}, 30.0f));
    spin->speed = 1.0f;
    auto* root = car->transform();
    part("Body", root, std::make_shared<engine::Mesh>(engine::Mesh::Box({1.8f, 0.55f, 3.8f})), {0, 0.65f, 0},
         lit(palette::car::kBody));
    part("Cabin", root, std::make_shared<engine::Mesh>(engine::Mesh::Box({1.5f, 0.5f, 1.9f})), {0, 1.15f, -0.25f},
         lit(palette::car::kCabin));
    part("Spoiler", root, std::make_shared<engine::Mesh>(engine::Mesh::Box({1.7f, 0.08f, 0.4f})), {0, 1.15f, -1.75f},
         lit(colours::kInk));
    auto wheel = std::make_shared<engine::Mesh>(engine::Mesh::Cylinder(0.38f, 0.32f, 28));
    auto tyre = lit(colours::kTyre);
    for (float x : {-0.9f, 0.9f})
        for (float z : {-1.2f, 1.25f}) part("Wheel", root, wheel, {x, 0.38f, z}, tyre);

    if (auto* d = rt.FindComponent<GalleryDirector>()) d->blur = blur;
    rt.CreateObject("Studio Frame")->AddComponent<ViewportFrame>()->camera = cam;
}

void BuildInterface(engine::Runtime& rt) {
    namespace ui = engine::ui;
    using ui::Placement;
    auto* director = rt.FindComponent<GalleryDirector>();
    ui::Theme theme;
    theme.panel = Color(colours::kInk.r, colours::kInk.g, colours::kInk.b, 0.9f);
    theme.button = colours::kAccent;
    theme.accent = colours::kYellow;
    theme.fontSize = 24.0f;

    engine::Canvas* canvas = ui::CreateCanvas(rt, "Canvas");
    auto* panel = ui::CreatePanel(*canvas->object(), "Panel", Placement::At({0.795f, 0.25f}, {0, 0}, {448, 280}), theme)
                      ->object();
    auto top = [](float y, float x = 0.0f) { return vec2(x, y); };
    ui::CreateText(*panel, "Title", Placement::At({0.5f, 1.0f}, top(-32), {410, 40}),
                   palette::Tinted(colours::kYellow, "Holeshot") + " gallery", 30.0f)->bold = true;
    ui::CreateText(*panel, "Info", Placement::At({0.5f, 1.0f}, top(-68), {410, 30}),
                   "Best " + palette::Tinted(palette::kMint, "1:02:345") + "   Coins " + palette::Tinted(colours::kYellow, "120"), 21.0f,
                   engine::TextAnchor::MiddleCenter, colours::kInfo);
    engine::Button* pop = ui::CreateButton(*panel, "Btn_Pop", Placement::At({0.5f, 1.0f}, top(-120, -100), {184, 52}),
                                           "Pop", theme);
    engine::Button* blur = ui::CreateButton(*panel, "Btn_Blur", Placement::At({0.5f, 1.0f}, top(-120, 100), {184, 52}),
                                            "Blur", theme);
    engine::Toggle* snow = ui::CreateToggle(*panel, "Tgl_Snow", Placement::At({0.5f, 1.0f}, top(-180, -96), {192, 36}),
                                            "Snow", true, theme);
    ui::CreateText(*panel, "Wind Label", Placement::At({0.5f, 1.0f}, top(-236, -150), {110, 30}), "Wind", 22.0f,
                   engine::TextAnchor::MiddleLeft);
    engine::Slider* wind = ui::CreateSlider(*panel, "Sld_Wind", Placement::At({0.5f, 1.0f}, top(-236, 50), {270, 26}),
                                            -3.0f, 3.0f, -0.5f, theme);
    if (director) {
        pop->onClick.Add(director, [director] { director->Pop(); });
        blur->onClick.Add(director, [director] { director->SwitchBlur(); });
        snow->onValueChanged.Add(director, [director](bool on) {
            if (auto* ps = director->snow.get()) on ? ps->Play() : ps->Stop();
        });
        wind->onValueChanged.Add(director, [director](float v) {
            if (auto* ps = director->snow.get()) ps->velocityX = engine::ValueRange::Constant(v);
        });
    }
    // Keys and pads move between the widgets from the first button on.
    engine::EventSystem& events = engine::EventSystem::Of(rt);
    events.firstSelected = pop->object();
    events.SetSelected(pop->object());
}

}  // namespace

void RegisterGallery(engine::Runtime& runtime) {
    runtime.scenes().Register("Gallery", [](engine::Runtime& rt) {
        engine::Runtime::BuildScope scope(rt);
        BuildWorld2D(rt);
        BuildStudio3D(rt);
        BuildInterface(rt);
    });
}

}  // namespace scenes
