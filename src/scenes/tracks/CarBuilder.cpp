// Car templates from the catalog: a body of boxes in the car's colours (four shapes), four
// wheels, the colliders, the vehicle controller with its wheel mounts, nose, camera target and
// selection pivot, the path follower and the three sound sources.
//
// The car's origin lies in the plane of the wheel mounts; the wheels hang below it on their
// springs. The body collider stops at the front axle and the nose capsule is narrower than the
// track, so rays cast forward from the front wheel mounts (the computer driver's side rays)
// never meet the car's own colliders.
#include <cmath>
#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "engine/physics3d/Body3D.h"
#include "engine/physics3d/Shape3D.h"
#include "engine/render/MeshDrawer.h"
#include "engine/render/Pictures.h"
#include "platform/racingkit/PathFollower.h"
#include "platform/racingkit/PlayerDriver.h"
#include "platform/racingkit/VehicleController.h"
#include "scenes/tracks/CarCatalog.h"
#include "scenes/tracks/MeshKit.h"

namespace scenes {

using engine::Color;
using engine::vec3;
namespace maths = engine::maths;

namespace {

constexpr float kWheelWidth = 0.32f;

// Where the parts of a car sit, from its look and handling.
struct CarFrame {
    float groundY;     // the ground under the car at rest
    float wheelY;      // wheel centres at rest
    float bodyBottom, bodyTop;
    float frontAxle, rearAxle;
    float wheelX;      // wheel centres sideways
    float halfLength, halfWidth;
};

CarFrame FrameOf(const CarDesign& carDesign) {
    const platform::VehicleTuning& t = carDesign.tuning;
    const float omega = 2.0f * maths::kPi * t.springFrequency;
    const float sag = 9.81f / (omega * omega);
    CarFrame f{};
    f.wheelY = -(t.suspensionLength - sag);
    f.groundY = f.wheelY - t.wheelRadius;
    // The body rides just above the axles, so the wheels show below it and at its sides.
    f.bodyBottom = f.wheelY + 0.1f;
    f.bodyTop = f.bodyBottom + carDesign.look.height;
    f.halfLength = carDesign.look.length * 0.5f;
    f.halfWidth = carDesign.look.width * 0.5f;
    f.frontAxle = f.halfLength - carDesign.look.length * 0.2f;
    f.rearAxle = -f.halfLength + carDesign.look.length * 0.17f;
    f.wheelX = f.halfWidth - 0.04f;
    return f;
}

std::shared_ptr<engine::Mesh> BodyMesh(const CarDesign& carDesign, const CarFrame& f) {
    MeshKit kit;
    const CarLook& look = carDesign.look;
    const float L = look.length, W = look.width, H = look.height;
    const float midY = (f.bodyBottom + f.bodyTop) * 0.5f;
    const Color dark = Color::Lerp(look.body, Color::Black(), 0.45f);
    const Color glass = look.cabin;
    const Color lights(1.0f, 0.96f, 0.8f), tail(0.85f, 0.08f, 0.1f);
    float cabinZ = -0.05f * L, cabinLength = 0.42f * L, cabinHeight = 0.42f, cabinTaper = 0.12f;
    if (look.shape == "wedge") {
        // Low nose rising to a flat tail, cabin set back.
        kit.TaperedBox({0, midY, 0}, {W, H, L}, 0.08f, H * 0.55f, look.body);
        cabinZ = -0.14f * L;
        cabinLength = 0.36f * L;
        cabinHeight = 0.34f;
        cabinTaper = 0.2f;
    } else if (look.shape == "muscle") {
        // Long bonnet with a raised scoop, cabin far back.
        kit.Box({0, midY, -0.2f * L}, {W, H, 0.6f * L}, look.body);
        kit.TaperedBox({0, midY, 0.3f * L}, {W, H, 0.4f * L}, 0.04f, H * 0.15f, look.body);
        kit.Box({0, f.bodyTop + 0.05f, 0.22f * L}, {0.5f, 0.12f, 0.3f * L}, dark);
        cabinZ = -0.2f * L;
        cabinLength = 0.38f * L;
    } else if (look.shape == "rally") {
        // Tall and boxy, with a roof light bar and mud flaps.
        kit.Box({0, midY, -0.08f * L}, {W, H, 0.84f * L}, look.body);
        kit.TaperedBox({0, midY - 0.04f, 0.42f * L}, {W, H - 0.08f, 0.16f * L}, 0.05f, H * 0.25f, look.body);
        cabinZ = -0.1f * L;
        cabinLength = 0.5f * L;
        cabinHeight = 0.5f;
        cabinTaper = 0.06f;
        for (float x : {-0.45f, -0.15f, 0.15f, 0.45f})
            kit.Box({x * W, f.bodyTop + cabinHeight + 0.09f, cabinZ + 0.16f * L}, {0.18f, 0.14f, 0.12f}, lights);
        for (float side : {-1.0f, 1.0f})
            kit.Box({side * (f.wheelX), f.groundY + 0.3f, f.rearAxle - 0.42f}, {0.3f, 0.4f, 0.04f}, dark);
    } else {
        // Coupé: body with a sloped bonnet.
        kit.Box({0, midY, -0.12f * L}, {W, H, 0.76f * L}, look.body);
        kit.TaperedBox({0, midY, 0.38f * L}, {W, H, 0.24f * L}, 0.06f, H * 0.35f, look.body);
    }
    // Cabin: glass with a roof of the body colour.
    kit.TaperedBox({0, f.bodyTop + cabinHeight * 0.5f, cabinZ}, {W * 0.8f, cabinHeight, cabinLength}, cabinTaper,
                   cabinHeight * 0.3f, glass);
    kit.Box({0, f.bodyTop + cabinHeight + 0.02f, cabinZ - cabinLength * 0.1f}, {W * 0.72f, 0.05f, cabinLength * 0.62f},
            look.body);
    // Accents: side skirts, bumpers, an optional stripe and rear wing.
    for (float side : {-1.0f, 1.0f})
        kit.Box({side * (W * 0.5f + 0.01f), f.bodyBottom + 0.07f, 0}, {0.04f, 0.14f, L * 0.62f}, look.accent);
    kit.Box({0, f.bodyBottom + 0.1f, f.halfLength + 0.02f}, {W * 0.96f, 0.18f, 0.08f}, look.accent);
    kit.Box({0, f.bodyBottom + 0.12f, -f.halfLength - 0.02f}, {W * 0.96f, 0.2f, 0.08f}, dark);
    if (look.stripe)
        for (float x : {-0.14f, 0.14f})
            kit.Box({x * W, f.bodyTop + 0.006f, 0.1f * L}, {0.12f * W, 0.012f, 0.75f * L}, look.accent, engine::quat(1, 0, 0, 0), false);
    if (look.spoiler) {
        kit.Box({0, f.bodyTop + 0.3f, -f.halfLength + 0.2f}, {W * 0.92f, 0.05f, 0.36f}, look.accent);
        for (float x : {-0.3f, 0.3f}) kit.Box({x * W, f.bodyTop + 0.14f, -f.halfLength + 0.22f}, {0.06f, 0.28f, 0.12f}, dark);
    }
    for (float x : {-0.36f, 0.36f}) {
        kit.Box({x * W, midY + 0.06f, f.halfLength + 0.005f}, {0.3f, 0.1f, 0.04f}, lights);
        kit.Box({x * W, midY + 0.08f, -f.halfLength - 0.005f}, {0.32f, 0.09f, 0.04f}, tail);
    }
    return std::make_shared<engine::Mesh>(kit.Build());
}

// A tyre round the x axis with a rim on each face.
std::shared_ptr<engine::Mesh> WheelMesh(const CarDesign& carDesign) {
    MeshKit kit;
    const float r = carDesign.tuning.wheelRadius, hw = kWheelWidth * 0.5f;
    constexpr int kSides = 14;
    const Color hub = Color::Lerp(carDesign.look.rims, Color::Black(), 0.5f);
    for (int i = 0; i < kSides; ++i) {
        const float a0 = static_cast<float>(i) / kSides * 2.0f * maths::kPi;
        const float a1 = static_cast<float>(i + 1) / kSides * 2.0f * maths::kPi;
        const vec3 d0(0, std::cos(a0), std::sin(a0)), d1(0, std::cos(a1), std::sin(a1));
        kit.Quad(d0 * r + vec3(-hw, 0, 0), d1 * r + vec3(-hw, 0, 0), d1 * r + vec3(hw, 0, 0), d0 * r + vec3(hw, 0, 0),
                 carDesign.look.wheels, (d0 + d1) * 0.5f);
        for (float side : {-1.0f, 1.0f}) {
            const vec3 x(side * (hw + 0.002f), 0, 0);
            kit.Quad(x + d0 * r, x + d1 * r, x + d1 * (r * 0.62f), x + d0 * (r * 0.62f), carDesign.look.wheels, vec3(side, 0, 0));
            // Spokes show as alternating faces of the rim.
            kit.Triangle(x + d0 * (r * 0.62f), x + d1 * (r * 0.62f), x, i % 2 == 0 ? carDesign.look.rims : hub, vec3(side, 0, 0));
        }
    }
    return std::make_shared<engine::Mesh>(kit.Build());
}

struct CarMeshes {
    std::shared_ptr<engine::Mesh> body, wheel, shadow;
    std::shared_ptr<engine::Material> material, shadowMaterial;
};

CarMeshes MakeMeshes(const CarDesign& carDesign) {
    const CarFrame f = FrameOf(carDesign);
    CarMeshes m{BodyMesh(carDesign, f), WheelMesh(carDesign), nullptr, engine::Material::Create(engine::Shading::Lit, Color::White()),
                nullptr};
    // A soft dark patch under the car sets it on the road.
    m.shadow = std::make_shared<engine::Mesh>(engine::Mesh::Quad(carDesign.look.width * 1.35f, carDesign.look.length * 1.2f));
    m.shadowMaterial = engine::Material::Create(engine::Shading::Sprite, Color(0.0f, 0.0f, 0.0f, 0.55f));
    m.shadowMaterial->texture = engine::pictures::SoftDot(64);
    return m;
}

void BuildCarWith(engine::SceneObject& root, const CarDesign& carDesign, int slot, const CarMeshes& meshes) {
    engine::Runtime& rt = root.runtime();
    const int carLayer = rt.layers().Define("Car");
    const CarFrame f = FrameOf(carDesign);
    root.SetTag("Car");
    root.SetLayer(carLayer);
    auto child = [&](const char* name, vec3 local) {
        auto* o = rt.CreateObject(name, root.transform());
        o->SetLayer(carLayer);
        o->transform()->SetLocalPosition(local);
        return o;
    };

    auto* rb = root.AddComponent<engine::Body3D>();
    rb->SetMass(carDesign.tuning.mass);
    rb->SetCenterOfMass(carDesign.tuning.centerOfMass);
    auto* box = root.AddComponent<engine::Box3D>();
    const float bodyFront = f.frontAxle - 0.02f;
    box->size = {carDesign.look.width, f.bodyTop - f.bodyBottom, bodyFront + f.halfLength};
    box->center = {0.0f, (f.bodyTop + f.bodyBottom) * 0.5f, (bodyFront - f.halfLength) * 0.5f};

    // The nose object sits just ahead of the car; the capsule it carries fills the nose
    // between the front axle and the bumper.
    const vec3 noseAt(0.0f, -0.1f, f.halfLength + 0.05f);
    auto* nose = child("FrontCapsule", noseAt);
    auto* capsule = nose->AddComponent<engine::Capsule3D>();
    capsule->direction = 0;
    capsule->radius = 0.25f;
    capsule->height = std::max(0.6f, 2.0f * (f.wheelX - kWheelWidth));
    capsule->center = vec3(0.0f, f.bodyBottom + 0.25f, f.frontAxle + 0.4f) - noseAt;

    auto* shadow = child("Shadow", {0.0f, f.groundY + 0.04f, 0.0f});
    shadow->transform()->SetLocalAngles({90.0f, 0.0f, 0.0f});
    shadow->AddComponent<engine::MeshHolder>()->mesh = meshes.shadow;
    shadow->AddComponent<engine::MeshDrawer>()->material = meshes.shadowMaterial;

    auto* bodyObj = child("Body", {0, 0, 0});
    bodyObj->AddComponent<engine::MeshHolder>()->mesh = meshes.body;
    bodyObj->AddComponent<engine::MeshDrawer>()->material = meshes.material;

    // The player driver goes first, so it writes the intent just before the car reads it.
    root.AddComponent<platform::PlayerDriver>();
    auto* vc = root.AddComponent<platform::VehicleController>();
    vc->playerNumber = slot;
    vc->paint = carDesign.look.body;
    vc->tuning = carDesign.tuning;
    vc->Force = carDesign.force;
    vc->intent.turnRate = carDesign.turnRate;
    const char* mountNames[4] = {"Wheel_FR_Mount", "Wheel_FL_Mount", "Wheel_RR_Mount", "Wheel_RL_Mount"};
    const char* wheelNames[4] = {"Wheel_FR", "Wheel_FL", "Wheel_RR", "Wheel_RL"};
    const vec3 mounts[4] = {{f.wheelX, 0.0f, f.frontAxle + 0.03f}, {-f.wheelX, 0.0f, f.frontAxle + 0.03f},
                            {f.wheelX, 0.0f, f.rearAxle}, {-f.wheelX, 0.0f, f.rearAxle}};
    for (int i = 0; i < 4; ++i) {
        vc->RayCastWheels.emplace_back(child(mountNames[i], mounts[i]));
        auto* wheel = child(wheelNames[i], mounts[i] + vec3(0, f.wheelY, 0));
        wheel->AddComponent<engine::MeshHolder>()->mesh = meshes.wheel;
        wheel->AddComponent<engine::MeshDrawer>()->material = meshes.material;
        vc->wheelVisuals.emplace_back(wheel);
    }
    vc->frontCapsuleCollider = nose;
    vc->camTarget = child("CamTarget", {0.0f, 0.3f, 0.0f});
    auto* pivot = child("SelectionPivot", {0.0f, f.groundY, 0.0f});
    pivot->AddComponent<platform::pivotCarSelection>();
    vc->selectionPivot = pivot;
    // Origins of the computer driver's right-side contact rays, just outside the body.
    child("Pivot_CheckCollision_FrontRight", {f.halfWidth + 0.06f, f.bodyBottom + 0.25f, f.frontAxle});
    child("Pivot_CheckCollision_RearRight", {f.halfWidth + 0.06f, f.bodyBottom + 0.25f, f.rearAxle});

    auto sound = [&](const char* name, const char* clip, bool loop, float volume) {
        auto* s = child(name, {0, 0, 0})->AddComponent<engine::AudioSource>();
        s->SetClip(clip);
        s->loop = loop;
        s->volume = volume;
        return s;
    };
    vc->engineSound = sound("EngineSound", "engine_hum", true, 0.4f);
    vc->skidSound = sound("SkidSound", "skid", true, 0.0f);
    vc->impactSound = sound("ImpactSound", "impact", false, 0.8f);

    root.AddComponent<platform::PathFollower>();
}

}  // namespace

void BuildCar(engine::SceneObject& root, const CarDesign& carDesign, int slot) { BuildCarWith(root, carDesign, slot, MakeMeshes(carDesign)); }

void RegisterCarTemplates(engine::Runtime& runtime, const CarCatalog& catalog, CarFurnisher furnish) {
    for (std::size_t s = 0; s < catalog.slots.size(); ++s)
        for (const CarDesign& carDesign : catalog.slots[s]) {
            const int slot = static_cast<int>(s) + 1;
            // Meshes are made once and shared by every copy of the car.
            auto meshes = std::make_shared<CarMeshes>(MakeMeshes(carDesign));
            runtime.RegisterTemplate(carDesign.name, [carDesign, slot, meshes, furnish](engine::SceneObject& root) {
                BuildCarWith(root, carDesign, slot, *meshes);
                if (furnish) furnish(root, carDesign, slot);
            });
        }
}

}  // namespace scenes
