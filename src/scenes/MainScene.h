#pragma once
// Steps of the shot game's scene "Main" that the shot game's test scenes build on, so they wire
// the ground, the ball and the aim arrows exactly as the game does.
#include <memory>

#include "engine/core/Runtime.h"

namespace engine {
class Body2D;
class Material;
class SpriteDrawer;
class TrailDrawer;
}  // namespace engine
namespace shot {
class GameManager;
class GroundManager;
class PlayerController;
}  // namespace shot

namespace scenes {

inline constexpr float kShotBallRadius = 0.35f;  // world units

// The rules of the terrain, the wind and the camera's framing on the manager; `halfHeight` is
// the camera's orthographic half height (world units).
void TuneShotPlay(shot::GameManager& gm, engine::LayerMask groundLayer, float halfHeight, float skyAbove = 0.0f);

// The ground registry and the three terrain segments (the preview to the right of the first
// playable one, the playable one, and the third behind them), each with its surface band drawn
// in `edge`.
struct ShotGround {
    shot::GroundManager* registry = nullptr;
    engine::SceneObject *preview = nullptr, *playable = nullptr, *third = nullptr;
};
ShotGround BuildShotGround(engine::Runtime& rt, int groundLayer, float viewWidth, const std::shared_ptr<engine::Material>& edge);

// The ball at `position`: its body, its controller (handed to the manager), its shaded look with
// a trail, and the ground probe under it.
struct ShotBall {
    engine::SceneObject* ball = nullptr;
    engine::Body2D* body = nullptr;
    shot::PlayerController* control = nullptr;
    engine::SpriteDrawer* look = nullptr;
    engine::TrailDrawer* trail = nullptr;
};
ShotBall BuildShotBall(engine::Runtime& rt, shot::GameManager& gm, int playerLayer, engine::vec3 position);

// The visible aim arrow and the invisible one the launch follows, handed to the manager.
void BuildAimArrows(engine::Runtime& rt, shot::GameManager& gm);

}  // namespace scenes
