#pragma once
// Builds flat-shaded meshes with vertex colours from simple pieces (triangles, quads, boxes,
// cones, cylinders), for the tracks, their scenery and the cars. Every face gets its own
// vertices and normal, for the clean faceted look of the game. Plain data: a worker thread
// may build one.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Maths.h"
#include "engine/render/Mesh.h"

namespace scenes {

class MeshKit {
public:
    // A triangle; its front is the side from which a, b, c run clockwise. With a non-zero
    // `facing` the corners are reordered so that the front faces that way.
    void Triangle(const engine::vec3& a, const engine::vec3& b, const engine::vec3& c, const engine::Color& color,
                  const engine::vec3& facing = engine::vec3(0.0f));
    // A quad a, b, c, d (in order round its edge) as two triangles.
    void Quad(const engine::vec3& a, const engine::vec3& b, const engine::vec3& c, const engine::vec3& d,
              const engine::Color& color, const engine::vec3& facing = engine::vec3(0.0f));
    // A box of full size `size` centred at `center`, turned by `rotation`; `bottom` false
    // leaves out the face underneath (never seen on the ground).
    void Box(const engine::vec3& center, const engine::vec3& size, const engine::Color& color,
             const engine::quat& rotation = engine::quat(1, 0, 0, 0), bool bottom = true);
    // A box whose top face is narrower at the front (+z) by `taper` of its width and lower at
    // the front by `drop` (a car's bonnet, a wedge).
    void TaperedBox(const engine::vec3& center, const engine::vec3& size, float taper, float drop,
                    const engine::Color& color, const engine::quat& rotation = engine::quat(1, 0, 0, 0));
    // An upright cone (a tree's crown): base radius, height, `sides` faces round.
    void Cone(const engine::vec3& base, float radius, float height, int sides, const engine::Color& color,
              float twistDegrees = 0.0f);
    // An upright prism of `sides` faces (a trunk, a tyre stack, a pillar).
    void Prism(const engine::vec3& base, float radius, float height, int sides, const engine::Color& color);

    std::size_t vertexCount() const { return vertices_.size(); }
    std::size_t triangleCount() const { return indices_.size() / 3; }
    bool empty() const { return indices_.empty(); }
    void Reserve(std::size_t triangles);
    // Moves everything into a mesh (bounds computed); the kit is empty afterwards.
    engine::Mesh Build();

private:
    std::vector<engine::vec3> vertices_, normals_;
    std::vector<engine::Color> colors_;
    std::vector<std::uint32_t> indices_;
};

// The triangles of `meshes` (their positions, normals and colours) sorted into a grid of
// `cells` x `cells` pieces across the ground (x and z), each triangle into the piece its middle
// falls in; empty pieces are left out. A triangle shares the corners it has in common with
// the piece's triangle before it (the halves of a flat quad), so a piece holds fewer vertices.
// Views skip the pieces they do not see, where one mesh across the whole world has every
// triangle of it transformed for every view.
std::vector<engine::Mesh> SplitIntoPieces(std::span<const engine::Mesh* const> meshes, int cells);

}  // namespace scenes
