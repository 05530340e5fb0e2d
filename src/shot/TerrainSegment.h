#pragma once
// One of the two terrain segments that leapfrog to make the shot game's endless ground (the
// twins PlaneGen1 and PlaneGen2 are this code with their own table). A segment is one
// polygon: a surface of random heights with one parabolic hole, closed by a body that reaches
// far down; it is drawn as a mesh and collides as a polygon collider.
//
// Outline indices (lc = levelComplicated, coh = complicatedOfHole, N = lc + 2 coh + 3):
//   0 first point, 1 end of the platform (= 0 without one), 2..s surface before the hole,
//   s left rim, s+1..s+2coh-1 hole profile (s+coh lowest), s+2coh right rim,
//   ..lc+2coh surface after the hole, then the bottom right and bottom left corners.
//
// When the ball rests in the current segment's hole, the other segment is moved and rebuilt
// to begin at the completed hole: a flat landing platform over it, the rest of this surface
// point for point, then new random surface and a new hole.
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Maths.h"
#include "engine/core/Ref.h"
#include "engine/physics2d/Physics2DWorld.h"
#include "platform/PerRuntime.h"

namespace engine {
class Mesh;
class MeshDrawer;
class Polygon2D;
class SceneObject;
}  // namespace engine

namespace shot {

class CameraFollow;
class GroundManager;
class PlaneGen3;
class PlayerController;

// Where the twins differ.
struct TwinTable {
    int number;                      // this segment's number in GroundManager::currentGround
    const char* twinTag;             // tag of the twin's object
    // First build: the playable segment with a start platform, whose start point `a` (local
    // x -width/2) every rebuild then starts at; else a preview, rebuilt from the scene's `a`.
    bool playableFirstBuild;
    int twinPlacementSign;           // k of the placement when this segment places its twin
    platform::PerRuntime<engine::Event<>>* resetPositionPlayer;  // this segment's own ResetPositionPlayer
};

class TerrainSegment : public engine::Component {
public:
    explicit TerrainSegment(const TwinTable& table) : table_(table) {}

    float ratio = 0.0f;                           // the hole parabola's coefficient
    engine::vec3 playerStartPos{0.0f};            // where the ball is put back: middle of the platform
    bool isCheck = false;                         // the hole is completed and not rebuilt since
    int middlePoint = 0;                          // index of the hole's lowest point
    engine::Ref<engine::SceneObject> player;      // the ball ("Player")
    engine::Ref<engine::Polygon2D> pCollider;  // added at start
    std::shared_ptr<engine::Mesh> mesh;           // of the mesh filter added at start
    // The outline in local space; allocated once and rewritten in place by every build. The
    // third segment may hold this same array.
    std::shared_ptr<std::vector<engine::vec3>> vertices;
    int startHolePoint = 0;                       // s, the hole's left rim
    int endHolePoint = 0;                         // s + 2 coh, the right rim
    int endPoint = 0;                             // lc + 2 coh, the surface's last point
    engine::Ref<GroundManager> gManager;          // on "GroundGenerator"
    engine::Ref<engine::SceneObject> twinObject;  // the twin's object
    engine::Ref<TerrainSegment> twin;             // the twin's component
    engine::Ref<PlaneGen3> g3;                    // the third segment ("Ground3")
    engine::vec3 a{0.0f};                         // local start point of rebuilt segments
    engine::vec3 b{0.0f};                         // end of the start platform (playable first build)
    engine::vec3 w{0.0f}, e{0.0f};                // the hole line's ends in the last frame
    std::optional<engine::RaycastHit2D> hit;      // the last hole-line test
    float edgeThickness = 0.35f;                  // world units of the drawn surface band ("Edge" child)

    // This segment's number (1 or 2) and its twin table.
    int number() const { return table_.number; }
    const TwinTable& table() const { return table_; }
    // Entries in the outline, from the tuning record.
    static int VertexCount(int levelComplicated, int complicatedOfHole) {
        return levelComplicated + 2 * complicatedOfHole + 3;
    }

    // The first build at start (preview or playable, by the table).
    void GenerateFirst(engine::vec3 vertices0, engine::vec3 vertices1);
    // A rebuild after the twin's hole was completed: new wind and hole, the twin's surface
    // repeated, the hole marker moved, the ball put on the new platform.
    void Generate(engine::vec3 vertices0, engine::vec3 vertices1);
    // playerStartPos = middle of [start, end] (world), resting on it at depth 5; the ball goes there.
    void GetPlayerPosition(engine::vec3 start, engine::vec3 end);
    // Fills this segment's hole in the drawn mesh only (the collider keeps it).
    void ChangeVertex();
    // Lets the third segment copy the segment just left (called by name, "GenerateG3").
    void GenerateG3();

    // --- Shapes, written once for every segment ------------------------------------------
    // Cup profile over v[s..s+2coh] from the rim v[s]: a wall down to half depth, a parabola
    // sampled without its first step, the right rim at the left rim's height.
    static void CupProfile(std::span<engine::vec3> v, int s, int coh, float holeWidth, float holeHeight);
    // The preview's profile: the parabola sampled at every step, the right rim at half depth.
    static void FirstBuildProfile(std::span<engine::vec3> v, int s, int coh, float holeWidth, float holeHeight);
    // The fan (k, k+1, n-1) for k = 0..n-3 as 3 (n-2) indices.
    static std::vector<int> FanTriangles(int n);
    // A band of `thickness` under the surface points 0..surfaceEnd, for the drawn edge.
    static void BuildEdgeBand(engine::Mesh& band, std::span<const engine::vec3> outline, int surfaceEnd,
                              float thickness);

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    void BuildSurface(engine::vec3 p0, engine::vec3 p1, bool rebuild, bool cup);
    void ApplyOutline();
    void NewWind();
    void MoveHoleMarker();
    void CompleteHole();
    // The main camera's CameraFollow, or null.
    CameraFollow* Follow();

    const TwinTable& table_;
    std::shared_ptr<engine::Mesh> edge_;
    engine::Ref<engine::MeshDrawer> renderer_;
    bool warnedPlatform_ = false;
};

}  // namespace shot
