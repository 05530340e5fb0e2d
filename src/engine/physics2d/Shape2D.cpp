/*
 * Turns a collider's settings into Box2D fixtures and keeps them in step with its object. Setters
 * record a value or raise shapesDirty_; SyncIn later compares the transform, layer and material
 * with the seen values and moves the own body, refilters, re-applies the material or rebuilds.
 * Rebuild picks the body, fills a ShapeSink and passes it to the derived BuildShapes, which adds
 * fixtures through the sink. The body in body_ may belong to a Body2D, while ownBody_ is created
 * and destroyed here.
 */
#include "engine/physics2d/Shape2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/physics2d/Body2D.h"
#include "engine/physics2d/Box2DBridge.h"
#include "engine/physics2d/Physics2DWorld.h"
#include "engine/physics2d/PolygonOutline.h"

namespace engine {
namespace physics2d_detail {

void ShapeSink::Circle(const vec2& centre, float radius) {
    // Written as a negated comparison so that a NaN radius is refused along with zero and negative
    // ones.
    if (!(radius > 0.0f) || !Finite(centre)) return;
    b2CircleShape circle;
    circle.m_p = ToB2(centre);
    circle.m_radius = radius;
    def.shape = &circle;
    // CreateFixture clones the shape, so the local one may go out of scope; def.shape must be set
    // anew before the next fixture.
    fixtures->push_back(body->CreateFixture(&def));
}

void ShapeSink::Loop(std::span<const vec2> ccwPoints) {
    if (ccwPoints.size() < 3) return;
    std::vector<b2Vec2> v(ccwPoints.size());
    for (std::size_t i = 0; i < v.size(); ++i) v[i] = ToB2(ccwPoints[i]);
    b2ChainShape chain;
    chain.CreateLoop(v.data(), static_cast<int32>(v.size()));
    def.shape = &chain;
    fixtures->push_back(body->CreateFixture(&def));
    hollow = true;
}

bool ShapeSink::Convex(std::span<const vec2> points) {
    if (points.size() < 3 || points.size() > static_cast<std::size_t>(b2_maxPolygonVertices)) return false;
    // Box2D welds points closer than half a slop and refuses a hull without area.
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (!Finite(points[i])) return false;
        for (std::size_t k = i + 1; k < points.size(); ++k)
            if (glm::distance(points[i], points[k]) < kMinPointDistance) return false;
    }
    // The absolute value lets points of either winding through, as Set works out the hull itself.
    if (std::abs(SignedArea(points)) < 1e-5f) return false;
    b2Vec2 v[b2_maxPolygonVertices];
    for (std::size_t i = 0; i < points.size(); ++i) v[i] = ToB2(points[i]);
    b2PolygonShape polygon;
    polygon.Set(v, static_cast<int32>(points.size()));
    def.shape = &polygon;
    fixtures->push_back(body->CreateFixture(&def));
    return true;
}

}  // namespace physics2d_detail

using namespace physics2d_detail;

// The Box2D pointers are not released here; OnDisabled does that through DestroyShapes.
Shape2D::~Shape2D() = default;

void Shape2D::SetTrigger(bool trigger) {
    if (trigger_ == trigger) return;
    trigger_ = trigger;
    MarkShapesDirty();
}

void Shape2D::SetOffset(const vec2& offset) {
    if (!Finite(offset)) {
        log().Warning("Shape2D on \"" + object()->name() + "\": offset is not a finite number; kept as it was.");
        return;
    }
    offset_ = offset;
    MarkShapesDirty();
}

void Shape2D::SetDensity(float density) {
    density_ = std::isfinite(density) ? std::max(density, 0.0f) : 1.0f;
    MarkShapesDirty();
}

void Shape2D::SetSurface(std::shared_ptr<Surface2D> material) {
    // No rebuild is asked for: SyncIn sees the different pointer and updates the existing
    // fixtures.
    material_ = std::move(material);
}

float Shape2D::friction() const { return material_ ? material_->friction() : Surface2D::kDefaultFriction; }
float Shape2D::bounce() const {
    return material_ ? material_->bounce() : Surface2D::kDefaultBounce;
}

Body2D* Shape2D::ownerBody() const {
    Body2D* rb = object()->GetComponent<Body2D>();
    // A Body2D without a live Box2D body counts as absent, the same choice Rebuild makes.
    return rb && rb->body_ ? rb : nullptr;
}

bool Shape2D::Covers(const vec2& world) const {
    // Syncing first lets setting and transform changes made since the last step count in the
    // answer.
    if (world_) world_->Sync();
    return ContainsWorld(world);
}

bool Shape2D::ContainsWorld(const vec2& world) const {
    if (!body_ || fixtures_.empty() || !Finite(world)) return false;
    // The inverse body transform undoes position and rotation but not scale, so the scale used for
    // the last build goes along with the point.
    const vec2 local = FromB2(b2MulT(body_->GetTransform(), ToB2(world)));
    return ContainsLocal(local, seenScale_);
}

// Raises a flag and nothing more, so several setter calls in a row cost one rebuild.
void Shape2D::MarkShapesDirty() { shapesDirty_ = true; }

void Shape2D::OnEnabled() {
    world_ = &Physics2DWorld::Of(runtime());
    world_->Register(this);
    MarkShapesDirty();
}

void Shape2D::OnDisabled() {
    DestroyShapes();
    if (world_) world_->Unregister(this);
}

void Shape2D::DestroyShapes() {
    if (body_)
        for (b2Fixture* f : fixtures_) body_->DestroyFixture(f);
    // The own static body needs no mass update, since it is destroyed just below.
    if (body_ && body_ != ownBody_) {
        // The rigid body lost mass and shapes; it recomputes at the next sync.
        if (Body2D* rb = object()->GetComponent<Body2D>(); rb && rb->body_ == body_) rb->massDirty_ = true;
    }
    fixtures_.clear();
    body_ = nullptr;
    if (ownBody_ && world_) world_->box2d().DestroyBody(ownBody_);
    ownBody_ = nullptr;
}

// Makes no Box2D calls, because the fixtures were freed together with their body and the pointers
// no longer lead anywhere.
void Shape2D::ForgetShapes() {
    fixtures_.clear();
    body_ = nullptr;
    shapesDirty_ = true;
}

vec2 Shape2D::ObjectScale() const {
    const vec3 s = transform()->worldScale();
    return {s.x, s.y};
}

void Shape2D::Rebuild() {
    DestroyShapes();
    // Cleared before building, and body_ is set even when no fixture results, so an outline
    // without a shape is not rebuilt, with its warning, at each sync.
    shapesDirty_ = false;
    // These records describe what the fixtures are built from; SyncIn compares against them to
    // find later changes.
    seenScale_ = ObjectScale();
    seenVersion_ = transform()->version();
    seenLayer_ = object()->layer();
    seenMaterial_ = material_.get();
    seenMaterialVersion_ = material_ ? material_->version() : 0;

    b2World& w = world_->box2d();
    Body2D* rb = object()->GetComponent<Body2D>();
    if (rb && rb->body_) {
        body_ = rb->body_;
        rb->massDirty_ = true;
    } else {
        b2BodyDef def;
        def.type = b2_staticBody;
        const vec3 p = transform()->position();
        def.position = ToB2(vec2(p.x, p.y));
        def.angle = AngleAboutZ(transform()->rotation());
        if (!Finite(vec2(p.x, p.y))) {
            log().Warning("Shape2D on \"" + object()->name() + "\": position is not finite; placed at the origin.");
            // Box2D asserts that a new body's position is valid, so the origin stands in.
            def.position.SetZero();
        }
        ownBody_ = w.CreateBody(&def);
        body_ = ownBody_;
    }

    ShapeSink sink;
    sink.body = body_;
    sink.fixtures = &fixtures_;
    sink.def.friction = friction();
    sink.def.restitution = bounce();
    sink.def.density = density_;
    sink.def.isSensor = trigger_;
    // Leads from a fixture back to its collider; ApplyMaterial casts it back to Shape2D, so it
    // must point to the Shape2D base.
    sink.def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    const bool solid = trigger_ || body_->GetType() == b2_dynamicBody;
    BuildShapes(sink, seenScale_, solid);
    hollow_ = sink.hollow;

    // Whatever rests on or near the new shapes must notice them.
    if (fixtures_.empty()) return;
    b2AABB box = fixtures_.front()->GetAABB(0);
    // A chain has one child per edge, each with its own box, so all children are joined to cover
    // the whole outline.
    for (b2Fixture* f : fixtures_)
        for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) box.Combine(f->GetAABB(i));
    struct Waker : b2QueryCallback {
        b2Body* self = nullptr;
        bool ReportFixture(b2Fixture* other) override {
            if (other->GetBody() != self) other->GetBody()->SetAwake(true);
            // Returning true keeps the query going to the next fixture.
            return true;
        }
    } waker;
    waker.self = body_;
    w.QueryAABB(&waker, box);
}

void Shape2D::ApplyMaterial() {
    seenMaterial_ = material_.get();
    seenMaterialVersion_ = material_ ? material_->version() : 0;
    const float f = friction(), r = bounce();
    for (b2Fixture* fixture : fixtures_) {
        fixture->SetFriction(f);
        fixture->SetRestitution(r);
    }
    // Contacts mix the two materials when they begin; existing ones mix again now.
    if (!body_) return;
    for (b2ContactEdge* e = body_->GetContactList(); e; e = e->next) {
        b2Contact* c = e->contact;
        const auto* a = reinterpret_cast<const Shape2D*>(c->GetFixtureA()->GetUserData().pointer);
        const auto* b = reinterpret_cast<const Shape2D*>(c->GetFixtureB()->GetUserData().pointer);
        // A rigid body may carry several colliders, so contacts of its other shapes are passed
        // over.
        if (a == this || b == this) {
            c->ResetFriction();
            c->ResetRestitution();
        }
    }
}

void Shape2D::SyncIn() {
    if (const unsigned v = transform()->version(); v != seenVersion_) {
        seenVersion_ = v;
        // The scale is part of the fixtures' geometry, so a new scale needs a rebuild where a
        // plain move does not.
        if (ObjectScale() != seenScale_) shapesDirty_ = true;
        // Skipped when a rebuild is due, since that creates the own body afresh at the current
        // pose.
        if (ownBody_ && !shapesDirty_) {
            const vec3 p = transform()->position();
            if (Finite(vec2(p.x, p.y))) {
                ownBody_->SetTransform(ToB2(vec2(p.x, p.y)), AngleAboutZ(transform()->rotation()));
                // SetTransform wakes nobody, so a sleeping body that rested here would hang in the
                // air after the collider moved away.
                for (b2ContactEdge* e = ownBody_->GetContactList(); e; e = e->next) e->other->SetAwake(true);
            }
        }
    }
    // Rebuild reads layer and material afresh, so the checks below are not needed after it.
    if (!body_ || shapesDirty_) {
        Rebuild();
        return;
    }
    if (object()->layer() != seenLayer_) {
        seenLayer_ = object()->layer();
        for (b2Fixture* f : fixtures_) f->Refilter();
    }
    // Both pointer and version are compared because versions are counted per material: two made
    // with the two-value constructor both stand at 3.
    if (material_.get() != seenMaterial_ || (material_ && material_->version() != seenMaterialVersion_)) ApplyMaterial();
}

}  // namespace engine
