#pragma once
// The shape of a track made from its data: the centre line sampled evenly from the circuit's
// start (gridLead before the start line), the road's cross-section, and the meshes and
// collision meshes of road, barriers and ground. All of it is plain data, built on the scene
// preparation's worker thread.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Maths.h"
#include "engine/physics3d/CollisionMesh.h"
#include "engine/render/Mesh.h"
#include "scenes/tracks/TrackData.h"

namespace engine {
class PrepareProgress;
}

namespace scenes {

struct Centreline {
    std::vector<engine::vec3> points;    // road surface at the centre, from the circuit's start
    std::vector<engine::vec3> tangents;  // unit, direction of travel
    std::vector<engine::vec3> rights;    // unit, horizontal, to the right of travel
    std::vector<float> halfWidths;       // half the road width (asphalt only)
    std::vector<float> curvature;        // 1 / radius, positive in right-hand curves
    std::vector<int> controlPoint;       // the control point each sample is nearest to
    float length = 0.0f;                 // one lap, world units
    float spacing = 0.0f;                // between samples, world units
    float startLine = 0.0f;              // distance of the start line from the circuit's start

    int count() const { return static_cast<int>(points.size()); }
    // Index of the sample at a distance from the circuit's start (wrapped).
    int SampleAt(float distance) const;
    // Position on the road surface at a distance and a sideways offset (right positive).
    engine::vec3 At(float distance, float lateral) const;
    engine::vec3 TangentAt(float distance) const;
};

// The distance from the centre line to the barrier's inner face, world units.
float OuterOffset(const TrackData& t, float halfWidth);
// Where slot 1..4 stands on the grid: distance from the circuit's start and sideways offset.
// Slot 4 is at the front, slot 1 at the back.
void GridSpot(int slot, const Centreline& line, float& distance, float& lateral);

Centreline BuildCentreline(const TrackData& t);
// Checks that the road fits its shape: no curve tighter than the road's inner edge, no part
// running into another, no slope steeper than 22 %, a lap of at least 200 units, and zones and
// stands on the lap. False with the field to blame ("points[7]") and the problem.
bool CheckTrackShape(const TrackData& t, std::string& field, std::string& problem);

// The height of the ground around the road, and the nearest road sample of a point.
class GroundField {
public:
    GroundField(const TrackData& t, const Centreline& line);
    // Nearest centre-line sample (index) and its horizontal distance.
    int Nearest(float x, float z, float& distance) const;
    // Ground height at a point: just under the road next to it, the ground's own relief away.
    // `under`, when given, is set to the nearest centre-line sample when the road's surface
    // lies over the point at least `margin` in from its edge, otherwise to -1; `inside`, when
    // given, to how far in from that edge the point lies (negative outside).
    float Height(float x, float z, int* under = nullptr, float margin = 0.0f, float* inside = nullptr) const;
    engine::vec3 boundsMin, boundsMax;  // the ground's rectangle (y unused)

private:
    const TrackData& t_;
    const Centreline& line_;
    float cell_ = 24.0f;
    int cols_ = 0, rows_ = 0;
    std::vector<std::vector<int>> cells_;  // sample indices per cell
};

// Everything the preparation makes; the scene builder turns it into objects.
struct PreparedTrack {
    TrackData data;
    Centreline line;
    engine::Mesh road, barriers, ground, scenery, horizon;
    // Road, barriers, ground and scenery sorted into pieces of the world (SplitIntoPieces), which
    // views skip when they do not see them; the scene draws these, shared.
    std::vector<std::shared_ptr<engine::Mesh>> pieces;
    std::shared_ptr<const engine::CollisionMesh> roadCollision, barrierCollision, groundCollision;
    std::string error;  // empty when everything was made
};

// Builds the meshes and collision meshes, reporting progress from 0 to 1.
std::shared_ptr<PreparedTrack> PrepareTrack(const TrackData& t, engine::PrepareProgress* progress);

// Scenery (trees, rocks, containers, stands, the start gantry, the horizon); TrackScenery.cpp.
// `drawnGround` is the box of the ground's mesh.
void BuildScenery(const TrackData& t, const Centreline& line, const GroundField& ground,
                  const engine::Bounds& drawnGround, class MeshKit& out, class MeshKit& horizon);

}  // namespace scenes
