// The character selection: the characters of data/characters.json as models made in code
// (lathed spheres, capsules and cones, and boxes, merged into one vertex-coloured mesh per
// model) on a carousel in front of a gradient sky, with the coin balance, the price and the
// select / unlock / locked button below. Selecting or leaving goes to "Main".
#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <numbers>
#include <string>
#include <vector>

#include "scenes/CharacterSelectionScene.h"
#include "engine/core/Runtime.h"
#include "engine/render/Light.h"
#include "engine/render/MeshDrawer.h"
#include "engine/render/Pictures.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RiseToPoint.h"
#include "engine/ui/UiBuild.h"
#include "progress/AndroidBackButtonHandler.h"
#include "progress/Character.h"
#include "progress/CharacterCatalog.h"
#include "progress/CharacterScroller.h"
#include "scenes/MenuWidgets.h"
#include "scenes/Palette.h"
#include "scenes/RunManagers.h"
#include "scenes/Scenes.h"
#include "scenes/Stage.h"

namespace scenes {

namespace {

using engine::Color;
using engine::quat;
using engine::vec2;
using engine::vec3;

using namespace palette::characters;

// --- Models ---------------------------------------------------------------------------------------

// One point of a lathe profile: distance from the axis, height, and the outward normal in the
// (radial, up) plane.
struct ProfilePoint {
    float r, y;
    vec2 n;
};

quat FromTo(vec3 from, vec3 to) {
    from = glm::normalize(from);
    to = glm::normalize(to);
    const float d = glm::dot(from, to);
    if (d > 0.9999f) return quat(1, 0, 0, 0);
    if (d < -0.9999f) return glm::angleAxis(std::numbers::pi_v<float>, vec3(1, 0, 0));
    return glm::angleAxis(std::acos(d), glm::normalize(glm::cross(from, to)));
}

// Primitives placed, coloured and merged into one mesh.
class ModelMesh {
public:
    // A surface of revolution about the local y axis.
    void Lathe(const std::vector<ProfilePoint>& profile, int segments, const glm::mat4& place, Color color) {
        const glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(place)));
        const int ring = segments + 1;
        const int base = static_cast<int>(v_.size());
        for (const ProfilePoint& p : profile)
            for (int j = 0; j <= segments; ++j) {
                const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(j) / static_cast<float>(segments);
                const float c = std::cos(a), s = std::sin(a);
                v_.push_back(vec3(place * glm::vec4(p.r * c, p.y, p.r * s, 1.0f)));
                n_.push_back(glm::normalize(normalMat * vec3(p.n.x * c, p.n.y, p.n.x * s)));
                c_.push_back(color);
            }
        for (std::size_t k = 0; k + 1 < profile.size(); ++k) {
            const ProfilePoint &p = profile[k], &q = profile[k + 1];
            if (p.r == q.r && p.y == q.y) continue;  // a hard edge: same place, new normal
            for (int j = 0; j < segments; ++j) {
                const int a = base + static_cast<int>(k) * ring + j, b = a + ring;
                Triangle(a, b, a + 1);
                Triangle(a + 1, b, b + 1);
            }
        }
    }
    void Sphere(vec3 centre, vec3 radii, Color color, quat rotation = quat(1, 0, 0, 0), int rings = 14) {
        std::vector<ProfilePoint> profile;
        for (int i = 0; i <= rings; ++i) {
            const float t = -std::numbers::pi_v<float> / 2 + std::numbers::pi_v<float> * static_cast<float>(i) / rings;
            profile.push_back({std::cos(t), std::sin(t), {std::cos(t), std::sin(t)}});
        }
        Lathe(profile, rings * 2, Place(centre, rotation, radii), color);
    }
    // Upright, `height` from end to end.
    void Capsule(vec3 centre, float radius, float height, Color color, quat rotation = quat(1, 0, 0, 0)) {
        const float half = std::max(0.0f, height * 0.5f - radius);
        std::vector<ProfilePoint> profile;
        constexpr int kCap = 7;
        for (int i = 0; i <= kCap; ++i) {
            const float t = -std::numbers::pi_v<float> / 2 + std::numbers::pi_v<float> / 2 * static_cast<float>(i) / kCap;
            profile.push_back({radius * std::cos(t), -half + radius * std::sin(t), {std::cos(t), std::sin(t)}});
        }
        for (int i = 0; i <= kCap; ++i) {
            const float t = std::numbers::pi_v<float> / 2 * static_cast<float>(i) / kCap;
            profile.push_back({radius * std::cos(t), half + radius * std::sin(t), {std::cos(t), std::sin(t)}});
        }
        Lathe(profile, 28, Place(centre, rotation, vec3(1.0f)), color);
    }
    // Base disc at `base`, tip `height` along `direction`.
    void Cone(vec3 base, float radius, float height, Color color, vec3 direction = {0, 1, 0}, int segments = 24) {
        const vec2 side = glm::normalize(vec2(height, radius));
        Lathe({{0, 0, {0, -1}}, {radius, 0, {0, -1}}, {radius, 0, side}, {0, height, side}}, segments,
              Place(base, FromTo({0, 1, 0}, direction), vec3(1.0f)), color);
    }
    // Upright, centred on `centre`.
    void Cylinder(vec3 centre, float radius, float height, Color color, quat rotation = quat(1, 0, 0, 0)) {
        const float h = height * 0.5f;
        Lathe({{0, -h, {0, -1}}, {radius, -h, {0, -1}}, {radius, -h, {1, 0}}, {radius, h, {1, 0}}, {radius, h, {0, 1}},
               {0, h, {0, 1}}},
              32, Place(centre, rotation, vec3(1.0f)), color);
    }
    void Box(vec3 centre, vec3 size, Color color, quat rotation = quat(1, 0, 0, 0)) {
        const engine::Mesh box = engine::Mesh::Box(size);
        const glm::mat4 place = Place(centre, rotation, vec3(1.0f));
        const int base = static_cast<int>(v_.size());
        for (std::size_t i = 0; i < box.vertices().size(); ++i) {
            v_.push_back(vec3(place * glm::vec4(box.vertices()[i], 1.0f)));
            n_.push_back(rotation * box.normals()[i]);
            c_.push_back(color);
        }
        const auto& t = box.triangles();
        for (std::size_t i = 0; i + 2 < t.size(); i += 3)
            Triangle(base + static_cast<int>(t[i]), base + static_cast<int>(t[i + 1]), base + static_cast<int>(t[i + 2]));
    }
    // Two eyes looking along −z (towards the camera), `spacing` apart.
    void Eyes(vec3 centre, float spacing, float size) {
        for (float side : {-1.0f, 1.0f}) {
            const vec3 at = centre + vec3(side * spacing * 0.5f, 0, 0);
            Sphere(at, vec3(size, size * 1.15f, size * 0.7f), kEyeWhite, quat(1, 0, 0, 0), 10);
            Sphere(at + vec3(0, -size * 0.1f, -size * 0.55f), vec3(size * 0.55f), kInk, quat(1, 0, 0, 0), 8);
            Sphere(at + vec3(size * 0.18f, size * 0.22f, -size * 0.95f), vec3(size * 0.16f), kEyeWhite,
                   quat(1, 0, 0, 0), 6);
        }
    }

    // The merged mesh, scaled down about the origin when taller than `maxHeight`.
    std::shared_ptr<engine::Mesh> Build(float maxHeight = 1e9f) const {
        auto mesh = std::make_shared<engine::Mesh>();
        float top = 0.0f;
        for (const vec3& p : v_) top = std::max(top, p.y);
        const float k = top > maxHeight ? maxHeight / top : 1.0f;
        std::vector<vec3> scaled(v_);
        for (vec3& p : scaled) p *= k;
        mesh->SetVertices(scaled);
        mesh->SetNormals(n_);
        mesh->SetColors(c_);
        mesh->SetTriangles(std::span<const int>(t_));
        mesh->RecalculateBounds();
        return mesh;
    }

private:
    static glm::mat4 Place(vec3 centre, quat rotation, vec3 scale) {
        return glm::translate(glm::mat4(1.0f), centre) * glm::mat4_cast(rotation) * glm::scale(glm::mat4(1.0f), scale);
    }
    // Fronts face where the normals point (clockwise seen from the front).
    void Triangle(int a, int b, int c) {
        const vec3 face = glm::cross(v_[b] - v_[a], v_[c] - v_[a]);
        const vec3 out = n_[a] + n_[b] + n_[c];
        if (glm::dot(face, out) < 0.0f) std::swap(b, c);
        t_.insert(t_.end(), {a, b, c});
    }

    std::vector<vec3> v_, n_;
    std::vector<Color> c_;
    std::vector<int> t_;
};

// Directions spread evenly over a sphere (a golden-angle spiral).
std::vector<vec3> SpreadDirections(int count) {
    std::vector<vec3> out;
    const float golden = std::numbers::pi_v<float> * (3.0f - std::sqrt(5.0f));
    for (int i = 0; i < count; ++i) {
        const float y = 1.0f - 2.0f * (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
        const float r = std::sqrt(1.0f - y * y), a = golden * static_cast<float>(i);
        out.push_back({r * std::cos(a), y, r * std::sin(a)});
    }
    return out;
}

// The tallest a model may be: enlarged at the centre it must stay clear of the title.
constexpr float kModelHeight = 1.85f;

// The model of one shape, standing on y = 0 and facing −z.
std::shared_ptr<engine::Mesh> BuildModel(const std::string& shape, Color body, Color accent, engine::Log& log) {
    ModelMesh m;
    if (shape == "block") {
        m.Box({0, 0.7f, 0}, vec3(1.3f), body);
        m.Box({0, 0.92f, -0.62f}, {1.05f, 0.5f, 0.1f}, accent);  // visor
        m.Eyes({0, 0.92f, -0.66f}, 0.5f, 0.15f);
        m.Cylinder({0, 1.55f, 0}, 0.04f, 0.4f, kInk);
        m.Sphere({0, 1.8f, 0}, vec3(0.11f), kGold);
        for (float x : {-0.42f, 0.42f}) m.Box({x, 0.06f, 0}, {0.38f, 0.12f, 0.7f}, accent);
    } else if (shape == "capsule") {
        m.Capsule({0, 0.85f, 0}, 0.55f, 1.7f, body);
        m.Eyes({0, 1.15f, -0.46f}, 0.42f, 0.14f);
        m.Sphere({0, 0.9f, -0.53f}, {0.1f, 0.05f, 0.04f}, kInk);  // mouth
        for (float side : {-1.0f, 1.0f}) m.Sphere({side * 0.32f, 0.95f, -0.45f}, {0.09f, 0.06f, 0.04f}, kCheek);
        m.Cylinder({0, 1.72f, 0}, 0.32f, 0.12f, accent);  // cap
        m.Cone({0, 1.77f, 0}, 0.26f, 0.22f, accent);
        m.Box({0, 1.98f, 0}, {0.7f, 0.04f, 0.12f}, kInk, glm::angleAxis(0.5f, vec3(0, 1, 0)));  // propeller
    } else if (shape == "wizard") {
        m.Cone({0, 0, 0}, 0.75f, 1.25f, body);  // robe
        m.Sphere({0, 1.28f, 0}, vec3(0.42f), kSkin);
        m.Eyes({0, 1.32f, -0.34f}, 0.3f, 0.1f);
        m.Cylinder({0, 1.6f, 0}, 0.6f, 0.06f, accent);  // brim
        m.Cone({0, 1.62f, 0}, 0.4f, 0.95f, body, glm::normalize(vec3(0.12f, 1, 0)));
        m.Sphere({0.14f, 2.52f, 0}, vec3(0.09f), accent);
    } else if (shape == "robot") {
        m.Box({0, 0.78f, 0}, {1.05f, 0.85f, 0.75f}, body);
        m.Box({0, 0.8f, -0.38f}, {0.5f, 0.35f, 0.05f}, accent);  // chest light
        m.Box({0, 1.5f, 0}, {0.8f, 0.55f, 0.7f}, body);
        m.Box({0, 1.52f, -0.36f}, {0.62f, 0.2f, 0.04f}, kInk);  // visor
        for (float x : {-0.15f, 0.15f}) m.Sphere({x, 1.52f, -0.39f}, vec3(0.06f), accent, quat(1, 0, 0, 0), 8);
        m.Cylinder({0, 1.9f, 0}, 0.03f, 0.3f, kInk);
        m.Sphere({0, 2.08f, 0}, vec3(0.08f), accent);
        for (float x : {-0.66f, 0.66f}) m.Capsule({x, 0.8f, 0}, 0.13f, 0.75f, accent);
        for (float x : {-0.28f, 0.28f}) m.Cylinder({x, 0.18f, 0}, 0.14f, 0.36f, kInk);
    } else if (shape == "cat") {
        m.Sphere({0, 0.78f, 0}, {0.8f, 0.76f, 0.74f}, body);
        for (float side : {-1.0f, 1.0f}) {
            m.Cone({side * 0.4f, 1.3f, 0.02f}, 0.26f, 0.42f, body, glm::normalize(vec3(side * 0.45f, 1, 0)));
            m.Cone({side * 0.4f, 1.3f, -0.06f}, 0.15f, 0.3f, accent, glm::normalize(vec3(side * 0.45f, 1, 0)));
            m.Sphere({side * 0.45f, 0.66f, -0.62f}, {0.14f, 0.08f, 0.05f}, accent);  // cheeks
        }
        m.Eyes({0, 0.92f, -0.62f}, 0.38f, 0.13f);
        m.Sphere({0, 0.74f, -0.74f}, {0.07f, 0.05f, 0.04f}, accent);
        m.Capsule({0.62f, 0.45f, 0.5f}, 0.1f, 0.9f, body, glm::angleAxis(-0.9f, vec3(0, 0, 1)));  // tail
    } else if (shape == "urchin") {
        m.Sphere({0, 0.85f, 0}, vec3(0.68f), body);
        for (const vec3& d : SpreadDirections(26)) {
            if (d.z < -0.55f && std::abs(d.y) < 0.5f) continue;  // keep the face clear
            m.Cone(vec3(0, 0.85f, 0) + d * 0.6f, 0.13f, 0.38f, accent, d, 10);
        }
        m.Eyes({0, 0.95f, -0.6f}, 0.34f, 0.13f);
    } else if (shape == "star") {
        m.Sphere({0, 0.95f, 0}, {0.58f, 0.58f, 0.46f}, body);
        for (int i = 0; i < 5; ++i) {
            const float a = std::numbers::pi_v<float> / 2 + 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / 5.0f;
            const vec3 d(std::cos(a), std::sin(a), 0.0f);
            m.Cone(vec3(0, 0.95f, 0) + d * 0.42f, 0.3f, 0.55f, body, d);
        }
        for (float side : {-1.0f, 1.0f}) m.Sphere({side * 0.3f, 0.82f, -0.4f}, {0.1f, 0.06f, 0.04f}, accent);
        m.Eyes({0, 1.02f, -0.42f}, 0.3f, 0.11f);
    } else {
        if (shape != "ball") log.Warning("[CharacterSelection] Unknown character shape \"" + shape + "\"; drawn as a ball.");
        m.Sphere({0, 0.82f, 0}, vec3(0.82f), body);
        m.Sphere({0, 0.62f, -0.52f}, {0.44f, 0.36f, 0.2f}, accent);  // belly
        m.Eyes({0, 1.02f, -0.66f}, 0.4f, 0.15f);
        for (float x : {-0.34f, 0.34f}) m.Sphere({x, 0.06f, -0.1f}, {0.22f, 0.1f, 0.3f}, accent);  // feet
    }
    return m.Build(kModelHeight);
}

// One template per character: the model's mesh is made when the first copy is, then shared
// by the copies (a race never shows them); each copy gets its own material so that tinting
// one leaves the others alone.
void RegisterCharacterTemplates(engine::Runtime& runtime) {
    for (const progress::CharacterDefinition& c : progress::CharacterCatalog::Of(runtime).characters) {
        const std::string name = progress::CharacterCatalog::TemplateName(c);
        if (runtime.HasTemplate(name)) continue;
        auto mesh = std::make_shared<std::shared_ptr<engine::Mesh>>();
        runtime.RegisterTemplate(name, [mesh, c](engine::SceneObject& root) {
            if (!*mesh) *mesh = BuildModel(c.shape, c.color, c.accent, root.runtime().log());
            auto* info = root.AddComponent<progress::Character>();
            info->characterName = c.name;
            info->price = c.price;
            info->isFree = c.isFree;
            root.AddComponent<engine::MeshHolder>()->mesh = *mesh;
            root.AddComponent<engine::MeshDrawer>()->material = engine::Material::Create(engine::Shading::Lit);
        });
    }
}

// --- Screen helpers ---------------------------------------------------------------------------------

// The centre character's name and whether it is the player's yet.
class CharacterNameplate final : public engine::Component {
public:
    engine::Ref<progress::CharacterScroller> scroller;
    engine::Ref<engine::Text> nameText;
    engine::Ref<engine::Text> stateText;

protected:
    void OnFrame() override {
        const progress::CharacterScroller* s = scroller.get();
        const progress::Character* c = s ? s->currentCharacterInfo() : nullptr;
        if (auto* t = nameText.get()) t->text = c ? c->characterName : "";
        static const std::string unlocked = palette::Tinted(palette::kMint, "Unlocked");
        static const std::string locked = palette::Tinted(kLockedNote, "Locked");
        if (auto* t = stateText.get()) t->text = !c ? "" : c->IsUnlocked() ? unlocked : locked;
    }
};

// Keeps the shown action button selected, so Submit always presses it (a click on another
// button would otherwise take the selection); only one of them is shown at a time.
class SelectShownButton final : public engine::Component {
public:
    std::vector<engine::Ref<engine::Button>> buttons;

protected:
    void OnFrame() override {
        engine::Button* shown = nullptr;
        for (const auto& b : buttons)
            if (engine::Button* button = b.get(); button && button->object()->liveInTree()) shown = button;
        engine::EventSystem& events = engine::EventSystem::Of(runtime());
        if (shown && events.currentSelected() != shown->object()) events.SetSelected(shown->object());
    }
};

// The select / buy / refused-buy button, all three in one place (one shows at a time).
engine::Button* ActionButton(engine::SceneObject& parent, const char* name, const char* label, Color color) {
    engine::Button* b = BoldButton(parent, name, engine::ui::Placement::At({0.5f, 0.0f}, {0, 56}, {300, 72}), label, color,
                                   32.0f, 24.0f);
    b->navigation.mode = engine::NavigationMode::None;  // the arrows step the carousel
    return b;
}

void BuildStage(engine::Runtime& rt, const progress::CharacterScroller& scroller) {
    // Framed so that the centre character stands between the title and the name below it.
    AddSkyCamera(rt, {0.0f, 2.0f, -13.0f}, {0.0f, 0.6f, 0.0f}, 32.0f, kSkyBottom, kSkyTop);
    auto* sun = rt.CreateObject("Light");
    sun->transform()->SetAngles({42.0f, 28.0f, 0.0f});
    auto* light = sun->AddComponent<engine::Light>();
    light->ambient = kAmbient;
    light->intensity = 0.9f;
    AddFadingFloor(rt, 90.0f, -20.0f, 160.0f, kFloor, kSkyBottom);
    // The spot the centre character is brought forward to.
    ModelMesh pedestal;
    pedestal.Cylinder({0, -0.03f, 0}, 1.45f, 0.1f, kPedestal);
    pedestal.Cylinder({0, -0.04f, 0}, 1.62f, 0.1f, kGold);
    auto* spot = rt.CreateObject("Pedestal");
    spot->transform()->SetPosition(scroller.centerPoint + vec3(0.0f, 0.0f, scroller.moveForwardAmount));
    spot->AddComponent<engine::MeshHolder>()->mesh = pedestal.Build();
    spot->AddComponent<engine::MeshDrawer>()->material = engine::Material::Create(engine::Shading::Lit);
}

void BuildCharacterSelection(engine::Runtime& rt) {
    engine::Runtime::BuildScope scope(rt);
    EnsureRunManagers(rt, kCoinManager | kSoundManager | kCharacterManager);

    auto* carousel = rt.CreateObject("CharacterScroller");
    auto* scroller = carousel->AddComponent<progress::CharacterScroller>();
    // The camera looks along +z from in front, so the centre character comes forward along −z.
    scroller->moveForwardAmount = -2.0f;
    scroller->lockColor = kLocked;

    BuildStage(rt, *scroller);
    BuildCharacterInterface(rt, *scroller);
    rt.CreateObject("BackButton")->AddComponent<progress::AndroidBackButtonHandler>();
}

// Back, the title and the balance along the top; returns the balance's text.
engine::Text* BuildCharacterHeader(engine::SceneObject& root, progress::CharacterScroller& scroller) {
    namespace ui = engine::ui;
    using ui::Placement;
    ui::Theme quiet;
    quiet.button = kQuiet;
    quiet.cornerRadius = 22.0f;
    engine::Button* back = ui::CreateButton(root, "Btn_Back", Placement::At({0, 1}, {110, -56}, {170, 60}), "Back", quiet);
    back->navigation.mode = engine::NavigationMode::None;
    back->onClick.Add(&scroller, [s = &scroller] { s->Exit(); });

    engine::Text* title = ui::CreateText(root, "Title", Placement::At({0.5f, 1}, {0, -50}, {700, 56}),
                                         "Choose your character", 42.0f);
    title->bold = true;
    ui::PlaceWhenTall(*title, Placement::At({0.5f, 1}, {0, -140}, {680, 56}));
    engine::Text* hint = ui::CreateText(root, "Hint", Placement::At({0.5f, 1}, {0, -92}, {700, 30}),
                                        "Drag sideways, or use the arrow keys", 21.0f, engine::TextAnchor::MiddleCenter, kHint);
    ui::PlaceWhenTall(*hint, Placement::At({0.5f, 1}, {0, -182}, {680, 30}));

    // The balance, top right.
    ui::Theme pill;
    pill.panel = Color(kInk.r, kInk.g, kInk.b, 0.55f);
    pill.cornerRadius = 26.0f;
    auto* wallet = ui::CreatePanel(root, "Wallet", Placement::At({1, 1}, {-120, -56}, {200, 60}), pill)->object();
    ui::CreateImage(*wallet, "Coin", Placement::At({0, 0.5f}, {34, 0}, {42, 42}), Color::White(), engine::pictures::Coin(96));
    engine::Text* coins = ui::CreateText(*wallet, "Txt_Coins", Placement::At({0, 0.5f}, {122, 0}, {120, 44}), "0", 30.0f,
                                         engine::TextAnchor::MiddleLeft);
    coins->bold = true;
    return coins;
}

}  // namespace

void BuildCharacterInterface(engine::Runtime& rt, progress::CharacterScroller& scroller) {
    namespace ui = engine::ui;
    using ui::Placement;
    engine::Canvas* canvas = ui::CreateCanvas(rt, "Canvas_Characters");
    canvas->tallReference = {720.0f, 1280.0f};  // a portrait window: the title goes under Back and the balance
    engine::SceneObject& root = *canvas->object();

    engine::Text* coins = BuildCharacterHeader(root, scroller);

    // Name, state and price on a dark plate, readable over the pale floor.
    ui::Theme dark;
    dark.panel = Color(kInk.r, kInk.g, kInk.b, 0.78f);
    dark.button = dark.panel;
    dark.cornerRadius = 24.0f;
    // The plate, its arrows and the action button form one group along the bottom, lifted to
    // just under the centre character when the window's shape shows it higher up.
    engine::LayoutRect* chooser = ui::CreateRect(root, "Chooser", Placement{{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 270}});
    if (engine::SceneObject* spot = rt.Find("Pedestal")) {
        chooser->object()->AddComponent<engine::RiseToPoint>()->point = spot;
    }
    engine::SceneObject& group = *chooser->object();
    ui::CreatePanel(group, "Plate", Placement::At({0.5f, 0}, {0, 172}, {440, 132}), dark);

    // Steps for the pointer, beside the plate below the characters (never over one).
    for (int dir : {-1, 1}) {
        engine::Button* step = ui::CreateButton(group, dir < 0 ? "Btn_Previous" : "Btn_Next",
                                                Placement::At({0.5f, 0}, {dir * 290.0f, 172}, {84, 84}),
                                                dir < 0 ? "<" : ">", dark);
        step->navigation.mode = engine::NavigationMode::None;
        if (engine::Text* t = LabelOf(step)) {
            t->fontSize = 40.0f;
            t->bold = true;
        }
        step->onClick.Add(&scroller, [s = &scroller, dir] { s->StepCharacter(dir); });
    }

    // Name, state and price above the action button.
    engine::Text* name = ui::CreateText(group, "Txt_Name", Placement::At({0.5f, 0}, {0, 204}, {600, 52}), "", 40.0f);
    name->bold = true;
    engine::Text* state = ui::CreateText(group, "Txt_State", Placement::At({0.5f, 0}, {0, 168}, {600, 30}), "", 22.0f);
    auto* price = ui::CreateRect(group, "Price", Placement::At({0.5f, 0}, {0, 128}, {240, 44}))->object();
    engine::UiImage* priceImg = ui::CreateImage(*price, "Img_Price", Placement::At({0.5f, 0.5f}, {-46, 0}, {36, 36}),
                                                Color::White(), engine::pictures::Coin(96));
    engine::Text* priceText = ui::CreateText(*price, "Txt_Price", Placement::At({0.5f, 0.5f}, {30, 0}, {110, 40}), "",
                                             28.0f, engine::TextAnchor::MiddleLeft, kPrice);
    priceText->bold = true;

    engine::Button* select = ActionButton(group, "Btn_Select", "Select", palette::kGreen);
    // A locked character is bought: "Buy N" with the coin, gold when the coins suffice; the
    // other face refuses with the notice of what is missing.
    engine::Button* unlock = ActionButton(group, "Btn_Unlock", "Buy", kUnlock);
    engine::Button* locked = ActionButton(group, "Btn_Locked", "Buy", kLockedButton);
    for (engine::Button* buy : {unlock, locked}) {
        Placement::Fill(60, 4, 12, 4).ApplyTo(*LabelOf(buy)->rectTransform());
        ui::CreateImage(*buy->object(), "Coin", Placement::At({0, 0.5f}, {62, 0}, {44, 44}), Color::White(),
                        engine::pictures::Coin(96))
            ->takesPointer = false;
        buy->onClick.Add(&scroller, [s = &scroller] { s->UnlockButton(); });
    }
    select->onClick.Add(&scroller, [s = &scroller] { s->SelectButton(); });
    engine::Text* notice = ui::CreateText(group, "Txt_Notice", Placement::At({0.5f, 0}, {0, 128}, {430, 36}), "", 20.0f,
                                          engine::TextAnchor::MiddleCenter, kRefusal);
    notice->bold = true;
    notice->wrap = false;
    notice->object()->SetLive(false);
    scroller.noticeText = notice;

    scroller.totalCoins = coins;
    scroller.priceText = priceText;
    scroller.priceImg = priceImg;
    scroller.selectButon = select;
    scroller.unlockButton = unlock;
    scroller.lockButton = locked;

    auto* helpers = rt.CreateObject("Screen Helpers");
    auto* plate = helpers->AddComponent<CharacterNameplate>();
    plate->scroller = &scroller;
    plate->nameText = name;
    plate->stateText = state;
    helpers->AddComponent<SelectShownButton>()->buttons = {select, unlock, locked};
}

void RegisterCharacterSelection(engine::Runtime& runtime) {
    RegisterCharacterTemplates(runtime);
    runtime.scenes().Register("CharacterSelection", BuildCharacterSelection);
}

}  // namespace scenes
