/*
 * Adds the mesh beside this component to the frame, placed by the object's transform, unless there
 * is nothing to draw.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

namespace engine {

void MeshRenderer::Collect(FrameBuilder& out) {
    auto* filter = object()->GetComponent<MeshFilter>();
    if (!filter || !filter->mesh || filter->mesh->triangles().empty()) return;
    const Mesh& mesh = *filter->mesh;
    if (!mesh.valid()) {
        // Remembering the version keeps the warning from repeating on every call, yet a changed
        // mesh that is still broken is reported again.
        if (reportedVersion_ != mesh.version()) {
            reportedVersion_ = mesh.version();
            log().Warning("MeshRenderer on \"" + object()->name() + "\": a triangle names a vertex beyond the " +
                          std::to_string(mesh.vertexCount()) + " vertices; the mesh is not drawn.");
        }
        return;
    }
    // One default material serves every renderer that has none.
    static const Material fallback;
    out.AddMesh(filter->mesh, material ? *material : fallback, transform()->localToWorld(), sortingOrder);
}

}  // namespace engine
