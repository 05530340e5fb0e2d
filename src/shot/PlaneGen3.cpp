/*
 * Keeps a solid, visible copy of the terrain segment the ball has just left. The first frame adds
 * an empty mesh and a disabled collider; each Generate then fills both from the source segment's
 * outline and rebuilds the surface band. Generate relies on GroundManager's current index to pick
 * its source.
 */
#include "shot/PlaneGen3.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics2d/Polygon2D.h"
#include "engine/render/MeshDrawer.h"
#include "shot/GameManager.h"
#include "shot/GroundManager.h"
#include "shot/PlaneGen1.h"
#include "shot/PlaneGen2.h"

namespace shot {

void PlaneGen3::OnFirstFrame() {
    const GameManager* gm = GameManager::Instance(runtime());
    const int n = gm ? TerrainSegment::VertexCount(gm->levelComplicated, gm->complicatedOfHole) : 0;
    // Sized from the tuning record like a real segment's outline; without a manager it is empty.
    vertices = std::make_shared<std::vector<engine::vec3>>(static_cast<std::size_t>(n));
    if (engine::SceneObject* o = runtime().FindTagged("Ground1")) g1 = o->GetComponent<PlaneGen1>();
    if (engine::SceneObject* o = runtime().FindTagged("Ground2")) g2 = o->GetComponent<PlaneGen2>();
    if (engine::SceneObject* o = runtime().FindTagged("GroundGenerator")) gManager = o->GetComponent<GroundManager>();
    mesh = object()->AddComponent<engine::MeshHolder>()->mesh;
    renderer_ = object()->AddComponent<engine::MeshDrawer>();
    // Nothing to collide with until the first copy; an empty outline would only warn.
    pCollider = object()->AddComponent<engine::Polygon2D>();
    pCollider->SetEnabled(false);
    if (engine::Transform* edge = transform()->Find("Edge"))
        if (auto* f = edge->object()->GetComponent<engine::MeshHolder>()) edge_ = f->mesh;
}

void PlaneGen3::Generate() {
    const GroundManager* ground = gManager.get();
    // The index must already name the new segment, since the other one is copied: 1 takes Ground2,
    // anything else Ground1. The copy also has to come before the source is rebuilt, or it would
    // show the new shape.
    TerrainSegment* source = ground && ground->currentGround == 1 ? static_cast<TerrainSegment*>(g2.get())
                                                                 : static_cast<TerrainSegment*>(g1.get());
    if (!source || !source->vertices) {
        log().Warning("PlaneGen3: no segment to copy.");
        return;
    }
    const engine::vec3 p = source->transform()->position();
    // The live terrain lies at z 5, so the greater depth puts the copy behind it.
    transform()->SetPosition({p.x, p.y, 10.0f});
    // The very array of the source: its hole is already flattened there.
    vertices = source->vertices;
    // A reference into the shared array, so vertices must not be reassigned before the end of this
    // method.
    const std::vector<engine::vec3>& v = *vertices;
    const std::vector<int> triangles = TerrainSegment::FanTriangles(static_cast<int>(v.size()));
    std::vector<engine::vec2> points(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) points[i] = {v[i].x, v[i].y};
    if (auto* c = pCollider.get()) {
        c->SetPoints(points);
        // Enabled only after the outline is set, so the collider never becomes solid while empty.
        c->SetEnabled(true);
    }
    if (mesh) {
        mesh->SetVertices(v);
        mesh->SetTriangles(std::span<const int>(triangles));
    }
    const GameManager* gm = GameManager::Instance(runtime());
    if (auto* r = renderer_.get(); r && gm && gm->spriteMaterial) r->material = gm->spriteMaterial;
    if (mesh) mesh->RecalculateBounds();
    if (edge_) TerrainSegment::BuildEdgeBand(*edge_, v, source->endPoint, edgeThickness);
}

}  // namespace shot
