#pragma once
// Base of every component that draws into the scene (mesh, sprite, particle and trail
// renderers). While enabled it is known to the render service, which asks it once per camera
// and frame to add what it draws to the frame through a FrameBuilder.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/RenderFrame.h"

namespace engine {

class Mesh;
class Material;

// Adds surfaces to the camera pass being built.
class FrameBuilder {
public:
    FrameBuilder(RenderFrame& frame, CameraPass& pass);
    const CameraView& view() const { return pass_.view; }

    // A mesh drawn with `material`, placed by `model` (local to world).
    void AddMesh(const std::shared_ptr<const Mesh>& mesh, const Material& material, const glm::mat4& model,
                 int drawOrder);
    // Room for `count` quads of 4 world-space vertices each (corners in order bottom-left,
    // top-left, top-right, bottom-right as seen by the camera); the indices are written here.
    // `material` null draws as a sprite. `sortPoint` places the batch for back-to-front sorting.
    // The pointer is valid until the next Add call.
    DynamicVertex* AddQuads(int count, const Material* material, std::shared_ptr<const Image> texture, Color tint,
                            int drawOrder, const vec3& sortPoint);
    // Room for a triangle strip of `points` pairs of vertices (left, right of each point).
    DynamicVertex* AddStrip(int points, const Material* material, std::shared_ptr<const Image> texture, Color tint,
                            int drawOrder, const vec3& sortPoint);
    // Tells the pass that the quad `corners` (world, in AddQuads' order) is drawn in opaque
    // colour over whatever lies behind it. Only quads whose sides the view shows upright count.
    void AddCover(const vec3 corners[4]);
    // Normalised device y up to which the covers hold the view's whole width from its bottom
    // (-1: not at all).
    float CoveredFromBottom();
    // Distance of a world point along the camera's forward.
    float DepthOf(const vec3& world) const { return glm::dot(world - pass_.view.position, pass_.view.forward); }

private:
    DynamicVertex* AddDynamic(int vertexCount, int indexCount, const Material* material,
                              std::shared_ptr<const Image> texture, Color tint, int drawOrder, const vec3& sortPoint);
    void Push(DrawItem&& item);

    // False when `mesh`, placed by `model`, is wholly outside the view.
    bool InView(const Mesh& mesh, const glm::mat4& model) const;

    struct Cover {
        float x0, x1, y0, y1;  // normalised device coordinates
    };

    RenderFrame& frame_;
    CameraPass& pass_;
    std::vector<Cover> covers_;
    glm::vec4 planes_[6];  // the view's sides, inside where dot(plane, (p, 1)) >= 0
};

class Drawer : public Component {
public:
    // Order among transparent surfaces (sprites, particles, trails): higher is drawn later,
    // in front; equal orders are drawn far to near.
    int drawOrder = 0;

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    // Adds this frame's surfaces for the camera of `out`.
    virtual void Collect(FrameBuilder& out) = 0;

private:
    friend class RenderService;
};

}  // namespace engine
