#pragma once
// Base of the 2D colliders. A collider puts its shapes on the enabled Body2D of its own
// object, or, without one, on a static body of its own that follows the object's transform.
// Its layer is its object's layer. Shapes are given in the object's space (offset and points
// scaled by the object's x and y scale) and rebuilt when a setting or the scale changes.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Maths.h"
#include "engine/physics2d/Surface2D.h"

class b2Body;
class b2Fixture;

namespace engine {

class Physics2DWorld;
class Body2D;
namespace physics2d_detail {
struct ShapeSink;
}

class Shape2D : public Component {
public:
    ~Shape2D() override;

    // A trigger reports entries and exits and does not push anything.
    bool trigger() const { return trigger_; }
    void SetTrigger(bool trigger);
    // Shift of the shape in the object's space, world units before scale.
    const vec2& offset() const { return offset_; }
    void SetOffset(const vec2& offset);
    // kg per square world unit (1 by default), used by rigid bodies with automatic mass.
    float density() const { return density_; }
    void SetDensity(float density);

    // The material shared with other colliders; null means the default friction (0.4) and
    // bounce (0). Changes to it apply from the next step or query on.
    const std::shared_ptr<Surface2D>& surface() const { return material_; }
    void SetSurface(std::shared_ptr<Surface2D> material);
    // The values in force: the material's, or the defaults.
    float friction() const;
    float bounce() const;

    // The rigid body the shapes sit on, or null for a lone (static) collider.
    Body2D* ownerBody() const;
    // Whether a world point lies inside the shape (polygons are solid).
    bool Covers(const vec2& world) const;

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    // Adds the shapes to `out`, in object space, scaled by `scale`. `solidBody` tells whether
    // they go on a dynamic body or trigger (closed, massive shapes are needed there).
    virtual void BuildShapes(physics2d_detail::ShapeSink& out, const vec2& scale, bool solidBody) = 0;
    // Whether an object-space point (scaled as in BuildShapes) is inside.
    virtual bool ContainsLocal(const vec2& point, const vec2& scale) const = 0;
    // Shapes must be rebuilt at the next sync.
    void MarkShapesDirty();

private:
    friend class Physics2DWorld;
    friend class Body2D;

    // Removes the shapes (and the own static body).
    void DestroyShapes();
    // The shapes' body went away with them.
    void ForgetShapes();
    // Sync in: rebuild, material, layer, teleport of the own body.
    void SyncIn();
    void Rebuild();
    void ApplyMaterial();
    vec2 ObjectScale() const;
    // Covers without bringing the world up to date first.
    bool ContainsWorld(const vec2& world) const;

    Physics2DWorld* world_ = nullptr;
    b2Body* body_ = nullptr;      // where the shapes are (a rigid body's or ownBody_)
    b2Body* ownBody_ = nullptr;   // static body made when there is no rigid body
    std::vector<b2Fixture*> fixtures_;
    bool trigger_ = false;
    vec2 offset_{0.0f};
    float density_ = 1.0f;
    std::shared_ptr<Surface2D> material_;
    const Surface2D* seenMaterial_ = nullptr;
    std::uint32_t seenMaterialVersion_ = 0;
    bool shapesDirty_ = true;
    bool hollow_ = false;         // shapes are an outline only; queries test ContainsLocal
    int seenLayer_ = -1;
    vec2 seenScale_{1.0f};
    unsigned seenVersion_ = 0;    // transform version last synced
};

}  // namespace engine
