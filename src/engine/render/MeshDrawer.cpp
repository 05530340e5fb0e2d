/*
 * Submits an object's mesh with its material and world matrix, skipping a missing or empty one.
 */
#include "engine/render/MeshDrawer.h"

#include "engine/base/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

namespace engine {

void MeshDrawer::Collect(FrameBuilder& out) {
    auto* filter = object()->GetComponent<MeshHolder>();
    if (!filter || !filter->mesh || filter->mesh->triangles().empty()) return;
    const Mesh& mesh = *filter->mesh;
    if (!mesh.valid()) {
        // An unchanged broken mesh is reported once, not on every call; versions start at 1, so
        // the initial 0 matches none.
        if (reportedVersion_ != mesh.version()) {
            reportedVersion_ = mesh.version();
            log().Warning("MeshDrawer on \"" + object()->name() + "\": a triangle names a vertex beyond the " +
                          std::to_string(mesh.vertexCount()) + " vertices; the mesh is not drawn.");
        }
        return;
    }
    // Built on first use and shared by all drawers without a material.
    static const Material fallback;
    out.AddMesh(filter->mesh, material ? *material : fallback, transform()->localToWorld(), drawOrder);
}

}  // namespace engine
