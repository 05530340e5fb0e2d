/*
 * Drives a computer car by writing steer, turn rate, throttle and brake into its vehicle
 * controller's intent. On a physics step rays look for obstacles and for a car on the right flank,
 * then the steering aims at a target object or away from the obstacle. Slower reactions, namely
 * backing up, giving way and coasting after a hit, are routines that run over frames and reach the
 * step through shared flags such as CarMoveForward and b_contactWithOtherCar. The difficulty table
 * sets how far and how often the car strays from its ideal line, speed and turning.
 */
#include "race/CarAI.h"

#include <algorithm>
#include <string>

#include "engine/base/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics3d/Body3D.h"
#include "engine/physics3d/Physics3DWorld.h"
#include "engine/physics3d/Shape3D.h"
#include "engine/settings/SettingsStore.h"
#include "platform/StoredKeys.h"
#include "platform/racingkit/PathFollower.h"
#include "platform/racingkit/VehicleController.h"
#include "race/CheckOtherCarCollision.h"
#include "race/DifficultyManager.h"

namespace race {

using engine::vec2;
using engine::vec3;
namespace maths = engine::maths;

namespace {

constexpr const char* kNull = "Null";
constexpr const char* kLeft = "Left";
constexpr const char* kRight = "Right";

constexpr float kMovingSpeed = 0.2f;         // local forward speed that counts as moving, wu/s
constexpr float kDeadBand = 2.0f;            // degrees off the target that need no steering
constexpr float kContactSpeed = 1.5f;        // a hit above this relative speed is felt, wu/s
constexpr float kHardContactSpeed = 5.0f;    // above this the car coasts 1 s, else 0.5 s
constexpr float kSideRayLength = 0.45f;      // right-flank contact rays, world units
constexpr float kGiveWayOffset = 0.15f;      // sideways line change while giving way, wu
constexpr float kGiveWayForceDrop = 80.0f;   // force eased off while giving way (per second too)

// Unsigned angle between two ground-plane vectors, degrees; 0 when either is zero.
float GroundAngle(vec2 a, vec2 b) { return maths::Angle(vec3(a.x, 0.0f, a.y), vec3(b.x, 0.0f, b.y)); }

bool IsCarHit(const engine::RaycastHit& hit) {
    if (hit.object && hit.object->HasTag("Car")) return true;
    return hit.body && hit.body->object()->HasTag("Car");
}

// The car a hit belongs to: the body's object when the collider moves with one.
engine::SceneObject* CarOf(const engine::RaycastHit& hit) {
    return hit.body ? hit.body->object() : hit.object;
}

}  // namespace

// Straight lines between the keys, held flat beyond both ends; the keys must be in ascending x.
// With keys (0, 1) and (1, 3), x = 0.25 gives 1.5. An empty curve yields 0, which means no turn
// rate near obstacles.
float SteeringCurve::Evaluate(float x) const {
    if (keys.empty()) return 0.0f;
    if (x <= keys.front().x) return keys.front().y;
    if (x >= keys.back().x) return keys.back().y;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (x <= keys[i].x) {
            const vec2 a = keys[i - 1], b = keys[i];
            return b.x > a.x ? maths::LerpUnclamped(a.y, b.y, (x - a.x) / (b.x - a.x)) : b.y;
        }
    }
    return keys.back().y;
}

// The sign of the cross product along `up`: forward (0, 0, 1) with a target at (1, 0, 0) and up
// (0, 1, 0) gives 1, the mirrored target -1, and one straight ahead or behind 0.
int CarAI::AngleDir(const vec3& forward, const vec3& targetDir, const vec3& up) {
    const float dir = glm::dot(glm::cross(forward, targetDir), up);
    return dir > 0.0f ? 1 : (dir < 0.0f ? -1 : 0);
}

// --- Set-up ----------------------------------------------------------------------------------

void CarAI::OnFirstFrame() {
    // The controller has to be found first: FindTarget builds the target's name from its player
    // number, and DifficultySetUp picks the table slot by it.
    vehicleController = object()->GetComponent<platform::VehicleController>();
    path_ = object()->GetComponent<platform::PathFollower>();
    if (!vehicleController) log().Warning("[CarAI] " + object()->name() + " has no vehicle controller to drive");
    FindTarget();
    DifficultySetUp();
}

// Steer asks again on each step, so a target created later is picked up; the warning flag keeps
// the log to one line meanwhile.
bool CarAI::FindTarget() {
    if (Target) return true;
    if (auto* car = vehicleController.get()) {
        Target = runtime().Find("P" + std::to_string(car->playerNumber) + "_Target_Part2");
        // The own path follower's target, should the name be taken by another car's.
        if (!Target)
            if (auto* path = object()->GetComponent<platform::PathFollower>()) Target = path->obj_TargetPart2;
    }
    if (!Target && !warnedTarget_) {
        warnedTarget_ = true;
        const int n = vehicleController ? vehicleController->playerNumber : 0;
        log().Warning("[CarAI] " + object()->name() + " finds no steering target P" + std::to_string(n) +
                      "_Target_Part2; it does not steer until one exists");
    }
    return static_cast<bool>(Target);
}

// Player 1 keeps its own values. The upper limits offsetSpeedMax and offsetRandomEulerAngleMax are
// not taken from the table and stay as set on the component.
void CarAI::DifficultySetUp() {
    if (auto* host = runtime().Find("Game_Manager"))
        if (auto* table = host->GetComponent<DifficultyManager>()) difficultyManager = table;
    DifficultyManager* table = difficultyManager.get();
    platform::VehicleController* car = vehicleController.get();
    if (!table || !car || car->playerNumber == 1) return;
    const _difficulties* level = table->Level(settings().GetInt(platform::keys::kDifficulty, 0));
    // Player 2 uses slot 0, player 4 slot 2. The range check has to come before the cast to an
    // unsigned index, where -1 would become a huge number.
    const int i = car->playerNumber - 2;
    if (!level) return;  // an empty table (its loader said why)
    if (i < 0 || i >= DifficultyManager::kComputerSlots) {
        log().Warning("[CarAI] " + object()->name() + " has player number " + std::to_string(car->playerNumber) +
                      ", outside the difficulty table's slots 2 to 4; it keeps its own values");
        return;
    }
    const auto at = static_cast<std::size_t>(i);
    car->offsetSpeedDifficultyManager = level->addGlobalSpeedOffset[at];
    successRate_BestTargetPos = level->waypointSuccesRate[at];
    TargetPosMin = level->waypointMinTarget[at];
    TargetPosMax = level->waypointMaxTarget[at];
    successRate_BestOffsetSpeed = level->speedSuccesRate[at];
    offsetSpeedMin = level->speedOffset[at];
    successRate_BestOffsetRandomEulerAngle = level->rotationSuccesRate[at];
    offsetRandomEulerAngleMin = level->rotationOffset[at];
    F_RandomCarValues();
}

void CarAI::F_RandomCarValues() {
    if (!allowRandomValues) return;
    auto& rng = random();
    // A rate s keeps the best value whenever the draw is at most s: probability (s + 1) / 101.
    int r = rng.IntInclusive(0, 100);
    // With a rate of 70, draws 0 to 70 keep the offset at 0 and draws 71 to 100 pick one from the
    // range. A rate of 100 cannot be exceeded; a rate of 0 still keeps the best value on a draw of
    // 0.
    SetTargetOffset(successRate_BestTargetPos < r ? rng.FloatInclusive(TargetPosMin, TargetPosMax) : 0.0f);
    r = rng.IntInclusive(0, 100);
    const float speed = successRate_BestOffsetSpeed < r ? rng.FloatInclusive(offsetSpeedMin, offsetSpeedMax) : 0.0f;
    if (auto* car = vehicleController.get()) car->randomSpeedOffset = speed;
    r = rng.IntInclusive(0, 100);
    offsetRandomEulerAngle = successRate_BestOffsetRandomEulerAngle < r
                                 ? rng.FloatInclusive(offsetRandomEulerAngleMin, offsetRandomEulerAngleMax)
                                 : 0.0f;
}

// Overwrites the whole local position, so offsets are measured from the target's parent and do not
// add up over calls.
void CarAI::SetTargetOffset(float x) {
    if (FindTarget()) Target->transform()->SetLocalPosition(vec3(x, 0.0f, 0.0f));
}

// StopRoutines cuts the routines off before their closing lines, so their flags are reset here.
// Otherwise CarMoveForward could stay false and keep the car reversing, or b_contactWithOtherCar
// could keep it from steering.
void CarAI::StopCo() {
    StopRoutines();
    // What the routines would have put back when they ended.
    if (givingWay_)
        if (auto* car = vehicleController.get()) car->Force = refForce_;
    givingWay_ = false;
    WaitBeforeTakingDecision = 0.0f;
    b_endBackward = false;
    CarMoveForward = true;
    b_DisableRotation = false;
    b_contactWithOtherCar = false;
}

void CarAI::OnDisabled() { StopCo(); }

// --- Each physics step ---------------------------------------------------------------------------

void CarAI::OnPhysicsStep() {
    platform::VehicleController* car = vehicleController.get();
    if (!car) return;
    // The progress watch starts afresh, so seconds spent in the countdown or a respawn do not
    // count as being stuck.
    if (car->b_CarIsRespawning() || car->b_CountdownActivate) {
        car->intent.throttle = 0.0f;
        car->intent.brake = 0.0f;
        progress.Reset();
        return;
    }
    // Steer needs the obstacle found just before it. Throttle sets b_DisableRotation after Steer
    // has run, so a switch to reverse reaches the steering one step later.
    CheckObstacles();
    CheckRightSide();
    Steer();
    Throttle();
    DetectStall();
    WatchProgress();
}

// Reports the nearest hit that is not the car's own body, with its distance measured from
// `origin`. `direction` need not be a unit vector, and `hit` is written on success alone.
bool CarAI::Cast(const vec3& origin, const vec3& direction, float length, engine::LayerMask mask,
                 engine::RaycastHit& hit) const {
    const float dl = glm::length(direction);
    if (dl <= 0.0f || length <= 0.0f) return false;
    const vec3 unit = direction / dl;
    const engine::Body3D* own = vehicleController ? vehicleController->body() : nullptr;
    auto& world = engine::Physics3DWorld::Of(runtime());
    vec3 from = origin;
    float travelled = 0.0f;
    // The car's own body is looked through: the rays start at its nose and wheels.
    for (int i = 0; i < 4 && travelled < length; ++i) {
        const auto h = world.Raycast(from, unit, length - travelled, mask);
        if (!h) return false;
        if (!own || h->body != own) {
            hit = *h;
            hit.distance += travelled;
            return true;
        }
        // The next ray starts 0.01 further on so that it does not meet the same surface point
        // again. An own hit at 0.30 and a wall 1.50 beyond the new start give 0.31 + 1.50 = 1.81.
        // After four own hits the search gives up.
        const float step = h->distance + 0.01f;
        from += unit * step;
        travelled += step;
    }
    return false;
}

void CarAI::CheckObstacles() {
    platform::VehicleController* car = vehicleController.get();
    const engine::Transform* nose = car->frontCapsuleCollider ? car->frontCapsuleCollider->transform() : transform();
    const vec3 p = nose->position();
    const vec3 f = nose->forward();
    const vec3 r = nose->right();
    const float len = raycastLength;
    // Entry 0 is treated as the right wheel and entry 1 as the left; a missing wheel drops its
    // rays.
    const engine::SceneObject* w0 = car->RayCastWheels.size() > 0 ? car->RayCastWheels[0].get() : nullptr;
    const engine::SceneObject* w1 = car->RayCastWheels.size() > 1 ? car->RayCastWheels[1].get() : nullptr;
    engine::RaycastHit hit;
    auto found = [&](const char* side) {
        Obstacles = side;
        ObstacleDistance = hit.distance;
    };

    Obstacles = kNull;
    if (Cast(p, f, len, myLayerMask, hit)) {
        const vec2 n(hit.normal.x, hit.normal.z);
        const vec2 g(f.x, f.z);
        angleObstacle = GroundAngle(n, g);
        // The sign of the two-dimensional cross product chooses the side. A wall met dead square
        // gives 180 degrees and a product of 0, so it counts as right.
        if (n.x * g.y - n.y * g.x < 0.0f) angleObstacle = -angleObstacle;
        found(angleObstacle < 0.0f ? kLeft : kRight);
    } else if (w1 && Cast(w1->transform()->position(), f, 0.5f * len, myLayerMask, hit)) {
        found(kLeft);
    } else if (w0 && Cast(w0->transform()->position(), f, 0.5f * len, myLayerMask, hit)) {
        found(kRight);
    }
    // The diagonals always look, and the left one has the last word.
    if (w0 && Cast(w0->transform()->position(), f + 0.4f * r, 0.7f * len, myLayerMask, hit)) found(kRight);
    if (w1 && Cast(w1->transform()->position(), f - 0.4f * r, 0.7f * len, myLayerMask, hit)) found(kLeft);
}

// One ray runs back and outward from the front pivot, the other forward and outward from the rear
// one. Both must meet a car; a hit by just one does not count.
void CarAI::CheckRightSide() {
    const engine::SceneObject* a = obj_pivotCheckCarCollisionFrontRight.get();
    const engine::SceneObject* b = obj_pivotCheckCarCollisionRearRight.get();
    if (!a || !b) {
        IsTouchingCar_OnHisRight = false;
        return;
    }
    const engine::Transform* ta = a->transform();
    const engine::Transform* tb = b->transform();
    constexpr engine::LayerMask kSeen = engine::Physics3DWorld::kDefaultRaycastLayers;
    engine::RaycastHit front, rear;
    const bool touching =
        Cast(ta->position(), -ta->forward() + 0.2f * ta->right(), kSideRayLength, kSeen, front) &&
        Cast(tb->position(), tb->forward() + 0.2f * tb->right(), kSideRayLength, kSeen, rear) &&
        IsCarHit(front) && IsCarHit(rear);
    IsTouchingCar_OnHisRight = touching;
    // The touch is a trigger: once started, GiveWay runs its course even if the cars part. It sets
    // its clock back to exactly 0 at the end, which permits the next one.
    if (touching && !givingWay_ && WaitBeforeTakingDecision == 0.0f) {
        SecondCarOnRight = CarOf(rear);
        StartRoutine(GiveWay());
    }
}

void CarAI::Steer() {
    platform::VehicleController* car = vehicleController.get();
    if (!FindTarget()) return;
    const engine::Transform* nose = car->frontCapsuleCollider ? car->frontCapsuleCollider->transform() : transform();
    const vec3 d = Target->transform()->position() - nose->position();
    const vec3 f = transform()->forward();
    const vec3 u = transform()->up();
    // The angle ignores height and has no sign; AngleDir supplies the side.
    angle = GroundAngle(vec2(d.x, d.z), vec2(f.x, f.z));
    const int side = AngleDir(f, d, u);
    if (b_contactWithOtherCar) return;

    const bool clear = Obstacles == kNull;
    float j = 2.0f;
    float& steer = car->intent.steer;  // full lock one way or the other, or straight on
    if (b_DisableRotation) {
        // While backing up the lock is opposite to the forward case: an obstacle on the right
        // gives 1 here and -1 below. Without an obstacle it is -1.
        steer = Obstacles == kRight ? 1.0f : -1.0f;
    } else {
        // 30 degrees off the target gives a gain of 2, 7.5 degrees 0.5, so the turning fades as
        // the car lines up.
        j = angle / 15.0f;
        if (clear) steer = angle > kDeadBand ? static_cast<float>(side) : 0.0f;
        else if (Obstacles == kLeft) steer = 1.0f;
        else if (Obstacles == kRight) steer = -1.0f;
    }
    float k;
    if (clear) {
        // After an obstacle the turning returns gradually, from 0 to full in 2 s.
        smoothAvoid = maths::MoveTowards(smoothAvoid, 1.0f, 0.5f * time().stepSeconds);
        k = smoothAvoid;
    } else {
        smoothAvoid = 0.0f;
        // The curve is read at 0 for the full reach and at 1 for contact: a reach of 4 with an
        // obstacle at 1 gives 0.75. The divisor cannot be 0 here, because Cast finds nothing at a
        // reach of 0.
        k = curveOvaidObstacle.Evaluate(1.0f - ObstacleDistance / raycastLength);
        j = 9.0f;
    }
    car->intent.turnRate = (offsetRandomEulerAngle + static_cast<float>(CarAIEulerRotation)) * j * k;
}

// During a pause or contact mode the intents keep their last values; after a hit these are the
// zeros written by OnContact, so the car coasts.
void CarAI::Throttle() {
    if (b_Pause || b_contactWithOtherCar) return;
    platform::VehicleController* car = vehicleController.get();
    b_DisableRotation = !CarMoveForward;
    car->intent.throttle = CarMoveForward ? 1.0f : 0.0f;
    car->intent.brake = CarMoveForward ? 0.0f : 1.0f;
}

void CarAI::DetectStall() {
    platform::VehicleController* car = vehicleController.get();
    if (b_Pause || car->raceIsFinished) return;
    const float v = car->localForwardSpeed();
    if (v < kMovingSpeed && !CheckCarVelocity && !b_endBackward && !car->b_CarIsRespawning()) {
        backingUp_ = StartRoutine(BackingUp());
    } else if (v >= kMovingSpeed && CheckCarVelocity) {
        StopBackingUp();
    }
}

// Ends the routine early and restores what its last lines would have. The count of failed attempts
// is left alone, so WatchProgress clears it when it respawns the car.
void CarAI::StopBackingUp() {
    if (backingUp_) StopRoutine(backingUp_);
    backingUp_ = {};
    b_DisableRotation = false;
    CarMoveForward = true;
    b_endBackward = false;
}

void CarAI::WatchProgress() {
    platform::VehicleController* car = vehicleController.get();
    const platform::PathFollower* path = path_.get();
    if (b_Pause) return;  // the watch stands still with the routines
    if (!path || CheckCarVelocity || car->raceIsFinished) {
        progress.Reset();
        return;
    }
    const float dt = time().stepSeconds;
    const float stuck = progress.Update(*path, dt);
    // Respawning is tested first. Backing up starts on the step that crosses its limit: with a
    // limit of 4 s and steps of 0.02 s, a value of 4.00 follows 3.98 and starts it, while 4.02
    // follows 4.00 and does not.
    if (stuck >= noProgressRespawnSeconds) {
        log().Info("[CarAI] " + object()->name() + " gets nowhere: respawn");
        StopBackingUp();
        HowManyTimeCarCantMove = 0;
        car->Respawn();
        progress.Reset();
    } else if (stuck >= noProgressBackUpSeconds && stuck - dt < noProgressBackUpSeconds && CarMoveForward) {
        log().Info("[CarAI] " + object()->name() + " gets nowhere: backing up");
        // A routine still in its waiting phase has to go first, or its closing lines would reset
        // the flags under the new one.
        StopBackingUp();
        backingUp_ = StartRoutine(BackingUp(true));
    }
}

// --- Routines --------------------------------------------------------------------------------

engine::Routine CarAI::BackingUp(bool now) {
    float t = 0.0f;
    b_endBackward = true;
    bool reverse = now;
    if (!now) {
        while (t < carWaitBeforeBackwardDuration) {
            co_await engine::NextFrame();
            // Paused frames do not count, here and in the other routines.
            if (!b_Pause) t += time().frameSeconds;
        }
        platform::VehicleController* car = vehicleController.get();
        // A wait that ends with the car still standing adds one and reverses. Counts 0, 1 and 2
        // lead to reversing; at 3 the next wait ends in a respawn and the count starts over.
        if (HowManyTimeCarCantMove == 3) {
            log().Info("Car need to be respawn");
            if (car) car->Respawn();
            HowManyTimeCarCantMove = 0;
        } else if (car && car->localForwardSpeed() >= kMovingSpeed) {
            HowManyTimeCarCantMove = 0;
        } else {
            log().Info("Car need to go Backward");
            ++HowManyTimeCarCantMove;
            reverse = true;
        }
    }
    if (reverse) {
        ++backups_;
        t = 0.0f;
        CarMoveForward = false;
        while (t < carBackwardDuration) {
            co_await engine::NextFrame();
            if (!b_Pause) t += time().frameSeconds;
        }
    }
    CarMoveForward = true;
    b_DisableRotation = false;
    b_endBackward = false;
    // Dropped so that StopBackingUp does not try to stop a routine that has already ended.
    backingUp_ = {};
}

// WaitBeforeTakingDecision is the clock for all phases: up to 1 s the car just waits, at 1 s both
// cars may change line, until 4 s the force is eased, then force and lines are reset.
engine::Routine CarAI::GiveWay() {
    givingWay_ = true;
    WaitBeforeTakingDecision = 0.0f;
    while (WaitBeforeTakingDecision < 1.0f) {
        co_await engine::NextFrame();
        if (!b_Pause) WaitBeforeTakingDecision = maths::MoveTowards(WaitBeforeTakingDecision, 1.0f, time().frameSeconds);
    }
    auto moveOther = [this](float x) {
        if (auto* other = SecondCarOnRight.get())
            if (auto* contact = other->GetComponent<CheckOtherCarCollision>()) contact->ChangeCarTargetPosition(x);
    };
    if (allowRandomValues) {
        SetTargetOffset(-kGiveWayOffset);
        moveOther(kGiveWayOffset);
    }
    platform::VehicleController* car = vehicleController.get();
    refForce_ = car ? car->Force : 0.0f;
    while (WaitBeforeTakingDecision < 4.0f) {
        co_await engine::NextFrame();
        if (b_Pause) continue;
        const float dt = time().frameSeconds;
        WaitBeforeTakingDecision = maths::MoveTowards(WaitBeforeTakingDecision, 4.0f, dt);
        // A force of 500 falls to 420 in the first second and stays there for the remaining two.
        if (auto* c = vehicleController.get())
            c->Force = maths::MoveTowards(c->Force, refForce_ - kGiveWayForceDrop, kGiveWayForceDrop * dt);
    }
    if (auto* c = vehicleController.get()) c->Force = refForce_;
    if (allowRandomValues) {
        SetTargetOffset(0.0f);
        moveOther(0.0f);
    }
    WaitBeforeTakingDecision = 0.0f;
    givingWay_ = false;
}

void CarAI::OnContact(const engine::Contact3D& contact) {
    engine::SceneObject* other = contact.other;
    if (contact.relativeSpeed <= kContactSpeed || !other || b_contactWithOtherCar) return;
    if (!other->HasTag("Car")) return;
    // A car without a computer driver, or with its driver off, is a person's car.
    const CarAI* driver = other->GetComponent<CarAI>();
    if (driver && driver->isLiveAndEnabled()) return;
    platform::VehicleController* car = vehicleController.get();
    if (!car) return;
    b_contactWithOtherCar = true;
    car->intent.throttle = 0.0f;
    car->intent.brake = 0.0f;
    impact = contact.relativeSpeed;
    StartRoutine(ContactMode());
}

engine::Routine CarAI::ContactMode() {
    // `impact` changes from a speed to a duration here: a hit at 6 coasts for 1 s, one at 3 for
    // 0.5 s.
    impact = impact > kHardContactSpeed ? 1.0f : 0.5f;
    float t = 0.0f;
    while (t < impact) {
        co_await engine::NextFrame();
        if (!b_Pause) t = maths::MoveTowards(t, 1.0f, time().frameSeconds);
    }
    b_contactWithOtherCar = false;
}

// Turns a car into a computer car. Pivots passed in are kept; a missing one is created from the
// car's box, or from default measures when there is no box.
CarAI* FitComputerDriver(engine::SceneObject& car, engine::LayerMask obstacles, engine::SceneObject* frontRightPivot,
                         engine::SceneObject* rearRightPivot) {
    if (!frontRightPivot || !rearRightPivot) {
        // Just outside the right flank, half way up the body, a little in from its ends.
        const auto* box = car.GetComponent<engine::Box3D>();
        const vec3 size = box ? box->size : vec3(1.8f, 0.8f, 4.0f);
        const vec3 centre = box ? box->center : vec3(0.0f);
        // For the default size this is 0.9 + 0.06 = 0.96 to the side, with the pivots 2.0 - 0.3 =
        // 1.7 in front of and behind the centre.
        const float x = centre.x + 0.5f * size.x + 0.06f;
        // A car shorter than 0.6 gets both pivots at its middle; without the floor of 0 they would
        // change places.
        const float along = std::max(0.0f, 0.5f * size.z - 0.3f);
        auto pivot = [&](const char* name, float z) {
            engine::SceneObject* o = car.runtime().CreateObject(name, car.transform());
            o->SetLayer(car.layer());
            o->transform()->SetLocalPosition(vec3(x, centre.y, centre.z + z));
            return o;
        };
        if (!frontRightPivot) frontRightPivot = pivot("Pivot_CheckCarCollision_FrontRight", along);
        if (!rearRightPivot) rearRightPivot = pivot("Pivot_CheckCarCollision_RearRight", -along);
    }
    auto* ai = car.AddComponent<CarAI>();
    ai->myLayerMask = obstacles;
    ai->CarAIEulerRotation = kFittedTurningSpeed;
    ai->obj_pivotCheckCarCollisionFrontRight = frontRightPivot;
    ai->obj_pivotCheckCarCollisionRearRight = rearRightPivot;
    // GiveWay on a neighbouring car looks for this component to shift this car's line; without it
    // the neighbour would move alone.
    car.AddComponent<CheckOtherCarCollision>()->car = ai;
    return ai;
}

}  // namespace race
