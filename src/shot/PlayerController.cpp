/*
 * Turns pointer drags, keys and pad input into launches of the ball, and announces its death when
 * the strokes are used up. Each frame tests the ground, checks for rest, applies wind and then
 * reads input. The timed rest check decides canDrag, on which launching, the arrow's colour and
 * the death check all depend. Both ways of aiming turn the invisible arrow at the ball, and Launch
 * takes its direction from a point on that arrow. Outside events reach it through the terrain
 * segments, which have the trail hidden before they move the ball.
 */
#include "shot/PlayerController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics2d/Body2D.h"
#include "engine/physics2d/Circle2D.h"
#include "engine/physics2d/Physics2DWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteDrawer.h"
#include "engine/render/TrailDrawer.h"
#include "engine/ui/EventSystem.h"
#include "platform/SoundManager.h"
#include "shot/CameraFollow.h"
#include "shot/GameManager.h"
#include "shot/PlaneGen1.h"
#include "shot/PlaneGen2.h"
#include "shot/ShotReport.h"

namespace shot {

platform::PerRuntime<engine::Event<>> PlayerController::PlayerDied;

namespace {
constexpr const char* kFire = "Fire1";
constexpr float kBallDepth = 5.0f;  // z of the ball and of the terrain
}  // namespace

void PlayerController::OnEnabled() {
    // KeyInput ignores a launch key in this frame, so the press that started the game does not
    // also spend a stroke.
    enabledFrame_ = time().frameCount;
    trailRender = object()->FindInTree<engine::TrailDrawer>(true);
    // A trail caught in the middle of its reset keeps the length it had before.
    if (auto* t = trailRender.get(); t && t->time > 0.0f) timeTrail = t->time;
    PlaneGen1::ResetPositionPlayer.Of(runtime()).Add(this, &PlayerController::DisableTrail);
    PlaneGen2::ResetPositionPlayer.Of(runtime()).Add(this, &PlayerController::DisableTrail);
}

void PlayerController::OnDisabled() {
    PlaneGen1::ResetPositionPlayer.Of(runtime()).Remove(this, &PlayerController::DisableTrail);
    PlaneGen2::ResetPositionPlayer.Of(runtime()).Remove(this, &PlayerController::DisableTrail);
}

void PlayerController::OnFirstFrame() {
    GameManager* gm = GameManager::Instance(runtime());
    if (!gm) {
        log().Warning("PlayerController: no GameManager; the ball keeps its own values.");
    } else {
        checkGround = gm->checkGround;
        checkGroundRadius = gm->checkGroundRadius;
        layer = gm->groundLayer;
        invisibleArrow = gm->inviArrow;
        arrow = gm->dragArrow;
        targetArrow = gm->targetArrow;
        targetInArrow = gm->targetInArrow;
        hitcount = gm->numberOfStroke;
        force = gm->force;
        isMoving = gm->isMoving;
        isNotMoving = gm->isNotMoving;
        checkRate = gm->checkRate;
    }
    const engine::vec3 p = transform()->position();
    transform()->SetPosition({p.x, p.y, kBallDepth});
    // The first rest check waits until the clock has passed this moment.
    startTime = time().time;
    myRB = object()->GetComponent<engine::Body2D>();
    if (auto* a = arrow.get()) a->SetLive(false);
    cCollider = object()->GetComponent<engine::Circle2D>();
    if (auto* c = cCollider.get(); c && gm) {
        auto material = c->surface();
        if (!material) {
            material = std::make_shared<engine::Surface2D>();
            c->SetSurface(material);
        }
        material->SetFriction(gm->friction);
        material->SetBounce(gm->bounciness);
    }
    report::Set(runtime(), "strokes_left", hitcount);
}

void PlayerController::OnFrame() {
    // 1. Ground test.
    if (auto* probe = checkGround.get()) {
        const engine::vec3 c = probe->transform()->position();
        isGrounded = engine::Physics2DWorld::Of(runtime()).OverlapCircle({c.x, c.y}, checkGroundRadius, layer) != nullptr;
    } else {
        // Without a probe the ball counts as airborne, so the wind acts on it even at rest.
        isGrounded = false;
    }
    // 2. Rest check.
    CheckObjectMoving();
    // 3. Wind, while in the air; once a frame, so the push grows with the frame rate.
    if (!isGrounded) {
        const GameManager* gm = GameManager::Instance(runtime());
        if (auto* rb = myRB.get(); rb && gm) rb->Push({-gm->windForce, 0.0f}, engine::PushKind2D::Force);
    }
    // 4. Out of strokes and resting: a death check (the second wait lets a hole add strokes).
    if (canDrag && hitcount == 0) StartRoutine(CRDeathCheck());
    // 5. Pointer, keys and pad.
    MouseInput();
    // Runs after MouseInput, so a press that starts a drag in this frame already shuts out the
    // keys.
    KeyInput();
    // 6.
    if (isHoldingMouse && input().ButtonWentUp(kFire)) isHoldingMouse = false;
    // 7.
    if (CameraMoving())
        if (auto* a = arrow.get()) a->SetLive(false);
}

bool PlayerController::CameraMoving() {
    // The lookup repeats until a camera with a CameraFollow is found and is then remembered; until
    // then the camera counts as still.
    if (!follow_) {
        if (engine::Camera* cam = engine::Camera::main(runtime())) follow_ = cam->object()->GetComponent<CameraFollow>();
    }
    const CameraFollow* f = follow_.get();
    return f && f->isMoving;
}

void PlayerController::CheckObjectMoving() {
    // Between checks canDrag keeps its last result, so it can lag behind the ball by up to
    // checkRate seconds.
    if (!(time().time > startTime)) return;
    canDrag = false;
    // The ball rests when its distance from the origin changed by less than 0.0008 since the
    // previous check; at a checkRate of 0.2 s that is about 0.004 units per second.
    const engine::vec3 p = transform()->position();
    // Only the distances from the origin are compared, as the game always did.
    if (std::abs(glm::length(currentPlayerPosition) - glm::length(p)) < 0.0008f) {
        // A resting ball still has to wait for the camera. A button held during the move sets
        // isHoldingMouse, which pauses pointer and key aiming until OnFrame sees the release.
        if (!CameraMoving())
            canDrag = true;
        else if (input().ButtonHeld(kFire))
            isHoldingMouse = true;
    }
    currentPlayerPosition = p;
    startTime = time().time + checkRate;
}

engine::vec3 PlayerController::PointerToWorld(engine::vec2 screen) const {
    engine::Camera* cam = engine::Camera::main(runtime());
    if (!cam) return engine::vec3(screen, kBallDepth);
    // The distance from the camera to the ball's plane, so that the pixel maps onto that plane: a
    // camera at z -10 gives 5 - (-10) = 15.
    const float depth = kBallDepth - cam->transform()->position().z;
    engine::vec3 p = cam->PixelToWorld({screen.x, screen.y, depth});
    p.z = kBallDepth;
    return p;
}

void PlayerController::SetArrowColour(const engine::Color& c) {
    engine::SceneObject* a = arrow.get();
    if (!a) return;
    for (const char* part : {"Body", "Head"})
        if (engine::Transform* t = a->transform()->Find(part))
            for (auto* sr : t->object()->FindAllInTree<engine::SpriteDrawer>(true)) sr->color = c;
}

void PlayerController::MouseInput() {
    if (isHoldingMouse) return;
    engine::Camera* cam = engine::Camera::main(runtime());
    const engine::vec2 pointer = input().pointerPosition();
    const engine::vec3 ball = transform()->position();

    if (input().ButtonWentDown(kFire) && !PressOnWidget()) {
        trackMouse = true;
        keyAiming = false;
        if (auto* a = arrow.get()) a->SetLive(true);
        lastPosition = PointerToWorld(pointer);
        if (auto* inv = invisibleArrow.get()) inv->transform()->SetPosition(ball);
        // The visible arrow sits where the press was made, while the invisible one sits on the
        // ball and gives the launch direction.
        if (auto* a = arrow.get()) a->transform()->SetPosition(lastPosition);
    }

    // A release only counts for a drag that began with a press: the release of a press that
    // started the game, or of one made before the ball was controlled, spends nothing.
    if (input().ButtonWentUp(kFire) && trackMouse) {
        trackMouse = false;
        // The release is handled before the tracking below, so newPosition and the invisible
        // arrow's angle both date from the last tracked frame, and strength and direction belong
        // together.
        Launch(glm::length(newPosition - lastPosition));
        if (auto* a = arrow.get()) a->SetLive(false);
    }

    if (trackMouse) {
        newPosition = PointerToWorld(pointer);
        engine::vec2 d = pointer;
        if (cam) {
            // The press point is kept in world units and turned back into pixels each frame, so
            // the angle is measured on the screen from where that point now appears.
            const engine::vec3 s = cam->WorldToPixel(lastPosition);
            d -= engine::vec2(s.x, s.y);
        }
        // Radians to degrees: a pointer 100 pixels right of and 100 above the press point gives
        // 45.
        const float angle = std::atan2(d.y, d.x) * 57.29578f;
        if (auto* inv = invisibleArrow.get()) {
            inv->transform()->SetAngles({0.0f, 0.0f, angle});
            inv->transform()->SetPosition(ball);
        }
        ShapeArrow(angle, glm::length(newPosition - lastPosition));
        SetArrowColour(canDrag && hitcount >= 1 ? isMoving : isNotMoving);
    }
}

bool PlayerController::PressOnWidget() const {
    const auto* events = runtime().FindComponent<engine::EventSystem>();
    // Without an event system no press counts as being on a widget, so each press may start a
    // drag.
    return events && events->WidgetAt(input().pointerPosition()) != nullptr;
}

void PlayerController::ShapeArrow(float angle, float length) {
    engine::SceneObject* a = arrow.get();
    if (!a) return;
    a->transform()->SetAngles({0.0f, 0.0f, angle});
    if (engine::Transform* body = a->transform()->Find("Body")) {
        const engine::vec3 s = body->localScale();
        // The length is set before the head is placed, so a target that hangs from the arrow has
        // already moved when its position is read.
        body->SetLocalScale({length, s.y, 1.0f});
    }
    if (engine::Transform* head = a->transform()->Find("Head"))
        if (auto* target = targetArrow.get()) head->SetPosition(target->transform()->position());
}

void PlayerController::Launch(float dragLength) {
    const engine::vec3 ball = transform()->position();
    engine::vec2 dir(0.0f);
    if (auto* target = targetInArrow.get()) {
        const engine::vec3 t = target->transform()->position();
        const engine::vec2 d(t.x - ball.x, t.y - ball.y);
        const float l = glm::length(d);
        // Reduced to unit length, so the strength comes from force and dragLength alone: a force
        // of 200 and a drag of 3 push with 600. The test avoids dividing by zero when the target
        // lies exactly on the ball.
        if (l > 0.0f) dir = d / l;
    }
    // The ball must rest, have a stroke left and have canHit, which the camera sets once it has
    // settled on the segment. A refused launch costs nothing.
    if (!(canDrag && hitcount >= 1 && canHit)) return;
    if (auto* rb = myRB.get()) rb->Push(dir * force * dragLength, engine::PushKind2D::Force);
    hitcount -= 1;
    report::Set(runtime(), "strokes_left", hitcount);
    report::Count(runtime(), "strokes_used");
    if (auto* sound = platform::SoundManager::Instance(runtime()))
        sound->PlaySound(sound->hitSound, /*special=*/false, /*autoScale=*/true, 1.0f);
}

void PlayerController::KeyInput() {
    if (trackMouse || isHoldingMouse) return;
    const engine::Input& in = input();
    using engine::Key;
    // Keys give -1, 0 or 1, and opposite keys cancel out. The stick counts only beyond 0.2 and
    // when it is stronger than the keys: 0.6 is used alone, but a held key keeps its full 1.
    auto axis = [&](Key minus, Key plus, const char* stick) {
        float v = (in.KeyHeld(plus) ? 1.0f : 0.0f) - (in.KeyHeld(minus) ? 1.0f : 0.0f);
        const float pad = in.RawAxis(stick);
        if (std::abs(pad) > 0.2f && std::abs(pad) > std::abs(v)) v = pad;
        return v;
    };
    const float turn = axis(Key::LeftArrow, Key::RightArrow, "Joystick1Axis1");  // clockwise +
    const float grow = axis(Key::DownArrow, Key::UpArrow, "Joystick1Axis2");
    const bool launch = (in.KeyWentDown(Key::Space) || in.KeyWentDown(Key::JoystickButton16)) &&
                        time().frameCount != enabledFrame_;
    // Key aiming stays on without further input until a pointer press ends it.
    if (turn != 0.0f || grow != 0.0f || launch) keyAiming = true;
    if (!keyAiming) return;
    // After a launch the arrow waits until the ball has flown and rests again.
    if (keyLaunched_) {
        // canDrag stays true until the next rest check sees the ball move. Without this wait the
        // arrow would come back at once, and a second press could spend another stroke on the same
        // rest.
        if (canDrag) return;
        keyLaunched_ = false;
    }
    const float dt = time().frameSeconds;
    // Angles grow anticlockwise, so a turn to the right is subtracted. Adding 360 first keeps the
    // result from going negative: 1 degree less 3 becomes 358.
    keyAngle = std::fmod(keyAngle - turn * keyTurnSpeed * dt + 360.0f, 360.0f);
    keyStrength = std::clamp(keyStrength + grow * keyStrengthSpeed * dt, minKeyStrength, maxKeyStrength);

    const engine::vec3 ball = transform()->position();
    if (auto* inv = invisibleArrow.get()) {
        // Turned before the launch below, because Launch reads its direction from a point on this
        // arrow.
        inv->transform()->SetAngles({0.0f, 0.0f, keyAngle});
        inv->transform()->SetPosition(ball);
    }
    const bool ready = canDrag && hitcount >= 1 && canHit;
    if (engine::SceneObject* a = arrow.get()) {
        // While no launch is possible the arrow still appears as long as the player turns or
        // resizes it, in the isNotMoving colour.
        a->SetLive(ready || turn != 0.0f || grow != 0.0f);
        a->transform()->SetPosition(ball);
        ShapeArrow(keyAngle, keyStrength);
        SetArrowColour(ready ? isMoving : isNotMoving);
    }
    if (launch && ready) {
        // The strength stands in for a drag length in world units, so a key launch equals a
        // pointer drag as long as the arrow shown.
        Launch(keyStrength);
        keyLaunched_ = true;
        if (auto* a = arrow.get()) a->SetLive(false);
    }
}

void PlayerController::Die() { PlayerDied.Of(runtime()).Raise(); }

// OnFrame starts one of these in each frame the ball rests without strokes, so many wait side by
// side; checkTwo lets only the first to finish announce the death.
engine::Routine PlayerController::CRDeathCheck() {
    // Right after the last launch canDrag can still be true from before it. With a checkRate of
    // 0.2 s this wait spans a newer rest check, so a ball in flight ends the routine below.
    co_await engine::Seconds(0.5);
    if (!canDrag) co_return;
    co_await engine::Seconds(0.5);
    if (hitcount == 0 && !checkTwo) {
        checkTwo = true;
        Die();
    }
}

void PlayerController::DisableTrail() { StartRoutine(CRDisableTrail()); }

engine::Routine PlayerController::CRDisableTrail() {
    if (auto* t = trailRender.get()) {
        // The ball is about to be moved back to the platform, and a live trail would draw a streak
        // across the jump. Zero length stops new trail, and Clear drops what is already drawn.
        t->time = 0.0f;
        t->Clear();
    }
    // The trail stays off a little longer than its own length: 0.5 s of trail waits 0.53 s.
    co_await engine::Seconds(timeTrail + 0.03f);
    if (auto* t = trailRender.get()) t->time = timeTrail;
}

}  // namespace shot
