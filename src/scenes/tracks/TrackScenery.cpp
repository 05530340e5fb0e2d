// What stands around the road: trees, rocks, containers, grandstands with their crowds, the
// start gantry, tyre stacks on the outside of the curves, advertising boards along the
// straights, and the horizon (a ring of hills, the far ground or water). All of it is seeded
// from the track's data, so a track always looks the same.
#include <algorithm>
#include <cmath>
#include <random>

#include "scenes/Palette.h"
#include "scenes/tracks/MeshKit.h"
#include "scenes/tracks/TrackGeometry.h"

namespace scenes {

using engine::Color;
namespace colours = palette::scenery;
using engine::vec3;
namespace maths = engine::maths;

namespace {

// The one random source of all the scenery. The builders share a single instance and draw from it
// in turn, so each draw moves the state for everything built after it: one more call in an early
// builder changes every later tree, rock and container.
class Dice {
public:
    // Unsigned arithmetic wraps around, so any seed is accepted, 0 included (it starts the
    // generator at 17), and neighbouring seeds start it far apart.
    explicit Dice(unsigned seed) : rng_(seed * 2654435761u + 17u) {}
    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng_); }
    // Result in 0..n-1. With n of 1 or less it returns 0 without drawing, so a colour list that
    // grows from one entry to two also shifts everything drawn after it.
    int Below(int n) { return n <= 1 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    // One factor scales all three channels, so the hue holds until a channel clamps at 1. An
    // amount of 0.12 gives factors from 0.88 to 1.12; alpha is left alone.
    Color Shade(const Color& c, float amount) {
        const float f = 1.0f + Uniform(-amount, amount);
        return Color(maths::Clamp01(c.r * f), maths::Clamp01(c.g * f), maths::Clamp01(c.b * f), c.a);
    }

private:
    std::mt19937 rng_;
};

// Added to the offset of the barrier's inner face, so that distances in this file count from the
// barrier's back.
constexpr float kBarrierBack = 0.5f;  // barrier thickness: scenery starts behind it

// Distance from the centre line to the barrier's back at sample k, which must be a valid index: it
// is not wrapped here.
float Outer(const TrackData& t, const Centreline& line, int k) {
    return OuterOffset(t, line.halfWidths[static_cast<std::size_t>(k)]) + kBarrierBack;
}

// A free spot beside the road: `near`..`far` world units behind the barrier.
bool FindSpot(const TrackData& t, const Centreline& line, const GroundField& g, Dice& dice, float near, float far,
              float clearance, vec3& out) {
    // The number of attempts used depends on the track's shape and each one draws from the dice,
    // so moving a curve also changes the scenery placed afterwards.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const int k = dice.Below(line.count());
        const float side = dice.Below(2) == 0 ? -1.0f : 1.0f;
        const float r = dice.Uniform(0.0f, 1.0f);
        // Squaring r crowds the spots towards the barrier while a few still go far out. For near 3
        // and far 120, r = 0.5 gives 3 + 117 * 0.25 = 32.25, so half of the draws land within
        // about 32 units.
        const float away = near + (far - near) * r * r;
        // Shifted by up to one spacing either way, so that objects do not line up with the
        // samples. At k = 0 the distance can be negative.
        const float s = static_cast<float>(k) * line.spacing + dice.Uniform(-line.spacing, line.spacing);
        vec3 p = line.At(s, side * (Outer(t, line, k) + away));
        float d = 0.0f;
        const int nearest = g.Nearest(p.x, p.z, d);
        // The spot was measured from sample k, but another stretch of the circuit may pass closer,
        // so it is tested against the barrier of whichever sample is nearest. This also makes
        // `clearance` the real minimum where it exceeds `near`: containers draw from 4 units on,
        // but anything under 9 is thrown away.
        if (d < Outer(t, line, nearest) + clearance) continue;
        if (p.x < g.boundsMin.x || p.z < g.boundsMin.z || p.x > g.boundsMax.x || p.z > g.boundsMax.z) continue;
        p.y = g.Height(p.x, p.z);
        out = p;
        return true;
    }
    // `out` is untouched here, so callers must check the result before using the point.
    return false;
}

// The tree count is an upper limit: a tree that finds no spot is skipped and not tried again. The
// colour list needs at least one entry when there are trees.
void Trees(const TrackData& t, const Centreline& line, const GroundField& g, Dice& dice, MeshKit& kit) {
    const Color trunk = colours::kTrunk;
    for (int i = 0; i < t.scenery.trees; ++i) {
        vec3 p;
        if (!FindSpot(t, line, g, dice, 3.0f, 120.0f, 3.0f, p)) continue;
        const float scale = dice.Uniform(0.75f, 1.35f);
        const Color leaves = dice.Shade(t.scenery.treeColors[static_cast<std::size_t>(dice.Below(static_cast<int>(t.scenery.treeColors.size())))], 0.12f);
        // The cones have six sides and look the same after 60 degrees, so this range covers every
        // distinct turn.
        const float twist = dice.Uniform(0.0f, 60.0f);
        kit.Prism(p - vec3(0, 0.3f, 0), 0.28f * scale, 2.0f * scale, 5, trunk);
        kit.Cone(p + vec3(0, 1.4f * scale, 0), 2.4f * scale, 3.6f * scale, 6, leaves, twist);
        // The extra 30 degrees is half a side, which puts the corners of the upper cone over the
        // middles of the lower one's sides. Its colour varies from this tree's leaves, not from
        // the palette, so the two stay related.
        kit.Cone(p + vec3(0, 3.3f * scale, 0), 1.7f * scale, 3.0f * scale, 6, dice.Shade(leaves, 0.08f), twist + 30.0f);
    }
}

void Rocks(const TrackData& t, const Centreline& line, const GroundField& g, Dice& dice, MeshKit& kit) {
    for (int i = 0; i < t.scenery.rocks; ++i) {
        vec3 p;
        if (!FindSpot(t, line, g, dice, 2.0f, 150.0f, 4.0f, p)) continue;
        float d = 0.0f;
        const int k = g.Nearest(p.x, p.z, d);
        // 0 at the barrier's back, 1 from 120 units behind it. Squared below, it keeps big rocks
        // away from the road: at the barrier the size is 0.8 to 3.3, at 60 units the far term adds
        // 1 to 4, and at 120 or more it adds 4 to 16.
        const float far = maths::Clamp01((d - Outer(t, line, k)) / 120.0f);
        // Boulders near the road, cliffs and mesas further out.
        const float size = 0.8f + 2.5f * dice.Uniform(0.0f, 1.0f) + far * far * dice.Uniform(4.0f, 16.0f);
        const vec3 dims(size * dice.Uniform(0.8f, 1.6f), size * dice.Uniform(0.5f, 1.1f), size * dice.Uniform(0.8f, 1.6f));
        const engine::quat turn = maths::FromEuler({dice.Uniform(-8.0f, 8.0f), dice.Uniform(0.0f, 360.0f), dice.Uniform(-8.0f, 8.0f)});
        const Color c = dice.Shade(t.scenery.rockColor, 0.14f);
        // Raised by 0.35 of the height rather than half, so the foot stays sunk in the ground
        // where it slopes. The cap on big rocks sits at 0.85, which is this 0.35 plus the upper
        // half.
        kit.TaperedBox(p + vec3(0, dims.y * 0.35f, 0), dims, dice.Uniform(0.1f, 0.4f), dims.y * dice.Uniform(0.0f, 0.3f), c, turn);
        if (size > 5.0f)  // a cap of another shade on the big ones
            kit.Box(p + vec3(0, dims.y * 0.85f, 0), dims * vec3(0.8f, 0.12f, 0.8f), dice.Shade(c, 0.2f), turn, false);
    }
}

// Places rows of one to four stacks, each one to three containers high, until the count is used
// up.
void Containers(const TrackData& t, const Centreline& line, const GroundField& g, Dice& dice, MeshKit& kit) {
    int placed = 0;
    while (placed < t.scenery.containers) {
        vec3 p;
        if (!FindSpot(t, line, g, dice, 4.0f, 70.0f, 9.0f, p)) {
            // A failed spot uses up one container. Without this the loop would never end on a
            // track with no room.
            ++placed;
            continue;
        }
        const float yaw = dice.Uniform(0.0f, 360.0f);
        const engine::quat turn = maths::FromEuler({0.0f, yaw, 0.0f});
        // Step from one stack to the next, turned with the boxes. They are 2.44 wide, so a gap of
        // 0.16 stays between neighbours.
        const vec3 across = turn * vec3(2.6f, 0, 0);
        const int rowLength = 1 + dice.Below(4);
        for (int r = 0; r < rowLength && placed < t.scenery.containers; ++r) {
            const int height = 1 + dice.Below(3);
            // The count is tested between stacks, not inside one, so the last stack is always
            // finished and may go up to two over.
            for (int h = 0; h < height; ++h, ++placed) {
                const Color c = dice.Shade(t.scenery.containerColors[static_cast<std::size_t>(dice.Below(static_cast<int>(t.scenery.containerColors.size())))], 0.1f);
                // Boxes are placed by their centre. Layers are 2.6 apart for a height of 2.55, so
                // the centres lie at 1.3, 3.9 and 6.5 and the faces of two layers never coincide.
                const vec3 centre = p + across * static_cast<float>(r) + vec3(0, 1.3f + 2.6f * static_cast<float>(h), 0);
                kit.Box(centre, {2.44f, 2.55f, 6.06f}, c, turn, false);
                // A darker plate on one end. The box ends at 3.03 and the plate's outer face lies
                // at 3.065, far enough out not to flicker against it.
                kit.Box(centre + turn * vec3(0, 0, 3.04f), {2.2f, 2.3f, 0.05f}, Color::Lerp(c, Color::Black(), 0.3f), turn, false);
            }
        }
    }
}

// Harbour cranes: four legs, a deck and a long boom over the quay.
void Cranes(const TrackData& t, const Centreline& line, const GroundField& g, Dice& dice, MeshKit& kit) {
    const Color paint = colours::kCranePaint, dark = colours::kCraneDark;
    for (int i = 0; i < t.scenery.cranes; ++i) {
        vec3 p;
        if (!FindSpot(t, line, g, dice, 12.0f, 60.0f, 14.0f, p)) continue;
        const engine::quat turn = maths::FromEuler({0.0f, dice.Uniform(0.0f, 360.0f), 0.0f});
        const float h = dice.Uniform(22.0f, 30.0f);
        for (float x : {-4.0f, 4.0f})
            for (float z : {-4.0f, 4.0f}) kit.Box(p + turn * vec3(x, h * 0.5f, z), {0.8f, h, 0.8f}, paint, turn, false);
        kit.Box(p + turn * vec3(0, h + 1.0f, 0), {10.0f, 2.0f, 10.0f}, paint, turn);
        kit.Box(p + turn * vec3(0, h + 4.0f, 1.0f), {3.0f, 4.0f, 4.0f}, dark, turn);
        // The boom runs from -4 to 32 along the crane's own z and meets the rear arm below at -4.
        // It reaches further than the clearance of 14, so it can hang over the road.
        kit.Box(p + turn * vec3(0, h + 2.6f, 14.0f), {1.6f, 1.2f, 36.0f}, paint, turn);
        kit.Box(p + turn * vec3(0, h + 2.6f, -9.0f), {1.6f, 1.2f, 10.0f}, paint, turn);
        // The cable hangs from the boom's underside at h + 2 down to h - 10. With h at least 22,
        // its end stays 12 or more above the crane's foot.
        kit.Box(p + turn * vec3(0, h - 4.0f, 24.0f), {0.1f, 12.0f, 0.1f}, dark, turn, false);
    }
}

// Builds each stand from short straight chunks, so that it follows a curved road. `at` is the
// distance from the start line to the middle of the stand.
void Stands(const TrackData& t, const Centreline& line, Dice& dice, MeshKit& kit) {
    const Color concrete = colours::kConcrete, roof = colours::kRoof, steel = colours::kStandSteel;
    const auto& crowd = colours::kCrowd;
    for (const TrackStand& st : t.scenery.stands) {
        const float side = st.left ? -1.0f : 1.0f;
        const float from = line.startLine + st.at - st.length * 0.5f;
        // Chunks are at least 4 units long, except that a shorter stand is one chunk: a length of
        // 30 gives 7 chunks of about 4.29.
        const int chunks = std::max(1, static_cast<int>(st.length / 4.0f));
        for (int c = 0; c < chunks; ++c) {
            const float s = from + (static_cast<float>(c) + 0.5f) * st.length / static_cast<float>(chunks);
            const int k = line.SampleAt(s);
            const vec3 tan = line.TangentAt(s);
            // Flattened so that the boxes stand upright on a sloping road.
            const vec3 flatTan = glm::normalize(vec3(tan.x, 0.0f, tan.z));
            const engine::quat turn = maths::LookRotation(flatTan);
            const float o = Outer(t, line, k) + 2.5f;
            const vec3 base = line.At(s, side * o) - vec3(0, 0.3f, 0);
            const vec3 outward = line.rights[static_cast<std::size_t>(k)] * side;
            // Slightly longer than the chunk's share, so that neighbours overlap and no seam
            // shows.
            const float width = st.length / static_cast<float>(chunks) + 0.05f;
            for (int tier = 0; tier < 6; ++tier) {
                // Every tier is a solid block from the base up, 0.8 taller than the one in front:
                // 0.8 for the first, 4.8 for the sixth.
                const float h = 0.8f * static_cast<float>(tier + 1);
                const vec3 centre = base + outward * (0.6f + 1.2f * static_cast<float>(tier)) + vec3(0, h * 0.5f, 0);
                kit.Box(centre, {1.2f, h, width}, concrete, turn, false);
                // Seats are 0.7 apart and kept in from the chunk's ends. A width of 4.34 gives six
                // per tier, from -1.82 to 1.68.
                for (float a = -width * 0.5f + 0.35f; a < width * 0.5f - 0.2f; a += 0.7f) {
                    if (dice.Below(5) == 0) continue;  // empty seats
                    const vec3 seat = base + outward * (0.6f + 1.2f * static_cast<float>(tier)) + flatTan * a + vec3(0, h + 0.3f, 0);
                    // The colour is drawn only for a taken seat. The crowd palette must hold at
                    // least seven entries.
                    kit.Box(seat, {0.42f, 0.6f, 0.32f}, crowd[dice.Below(7)], turn, false);
                }
            }
            // Roof on two pillars at the back.
            const vec3 back = base + outward * 7.6f;
            kit.Box(back + vec3(0, 4.5f, 0) - flatTan * (width * 0.45f), {0.3f, 9.0f, 0.3f}, steel, turn, false);
            // Reaches from 0.5 in front of the first tier to 8.1 behind it, past the last tier's
            // back at 7.2 and the pillars at 7.6.
            kit.Box(base + outward * 3.8f + vec3(0, 9.0f, 0), {8.6f, 0.2f, width}, roof, turn);
        }
    }
}

// Draws nothing from the dice, so changes here leave the rest of the scenery as it was.
void Gantry(const TrackData& t, const Centreline& line, MeshKit& kit) {
    const float s = line.startLine;
    const int k = line.SampleAt(s);
    const float o = Outer(t, line, k) + 0.6f;
    const vec3 tan = line.TangentAt(s);
    const engine::quat turn = maths::LookRotation(glm::normalize(vec3(tan.x, 0.0f, tan.z)));
    const Color steel = colours::kGantrySteel;
    for (float side : {-1.0f, 1.0f}) kit.Box(line.At(s, side * o) + vec3(0, 3.2f, 0), {0.7f, 6.4f, 0.7f}, steel, turn, false);
    const vec3 mid = line.At(s, 0.0f);
    // The extra 0.7 is one post's thickness, which brings the beam's ends flush with the posts'
    // outer faces.
    kit.Box(mid + vec3(0, 6.6f, 0), {2.0f * o + 0.7f, 0.8f, 0.8f}, steel, turn);
    // Chequered banner under the beam, both faces.
    const int squares = static_cast<int>(2.0f * o / 1.1f);
    for (int q = 0; q < squares; ++q)
        for (int row = 0; row < 2; ++row) {
            // The whole number of squares is stretched to fill the width between the posts. With o
            // = 9, 18 / 1.1 gives 16 squares of 1.125, the first centred at -8.4375.
            const float l = -o + (static_cast<float>(q) + 0.5f) * (2.0f * o / static_cast<float>(squares));
            const Color c = (q + row) % 2 == 0 ? colours::kCheckerDark : colours::kCheckerLight;
            // The rows are centred at 5.55 and 5.0, so the banner's lower edge is 4.725 above the
            // road.
            kit.Box(line.At(s, l) + vec3(0, 5.55f - 0.55f * static_cast<float>(row), 0),
                    {2.0f * o / static_cast<float>(squares), 0.55f, 0.12f}, c, turn, false);
        }
}

void TrackSide(const TrackData& t, const Centreline& line, Dice& dice, MeshKit& kit) {
    const int m = line.count();
    const Color tyre = colours::kTyre, band = colours::kTyreBand;
    const auto& boards = colours::kBoards;
    // Curvature above which a sample counts as a curve: a kerb radius of 50 gives 0.02. With no
    // kerb radius nothing exceeds infinity, so no tyres are placed.
    const float limit = t.kerbRadius > 0.0f ? 1.0f / t.kerbRadius : maths::kInfinity;
    // The step must divide the 24 used for the boards below, or some of those samples would be
    // passed over.
    for (int k = 0; k < m; k += 3) {
        const float curve = line.curvature[static_cast<std::size_t>(k)];
        const float s = static_cast<float>(k) * line.spacing;
        // Curvature is positive in right-hand curves, whose outside is on the left, hence the
        // negative side.
        if (std::abs(curve) > limit) {
            // Tyre stacks on the outside of the curve, behind the barrier.
            const float side = curve > 0.0f ? -1.0f : 1.0f;
            const vec3 p = line.At(s, side * (Outer(t, line, k) + 0.9f)) - vec3(0, 0.2f, 0);
            for (int h = 0; h < 3; ++h) kit.Prism(p + vec3(0, 0.32f * static_cast<float>(h), 0), 0.42f, 0.3f, 8, h == 1 ? band : tyre);
        } else if (k % 24 == 0 && std::abs(s - line.startLine) > 40.0f) {
            // A board on two posts along the straights.
            const float side = dice.Below(2) == 0 ? -1.0f : 1.0f;
            const vec3 tan = line.tangents[static_cast<std::size_t>(k)];
            const engine::quat turn = maths::LookRotation(glm::normalize(vec3(tan.x, 0.0f, tan.z)));
            const vec3 p = line.At(s, side * (Outer(t, line, k) + 1.6f));
            const Color c = boards[dice.Below(4)];
            kit.Box(p + vec3(0, 1.0f, 0), {0.12f, 2.0f, 0.12f}, colours::kPole, turn, false);
            kit.Box(p + vec3(0, 1.9f, 0), {0.15f, 1.4f, 6.0f}, c, turn, false);
            // A light strip on the face towards the road. The board's face is 0.075 from its
            // middle and the strip starts at 0.08, so the two do not flicker.
            kit.Box(p + vec3(0, 1.9f, 0) - line.rights[static_cast<std::size_t>(k)] * (side * 0.09f), {0.02f, 0.5f, 4.4f},
                    Color::Lerp(c, Color::White(), 0.8f), turn, false);
        }
    }
}

void Horizon(const TrackData& t, const Centreline& line, const GroundField& g, const engine::Bounds& drawnGround,
             Dice& dice, MeshKit& kit) {
    const vec3 centre = (g.boundsMin + g.boundsMax) * 0.5f;
    const float halfX = (g.boundsMax.x - g.boundsMin.x) * 0.5f, halfZ = (g.boundsMax.z - g.boundsMin.z) * 0.5f;
    // Half the rectangle's diagonal plus 60, so the ring clears even the corners: half sides of
    // 300 and 400 give 560.
    const float radius = std::hypot(halfX, halfZ) + 60.0f;
    float low = maths::kInfinity;
    for (const vec3& p : line.points) low = std::min(low, p.y);
    // Without water the far ground lies 1.5 below the lowest point of the road.
    const float floor = (t.scenery.water ? t.scenery.waterLevel : low - 1.5f);
    // The far ground, or the sea, out to the hills. Where the ground lies above it everywhere,
    // it leaves the ground's rectangle out: from above the ground, nothing under it can show,
    // and a software renderer shades a hidden pixel as dearly as a shown one. A ring of eight
    // pieces on a 3 x 3 grid, so that no piece's corner sits on another's edge.
    const Color farColor = t.scenery.water ? t.scenery.waterColor : Color::Lerp(t.look.ground, t.look.hills, 0.25f);
    const float e = radius * 1.6f;
    // Judged by the lowest point of the drawn ground. If that dips to the floor or under it, one
    // full sheet is laid instead, since a hole would show there.
    const bool hole = drawnGround.min().y > floor;
    const auto Flat = [&](float x0, float z0, float x1, float z1) {
        kit.Quad(vec3(x0, floor, z0), vec3(x0, floor, z1), vec3(x1, floor, z1), vec3(x1, floor, z0), farColor, vec3(0, 1, 0));
    };
    const float xs[] = {centre.x - e, drawnGround.min().x, drawnGround.max().x, centre.x + e};
    const float zs[] = {centre.z - e, drawnGround.min().z, drawnGround.max().z, centre.z + e};
    if (!hole) Flat(xs[0], zs[0], xs[3], zs[3]);
    for (int i = 0; i < 3 && hole; ++i)
        for (int j = 0; j < 3; ++j)
            if (i != 1 || j != 1) Flat(xs[i], zs[j], xs[i + 1], zs[j + 1]);
    if (t.scenery.hillsHeight <= 0.0f) return;
    constexpr int kSegments = 56;
    std::vector<float> heights(kSegments);
    // Drawn for all corners beforehand, because two neighbouring segments share each one.
    for (float& h : heights) h = t.scenery.hillsHeight * dice.Uniform(0.35f, 1.0f);
    for (int i = 0; i < kSegments; ++i) {
        const float a0 = static_cast<float>(i) / kSegments * 2.0f * maths::kPi;
        const float a1 = static_cast<float>(i + 1) / kSegments * 2.0f * maths::kPi;
        const vec3 p0 = centre + vec3(std::cos(a0) * radius, floor - 2.0f, std::sin(a0) * radius);
        const vec3 p1 = centre + vec3(std::cos(a1) * radius, floor - 2.0f, std::sin(a1) * radius);
        // The modulo joins the last segment to the first height, which closes the ring without a
        // step.
        const float h0 = heights[static_cast<std::size_t>(i)], h1 = heights[static_cast<std::size_t>((i + 1) % kSegments)];
        const vec3 inward = centre - (p0 + p1) * 0.5f;
        const vec3 back0 = p0 + glm::normalize(p0 - centre) * 60.0f, back1 = p1 + glm::normalize(p1 - centre) * 60.0f;
        const Color c = dice.Shade(t.look.hills, 0.06f);
        // The foot is 2 below the floor, so no gap shows under the hills, and the top leans
        // outwards by about half of the 60 units to the back points.
        kit.Quad(p0, p0 + vec3(0, h0, 0) + (back0 - p0) * 0.5f, p1 + vec3(0, h1, 0) + (back1 - p1) * 0.5f, p1, c,
                 vec3(inward.x, 0.6f * glm::length(inward), inward.z));
    }
}

}  // namespace

// The order of these calls is part of a track's look, since all but the gantry draw from the same
// dice. A longer stand, for instance, changes where the trees go. The horizon comes last, so its
// draws affect nothing else, and goes into its own mesh because the scene draws it as a separate
// object.
void BuildScenery(const TrackData& t, const Centreline& line, const GroundField& ground,
                  const engine::Bounds& drawnGround, MeshKit& out, MeshKit& horizon) {
    Dice dice(t.scenery.seed);
    Gantry(t, line, out);
    Stands(t, line, dice, out);
    TrackSide(t, line, dice, out);
    Trees(t, line, ground, dice, out);
    Rocks(t, line, ground, dice, out);
    Containers(t, line, ground, dice, out);
    Cranes(t, line, ground, dice, out);
    Horizon(t, line, ground, drawnGround, dice, horizon);
}

}  // namespace scenes
