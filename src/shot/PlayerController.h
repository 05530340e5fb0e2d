#pragma once
// The ball: press anywhere, drag to aim (an arrow shows direction, strength and whether a
// launch is possible), release to launch it with a force proportional to the drag; each
// launch spends a stroke. Without a pointer: Left/Right (or a pad's stick x) turn the aim,
// Up/Down (or the stick's y) set the strength, shown by the same arrow from the ball, and
// Space (or the pad's south button) launches through the same launch as a drag. A press on a
// button of the screens starts no drag. The wind pushes the ball while it is in the air. When no strokes
// are left and the ball has come to rest, PlayerDied is raised once and the game ends.
//
// Sits on the object tagged "Player" with a Body2D, a Circle2D and (on it or a
// child) a TrailDrawer. The manager enables it while a game is played; disabled it does
// nothing each frame.
#include <cstdint>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Layers.h"
#include "engine/core/Maths.h"
#include "engine/core/Ref.h"
#include "platform/PerRuntime.h"

namespace engine {
class Circle2D;
class Body2D;
class SceneObject;
class TrailDrawer;
}  // namespace engine

namespace shot {

class CameraFollow;

class PlayerController : public engine::Component {
public:
    // Raised once when the ball has run out of strokes and rests; one event per runtime
    // (`PlayerDied.Of(runtime)`).
    static platform::PerRuntime<engine::Event<>> PlayerDied;

    engine::vec3 lastPosition{0.0f};  // world point under the pointer when it was pressed
    engine::vec3 newPosition{0.0f};   // world point under the pointer now, while dragging
    bool trackMouse = false;          // a drag is in progress
    float force = 0.0f;               // launch force per world unit of drag (copied)
    engine::Ref<engine::SceneObject> invisibleArrow;  // turns with the drag around the ball (copied)
    engine::Ref<engine::SceneObject> arrow;           // the visible aim arrow (copied)
    engine::Ref<engine::Body2D> myRB;            // the ball's rigid body
    engine::Ref<engine::SceneObject> targetInArrow;   // the launch goes from the ball towards it
    engine::Ref<engine::SceneObject> targetArrow;     // where the arrow's head is drawn
    bool canDrag = true;              // the ball rests and the camera is still: a launch is allowed
    int hitcount = 0;                 // strokes left
    engine::Color isNotMoving;        // arrow colour while a launch is not possible (copied)
    engine::Color isMoving;           // arrow colour while a launch is possible (copied)
    float checkRate = 0.2f;           // seconds between rest checks (copied)
    double startTime = 0.0;           // game time of the next rest check
    engine::vec3 currentPlayerPosition{0.0f};  // ball position at the last rest check
    engine::Ref<engine::SceneObject> checkGround;  // probe point of the ground test (copied)
    float checkGroundRadius = 0.0f;   // probe radius, world units (copied)
    engine::LayerMask layer = 0;      // layers that count as ground (copied)
    bool isGrounded = false;          // result of the last ground test
    engine::Ref<engine::Circle2D> cCollider;  // the ball's collider
    bool checkTwo = false;            // the death has been announced already
    bool canHit = true;               // launches allowed by the terrain and the camera
    bool isHoldingMouse = false;      // this press began while the camera moved: ignored until released
    engine::Ref<engine::TrailDrawer> trailRender;  // the ball's trail
    float timeTrail = 0.0f;           // the trail's normal length, seconds

    // Aiming without a pointer: the aim's angle (degrees, counter-clockwise from +x) and its
    // strength (world units of drag it stands for), kept from one stroke to the next.
    float keyAngle = 45.0f;
    float keyStrength = 2.5f;
    float keyTurnSpeed = 60.0f;     // degrees per second at full deflection
    float keyStrengthSpeed = 2.0f;  // world units per second at full deflection
    float minKeyStrength = 0.3f;
    float maxKeyStrength = 7.0f;
    bool keyAiming = false;         // the keys aim (since their last use; a press ends it)

    // Raises PlayerDied.
    void Die();
    // Clears the trail while the ball is put back: time 0, then its normal time again after
    // timeTrail + 0.03 s.
    void DisableTrail();
    // The rest check (every checkRate seconds): sets canDrag.
    void CheckObjectMoving();
    // Press, drag and release.
    void MouseInput();
    // The keys' and the pad's aim and launch.
    void KeyInput();
    // World point under a screen point (pixels), on the ball's depth.
    engine::vec3 PointerToWorld(engine::vec2 screen) const;

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    engine::Routine CRDeathCheck();
    engine::Routine CRDisableTrail();
    bool CameraMoving();
    void SetArrowColour(const engine::Color& c);
    // The launch towards the invisible arrow's target with `dragLength` world units of drag,
    // when the ball may be launched: the push, the stroke, the report and the sound.
    void Launch(float dragLength);
    // Turns the visible arrow to `angle` degrees with a shaft of `length` world units.
    void ShapeArrow(float angle, float length);
    bool PressOnWidget() const;

    engine::Ref<CameraFollow> follow_;
    std::int64_t enabledFrame_ = -1;  // the keys that started the game launch nothing
    bool keyLaunched_ = false;        // launched by key; the ball has not yet flown
};

}  // namespace shot
