#pragma once
// A mesh on a scene object: the MeshHolder holds the (shared) mesh, the MeshDrawer draws the
// filter's mesh with its material, placed by the object's transform.
#include <memory>

#include "engine/render/Drawer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshHolder : public Component {
public:
    // Created empty, so builders can fill it at once; replace it to share a mesh.
    std::shared_ptr<Mesh> mesh = std::make_shared<Mesh>();
};

class MeshDrawer : public Drawer {
public:
    // Shared; null draws in a plain white unlit material.
    std::shared_ptr<Material> material;

protected:
    void Collect(FrameBuilder& out) override;

private:
    std::uint64_t reportedVersion_ = 0;  // the mesh version last reported as invalid
};

}  // namespace engine
