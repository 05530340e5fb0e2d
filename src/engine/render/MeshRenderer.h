#pragma once
// A mesh on a scene object: the MeshFilter holds the (shared) mesh, the MeshRenderer draws the
// filter's mesh with its material, placed by the object's transform.
#include <memory>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

class MeshFilter : public Component {
public:
    // Created empty, so builders can fill it at once; replace it to share a mesh.
    std::shared_ptr<Mesh> mesh = std::make_shared<Mesh>();
};

class MeshRenderer : public Renderer {
public:
    // Shared; null draws in a plain white unlit material.
    std::shared_ptr<Material> material;

protected:
    void Collect(FrameBuilder& out) override;

private:
    std::uint64_t reportedVersion_ = 0;  // the mesh version last reported as invalid
};

}  // namespace engine
