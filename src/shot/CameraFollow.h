#pragma once
// The shot game's main camera: it shows one terrain segment at a time (the view is exactly one
// segment wide, because it writes its visible width into the tuning record before the terrain
// builds), and after each completed hole pans sideways to the new segment, then settles
// vertically on its surface. Launches are blocked while it moves.
#include "engine/core/Component.h"
#include "engine/core/Maths.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
class SceneObject;
}  // namespace engine

namespace shot {

class GroundManager;

class CameraFollow : public engine::Component {
public:
    engine::Ref<GroundManager> groundManager;  // set in the scene
    engine::Ref<engine::Camera> cam;           // the main camera, taken at start
    engine::vec3 start{0.0f};                  // position at the end of the last move: the pan's base
    engine::Ref<engine::SceneObject> player;   // the ball (tag "Player")
    bool isMoving = false;                     // a pan or settle runs; launches wait
    float height = 0.0f;                       // visible height, world units
    float width = 0.0f;                        // visible width, world units
    // The half height the framing over the terrain is measured from (a landscape view's); a
    // camera taller than it shows the difference as sky above. 0: the camera's own.
    float framingHalfHeight = 0.0f;

    // Pans to the segment the ball has just been put on (after a completed hole).
    void Move();
    // The pan over `moveTime` seconds by `cal` world units in x, then the settle on the
    // current segment's surface; sets the ball's canHit when done.
    engine::Routine CRMoving(float moveTime, float cal);

    // World units per second of the vertical settle.
    static constexpr float kSettleSpeed = 30.0f;

protected:
    void OnFirstFrame() override;
};

}  // namespace shot
