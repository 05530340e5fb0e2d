#pragma once
// The 3D physics world: an engine service that steps the rigid bodies once per physics step,
// answers ray casts and delivers trigger and contact calls.
//
// One physics step (OnPhysicsStep):
//   1. transforms written by game code since the last step teleport their bodies; pending
//      GlideTo / TurnTo apply; drag applies
//   2. one simulation step of the fixed step's length
//   3. body poses are written back to their transforms
//   4. touching pairs are compared with the last step's: new trigger overlaps, ended trigger
//      overlaps and new contacts are queued (a collider disabled or deactivated inside a
//      trigger has ended its overlap too)
// Then (OnAfterPhysicsStep) the queued calls are delivered, so no call runs while the world is
// being walked. A call goes to every live component of the two parties: a body's object, or a
// static collider's object (for a trigger or mesh that moves with a body, both its own object
// and the body's). `Contact3D::other` is the other party; `normal` points towards the receiver.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/Maths.h"
#include "engine/core/Runtime.h"
#include "engine/physics3d/Shape3D.h"

namespace engine {

class Shape3D;
class Body3D;
class SceneObject;

// Whether a query sees trigger colliders.
enum class QueryTriggers { Ignore, Collide };

struct RaycastHit {
    vec3 point{0.0f};                // world position of the hit
    vec3 normal{0.0f};               // unit surface normal, facing the ray's origin side
    float distance = 0.0f;           // world units from the origin
    SceneObject* object = nullptr;   // the hit collider's object
    Shape3D* collider = nullptr;
    Body3D* body = nullptr;  // the body the collider moves with; null when static
};

class Physics3DWorld final : public Service {
public:
    explicit Physics3DWorld(Runtime& runtime);
    ~Physics3DWorld() override;
    Physics3DWorld(const Physics3DWorld&) = delete;
    Physics3DWorld& operator=(const Physics3DWorld&) = delete;

    // What rays see unless told otherwise: every layer but the rayproof one.
    static constexpr LayerMask kDefaultRaycastLayers = ~Layers::Bit(kRayproofLayer);

    // The runtime's world, created on first use.
    static Physics3DWorld& Of(Runtime& runtime);

    // World units per second squared; default (0, -9.81, 0).
    const vec3& gravity() const { return gravity_; }
    void SetGravity(const vec3& gravity);

    // Whether colliders on layers a and b touch (all pairs do by default). Symmetric.
    void SetLayerCollision(int a, int b, bool collide);
    bool LayersCollide(int a, int b) const;

    // The nearest collider the ray meets within `maxDistance` whose object's layer is in
    // `mask`, or none. `direction` need not be unit length; a zero direction hits nothing.
    std::optional<RaycastHit> Raycast(const vec3& origin, const vec3& direction,
                                      float maxDistance = maths::kInfinity,
                                      LayerMask mask = kDefaultRaycastLayers,
                                      QueryTriggers triggers = QueryTriggers::Ignore);
    // Every collider the ray meets, nearest first.
    std::vector<RaycastHit> RaycastAll(const vec3& origin, const vec3& direction,
                                       float maxDistance = maths::kInfinity,
                                       LayerMask mask = kDefaultRaycastLayers,
                                       QueryTriggers triggers = QueryTriggers::Ignore);

    // Pushes transforms written by game code to the world now, so that queries made before
    // the next step see them (the step does this itself).
    void PullObjectPoses();

    // Surface response of colliders without a material.
    Surface3D& defaultMaterial();
    int bodyCount() const;      // bodies in the world
    int colliderCount() const;  // enabled colliders

    void OnPhysicsStep(float stepSeconds) override;
    void OnAfterPhysicsStep() override;

private:
    friend class Body3D;
    friend class Shape3D;
    struct Impl;

    void AddBody(Body3D& body);
    void RemoveBody(Body3D& body);
    void AddShape(Shape3D& collider);
    void RemoveShape(Shape3D& collider);
    void RefreshShape(Shape3D& collider);
    // Rebuilds a body after a change of kind or centre of mass.
    void RefreshBody(Body3D& body);
    // Updates what follows a body that was just placed elsewhere.
    void BodyTeleported(Body3D& body);

    Runtime& runtime_;
    vec3 gravity_{0.0f, -9.81f, 0.0f};
    std::uint32_t layerMatrix_[32];
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
