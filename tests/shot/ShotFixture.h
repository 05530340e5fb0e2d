#pragma once
// Small shot-game scenes for the tests: a ball with its aim arrows and the manager, tuned and
// wired by the "Main" scene's own steps, optionally on a flat floor, or on the real terrain
// with its camera, ground registry and three segments. The camera is the tests' own (a plain
// orthographic one, ten units up from the centre).
#include <gtest/gtest.h>

#include "engine/physics2d/Body2D.h"
#include "engine/physics2d/Circle2D.h"
#include "engine/physics2d/Polygon2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/testing/TestRuntime.h"
#include "progress/ScoreManager.h"
#include "scenes/MainScene.h"
#include "shot/CameraFollow.h"
#include "shot/GameManager.h"
#include "shot/GroundManager.h"
#include "shot/PlaneGen1.h"
#include "shot/PlaneGen2.h"
#include "shot/PlaneGen3.h"
#include "shot/PlayerController.h"

namespace shot_test {

using namespace engine;

constexpr float kOrtho = 10.0f;
constexpr float kRadius = scenes::kShotBallRadius;

struct ShotScene {
    enum class Ground { None, Floor, Terrain };

    explicit ShotScene(Ground ground = Ground::Floor, std::uint64_t seed = 1, float frameTime = 1.0f / 60.0f)
        : rt(seed, frameTime) {
        rt.log().SetEcho(false);
        Runtime& r = rt.runtime();
        const int groundLayer = r.layers().Define("Ground");
        const int playerLayer = r.layers().Define("Player");
        Runtime::BuildScope scope(r);

        if (ground == Ground::Terrain) score = r.CreateObject("ScoreManager")->AddComponent<progress::ScoreManager>();

        auto* camObj = r.CreateObject("Main Camera");
        camObj->SetTag("MainCamera");
        cam = camObj->AddComponent<Camera>();
        cam->orthographic = true;
        cam->halfHeight = kOrtho;
        if (ground == Ground::Terrain) follow = camObj->AddComponent<shot::CameraFollow>();

        gm = r.CreateObject("Game Manager")->AddComponent<shot::GameManager>();
        scenes::TuneShotPlay(*gm, Layers::Bit(groundLayer), kOrtho);

        if (ground == Ground::Floor) {
            // A wide flat floor whose top is at y 0.
            auto* floor = r.CreateObject("Floor");
            floor->SetLayer(groundLayer);
            const vec2 box[] = {{-500, -5}, {500, -5}, {500, 0}, {-500, 0}};
            floor->AddComponent<Polygon2D>()->SetPoints(box);
        } else if (ground == Ground::Terrain) {
            const float viewWidth = 2.0f * kOrtho * r.display().aspect();
            const scenes::ShotGround g =
                scenes::BuildShotGround(r, groundLayer, viewWidth, Material::Create(Shading::UnlitColor));
            grounds = g.registry;
            follow->groundManager = grounds;
            g1 = g.preview->GetComponent<shot::PlaneGen1>();
            g2 = g.playable->GetComponent<shot::PlaneGen2>();
            g3 = g.third->GetComponent<shot::PlaneGen3>();
        }

        const scenes::ShotBall b = scenes::BuildShotBall(r, *gm, playerLayer, {0, kRadius, 5});
        ball = b.ball;
        body = b.body;
        control = b.control;
        scenes::BuildAimArrows(r, *gm);
    }

    Runtime& runtime() { return rt.runtime(); }
    // World units to screen pixels of the main camera.
    float PixelsPerUnit() const { return static_cast<float>(cam->pixelHeight()) / (2.0f * kOrtho); }
    vec2 Screen(vec3 world) const {
        const vec3 s = cam->WorldToPixel(world);
        return {s.x, s.y};
    }
    // Starts a game and waits until the ball may be launched.
    void StartAndSettle() {
        gm->StartGame();
        ASSERT_TRUE(rt.StepUntil([&] { return control->canDrag && frames() > 30; }, 600)) << "the ball never rested";
    }
    // Press at `from` (pixels), drag to `to` over a few frames, release.
    void Drag(vec2 from, vec2 to) {
        rt.Pointer(from);
        rt.Press(Key::Mouse0);
        rt.Step();
        for (int i = 1; i <= 5; ++i) {
            rt.Pointer(from + (to - from) * (static_cast<float>(i) / 5.0f));
            rt.Step();
        }
        rt.Release(Key::Mouse0);
        rt.Step();
    }
    int frames() { return static_cast<int>(rt.runtime().time().frameCount); }
    // World position of outline point `i` of a segment.
    static vec3 World(const shot::TerrainSegment& s, int i) {
        return s.transform()->ToWorldPoint((*s.vertices)[static_cast<std::size_t>(i)]);
    }
    shot::TerrainSegment& Current() {
        return grounds->currentGround == 1 ? static_cast<shot::TerrainSegment&>(*g1) : *g2;
    }
    // Puts the ball at rest at the bottom of the current hole.
    void DropIntoHole() {
        shot::TerrainSegment& s = Current();
        const vec3 low = World(s, s.middlePoint);
        ball->transform()->SetPosition({low.x, low.y + kRadius + 0.05f, 5});
        body->SetVelocity({0, 0});
    }

    engine::testing::TestRuntime rt;
    progress::ScoreManager* score = nullptr;
    Camera* cam = nullptr;
    shot::CameraFollow* follow = nullptr;
    shot::GameManager* gm = nullptr;
    shot::GroundManager* grounds = nullptr;
    shot::PlaneGen1* g1 = nullptr;
    shot::PlaneGen2* g2 = nullptr;
    shot::PlaneGen3* g3 = nullptr;
    SceneObject* ball = nullptr;
    Body2D* body = nullptr;
    shot::PlayerController* control = nullptr;
};

}  // namespace shot_test
