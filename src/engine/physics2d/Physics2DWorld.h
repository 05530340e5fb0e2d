#pragma once
// The 2D physics world of a runtime: one Box2D world stepped at the engine's fixed rate.
//
// One physics step (OnPhysicsStep, after every component's OnPhysicsStep):
//   1. sync in: bodies and shapes of newly enabled components are made, shapes whose settings
//      changed are rebuilt, shared-material changes are applied, transforms written by code
//      since the last step teleport their bodies (waking what touches them), the continuous
//      forces added since the last step are applied;
//   2. the Box2D step;
//   3. sync out: moved bodies write their position and z rotation back to their transforms.
// Contacts and trigger entries/exits are only recorded inside the Box2D step; they are
// delivered afterwards (OnAfterPhysicsStep) to the enabled components of both objects, so a
// callback may freely create, move or destroy bodies. A pair of colliders begins touching once
// however many edges or pieces of theirs meet. A collider disabled inside a trigger gives an
// exit after the next step; a destroyed one gives none.
//
// Components find the world through Physics2DWorld::Of(runtime), which creates it on first use.
// Speeds are limited by Box2D to 2 world units per step (100 units/s at 50 steps a second).
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/Maths.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"

class b2World;
class b2Body;
class b2Fixture;

namespace engine {

class Shape2D;
class Body2D;

// What a line cast or ray cast met first.
struct RaycastHit2D {
    Ref<Shape2D> collider;   // the collider hit
    Ref<SceneObject> object;    // its scene object
    vec2 point{0.0f};           // world point of the hit
    vec2 normal{0.0f};          // surface normal at the hit, unit length, facing the caster
    float fraction = 0.0f;      // 0 at the start of the cast, 1 at its end
    float distance = 0.0f;      // world units from the start of the cast
};

class Physics2DWorld : public Service {
public:
    explicit Physics2DWorld(Runtime& runtime);
    ~Physics2DWorld() override;
    Physics2DWorld(const Physics2DWorld&) = delete;
    Physics2DWorld& operator=(const Physics2DWorld&) = delete;

    // The runtime's 2D world; added as a service on first use.
    static Physics2DWorld& Of(Runtime& runtime);

    // --- Settings -----------------------------------------------------------------------------
    // World units/s^2; (0, -9.81) by default.
    vec2 gravity() const;
    void SetGravity(const vec2& gravity);
    // Solver iterations per step (8 and 3 by default); values below 1 are taken as 1.
    int velocityIterations() const { return velocityIterations_; }
    int positionIterations() const { return positionIterations_; }
    void SetIterations(int velocityIterations, int positionIterations);
    // Whether colliders on layers a and b (0..31) touch each other; all pairs do by default.
    // Queries ignore this matrix: they use their own mask.
    bool LayersCollide(int a, int b) const;
    void SetLayersCollide(int a, int b, bool collide);
    // Whether queries report trigger colliders (true by default).
    bool queriesHitTriggers() const { return queriesHitTriggers_; }
    void SetQueriesHitTriggers(bool hit) { queriesHitTriggers_ = hit; }

    // --- Queries (world units; a collider counts when its object's layer is in `mask`) -------
    // Polygon colliders are solid: a point inside the outline is inside the collider.
    // The first collider overlapping the circle, or null.
    Shape2D* OverlapCircle(const vec2& centre, float radius, LayerMask mask = kAllLayers);
    // Every collider overlapping the circle, each once.
    std::vector<Shape2D*> OverlapCircleAll(const vec2& centre, float radius, LayerMask mask = kAllLayers);
    // The first collider on the segment from `from` to `to`; a collider that holds `from`
    // is hit at once (fraction 0, normal against the cast).
    std::optional<RaycastHit2D> Linecast(const vec2& from, const vec2& to, LayerMask mask = kAllLayers);
    // Linecast from `origin` along `direction` (normalised here) for `distance` units
    // (at most 1e6).
    std::optional<RaycastHit2D> Raycast(const vec2& origin, const vec2& direction, float distance,
                                        LayerMask mask = kAllLayers);

    // Bodies in the Box2D world (rigid bodies and the static bodies of lone colliders).
    int bodyCount() const;

    // --- Service hooks --------------------------------------------------------------------------
    void OnPhysicsStep(float stepSeconds) override;
    void OnAfterPhysicsStep() override;
    void OnSceneUnloaded() override;

private:
    friend class Body2D;
    friend class Shape2D;
    struct Impl;

    b2World& box2d();
    Runtime& runtime() { return runtime_; }
    void Register(Body2D* body);
    void Unregister(Body2D* body);
    void Register(Shape2D* collider);
    void Unregister(Shape2D* collider);
    // Shapes of `object` look for their body again at the next sync.
    void ReattachShapes(const SceneObject* object);
    // Shapes whose shapes sit on `body` drop them (the body is about to go).
    void ForgetShapesOn(b2Body* body);
    // Brings Box2D up to date with the components (step 1 above, without forces).
    void Sync();
    // The shape children of the colliders a query with `mask` may meet, counted up to two,
    // and the first one's fixture (its child 0).
    struct Reachable {
        int children = 0;
        b2Fixture* fixture = nullptr;
    };
    Reachable ReachableChildren(LayerMask mask) const;
    // Calls `found(shape)` for each collider overlapping the circle, in OverlapCircleAll's
    // order (a collider may come twice), until it returns false.
    template <class Found>
    void VisitCircleOverlaps(const vec2& centre, float radius, LayerMask mask, Found&& found);

    Runtime& runtime_;
    std::unique_ptr<Impl> impl_;
    std::vector<Body2D*> bodies_;      // enabled rigid bodies, in enabling order
    std::vector<Shape2D*> colliders_;    // enabled colliders, in enabling order
    std::array<LayerMask, 32> layerMatrix_;
    int velocityIterations_ = 8;
    int positionIterations_ = 3;
    bool queriesHitTriggers_ = true;
};

}  // namespace engine
