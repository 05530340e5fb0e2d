/*
 * Turns a track's data into what the game draws and collides with. PrepareTrack drives it:
 * BuildCentreline samples the control points into evenly spaced points with directions and widths,
 * then the road, barriers, ground and scenery are built from that line in turn. Distances run
 * along the line from its first sample, which lies gridLead before the start line, and wrap round
 * the lap; lateral offsets are positive to the right. GroundField looks up the nearest sample for
 * a ground position, so the ground follows the road's height. CheckTrackShape builds its own line
 * from the same data and reports the first rule the shape breaks, with the field to blame.
 */
#include "scenes/tracks/TrackGeometry.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/core/SceneManager.h"
#include "scenes/Palette.h"
#include "scenes/tracks/MeshKit.h"

namespace scenes {

using engine::Color;
using engine::vec3;
namespace maths = engine::maths;

namespace {

// Used by CrossSection for the drawn and the collision surface alike, so a change here is also
// felt by whatever rolls over the kerb.
constexpr float kKerbHeight = 0.06f;       // a kerb's outer edge above the road
constexpr float kBarrierThickness = 0.5f;
constexpr float kBarrierFooting = 1.6f;    // barriers reach this far below the road, hiding the gap to the ground
constexpr float kLineWidth = 0.3f;         // painted edge lines
constexpr float kGroundBelowRoad = 0.35f;  // the ground next to the road
// Also sets how far apart two samples may lie and still count as one stretch of road in
// GroundCutter.
constexpr float kGroundSpacing = 8.0f;     // between ground grid points
// BuildGround marks hidden points with this margin and GroundCutter cuts at the same depth; the
// two must agree, or the cut would fall outside the triangle's side.
constexpr float kUnderRoadMargin = 2.0f;   // ground this far in from the road's edge is hidden by it
// The world's drawn pieces across the ground, each way: views see a third to a half of them,
// and each costs a draw.
constexpr int kWorldPieces = 5;
// Rise over distance between neighbouring samples. The message in CheckTrackShape spells the 22 %
// out by hand, so change both together.
constexpr float kMaxGrade = 0.22f;

// Three significant digits for messages: 13.84 becomes 13.8.
std::string Num(float v) {
    std::ostringstream s;
    s.precision(3);
    s << v;
    return s.str();
}

// Centripetal Catmull-Rom between p1 and p2.
vec3 CatmullRom(const vec3& p0, const vec3& p1, const vec3& p2, const vec3& p3, float u) {
    // Knots are spaced by the square root of the distance: control points 4, 9 and 16 units apart
    // give 0, 2, 5 and 9, and u = 0.5 then means t = 3.5. The floor of 1e-4 keeps neighbouring
    // knots at least 0.01 apart, so two control points in the same place do not divide by zero
    // below.
    auto knot = [](float t, const vec3& a, const vec3& b) { return t + std::sqrt(std::max(glm::length(b - a), 1e-4f)); };
    const float t0 = 0.0f, t1 = knot(t0, p0, p1), t2 = knot(t1, p1, p2), t3 = knot(t2, p2, p3);
    const float t = t1 + (t2 - t1) * u;
    // Three rounds of linear blending: four points to three, to two, to one. At u = 0 the result
    // is p1 and at u = 1 it is p2, so the curve passes through the control points.
    const vec3 a1 = p0 * ((t1 - t) / (t1 - t0)) + p1 * ((t - t0) / (t1 - t0));
    const vec3 a2 = p1 * ((t2 - t) / (t2 - t1)) + p2 * ((t - t1) / (t2 - t1));
    const vec3 a3 = p2 * ((t3 - t) / (t3 - t2)) + p3 * ((t - t2) / (t3 - t2));
    const vec3 b1 = a1 * ((t2 - t) / (t2 - t0)) + a2 * ((t - t0) / (t2 - t0));
    const vec3 b2 = a2 * ((t3 - t) / (t3 - t1)) + a3 * ((t - t1) / (t3 - t1));
    return b1 * ((t2 - t) / (t2 - t1)) + b2 * ((t - t1) / (t2 - t1));
}

// Eases from 0 at e0 to 1 at e1, flat at both ends and constant outside them; a quarter of the way
// gives 0.156. e0 and e1 must differ.
float Smooth(float e0, float e1, float x) {
    const float t = maths::Clamp01((x - e0) / (e1 - e0));
    return t * t * (3.0f - 2.0f * t);
}

// Cheap smooth noise for the ground's relief and colours.
float Waves(float x, float z, float seed) {
    // The three weights add up to 1, so the result stays within -1 to 1; Height and BuildGround
    // scale it on that footing.
    return 0.55f * std::sin(x * 0.0131f + seed) * std::cos(z * 0.0117f - seed * 0.7f) +
           0.30f * std::sin(x * 0.037f - z * 0.029f + seed * 1.3f) + 0.15f * std::sin(z * 0.083f + x * 0.011f);
}

}  // namespace

// Distance from the centre line to the barrier's inner face. With the default sizes and a half
// width of 7 it is 7 + 1.3 + 3 = 11.3.
float OuterOffset(const TrackData& t, float halfWidth) { return halfWidth + t.kerbWidth + t.shoulderWidth; }

// --- Centre line -----------------------------------------------------------------------------

int Centreline::SampleAt(float distance) const {
    // An empty line answers 0, which is no valid index then; callers that go on to read a sample
    // need a line that has some.
    if (points.empty() || length <= 0.0f) return 0;
    // fmod keeps the sign of its input, so a distance behind the first sample is lifted by one
    // lap: -5 on a lap of 1000 becomes 995.
    float d = std::fmod(distance, length);
    if (d < 0.0f) d += length;
    // Rounds down to the sample at or before the distance. The upper limit catches a d so close to
    // the lap's length that the division rounds up to count().
    return std::min(count() - 1, static_cast<int>(d / spacing));
}

// Takes the sample's direction without blending, so it changes in steps from sample to sample. The
// line must not be empty.
vec3 Centreline::TangentAt(float distance) const { return tangents[static_cast<std::size_t>(SampleAt(distance))]; }

// Position at a distance along the lap and an offset across it, blended between two samples. With
// a spacing of 3, distance 7 lies a third of the way from sample 2 to sample 3; after the last
// sample comes the first, which closes the lap.
vec3 Centreline::At(float distance, float lateral) const {
    if (points.empty()) return vec3(0.0f);
    float d = std::fmod(distance, length);
    if (d < 0.0f) d += length;
    const int i = std::min(count() - 1, static_cast<int>(d / spacing));
    const int j = (i + 1) % count();
    const float u = maths::Clamp01(d / spacing - static_cast<float>(i));
    const auto a = static_cast<std::size_t>(i), b = static_cast<std::size_t>(j);
    const vec3 centre = glm::mix(points[a], points[b], u);
    // Blending two unit vectors gives a shorter one in a curve, so it is brought back to length 1;
    // otherwise offsets would shrink between samples.
    vec3 right = glm::mix(rights[a], rights[b], u);
    const float l = glm::length(right);
    right = l > 0.0f ? right / l : vec3(1, 0, 0);
    return centre + right * lateral;
}

// Works in two passes: a fine curve through the control points first, then samples at equal
// distances along it. The rest of the code turns a distance into an index by one division, which
// needs that even spacing. Fewer than three control points, or a curve no longer than 1 unit, give
// a line without samples.
Centreline BuildCentreline(const TrackData& t) {
    Centreline line;
    const int n = static_cast<int>(t.points.size());
    if (n < 3) return line;
    // A dense polyline through the control points, with width and nearest control point.
    constexpr int kSub = 24;
    std::vector<vec3> dense;
    std::vector<float> denseWidth;
    std::vector<int> denseControl;
    dense.reserve(static_cast<std::size_t>(n * kSub));
    // The double modulo also wraps negative indices: with 5 points, P(-1) is point 4. The curve's
    // first and last sections need this for their outer neighbours.
    auto P = [&](int i) {
        const TrackControlPoint& c = t.points[static_cast<std::size_t>(((i % n) + n) % n)];
        return vec3(c.x, c.y, c.z);
    };
    auto W = [&](int i) {
        const float w = t.points[static_cast<std::size_t>(((i % n) + n) % n)].width;
        return w > 0.0f ? w : t.roadWidth;
    };
    for (int i = 0; i < n; ++i)
        for (int k = 0; k < kSub; ++k) {
            const float u = static_cast<float>(k) / kSub;
            dense.push_back(CatmullRom(P(i - 1), P(i), P(i + 1), P(i + 2), u));
            // Eased rather than linear, so the road's edge has no kink where the width starts or
            // stops changing at a control point.
            denseWidth.push_back(maths::LerpClamped(W(i), W(i + 1), Smooth(0.0f, 1.0f, u)));
            // Kept so that CheckTrackShape can name the control point nearest to a fault.
            denseControl.push_back(u < 0.5f ? i : (i + 1) % n);
        }
    // Length of the curve up to each fine point. The extra entry at the end includes the section
    // from the last point back to the first, so it holds the whole lap.
    std::vector<float> cumulative(dense.size() + 1, 0.0f);
    for (std::size_t i = 0; i < dense.size(); ++i)
        cumulative[i + 1] = cumulative[i] + glm::length(dense[(i + 1) % dense.size()] - dense[i]);
    const float total = cumulative.back();
    if (total <= 1.0f) return line;

    // A whole number of samples has to fit the lap, so the spacing is adjusted slightly: a lap of
    // 1000 with a wanted spacing of 3 gets 333 samples, 3.003 apart. Use the line's own spacing
    // afterwards, not the one in the data.
    const int samples = std::max(8, static_cast<int>(std::round(total / t.spacing)));
    line.length = total;
    line.spacing = total / static_cast<float>(samples);
    line.startLine = t.gridLead;
    // Where sample 0 lies, measured from the first control point and brought into 0 to total: a
    // start line at 10 with a lead of 30 on a lap of 1000 starts at 980.
    const float start = std::fmod(std::fmod(t.startLineAt - t.gridLead, total) + total, total);
    std::size_t seg = 0;
    for (int k = 0; k < samples; ++k) {
        float s = start + line.spacing * static_cast<float>(k);
        if (s >= total) s -= total;
        // The dense segment holding s (samples wrap once, so restart the walk when needed).
        if (cumulative[seg] > s) seg = 0;
        while (seg + 1 < dense.size() && cumulative[seg + 1] <= s) ++seg;
        const float segLen = cumulative[seg + 1] - cumulative[seg];
        const float u = segLen > 0.0f ? (s - cumulative[seg]) / segLen : 0.0f;
        const vec3 a = dense[seg], b = dense[(seg + 1) % dense.size()];
        line.points.push_back(glm::mix(a, b, u));
        // Half of the blended full width, since everything built later measures from the centre.
        line.halfWidths.push_back(0.5f * maths::LerpClamped(denseWidth[seg], denseWidth[(seg + 1) % dense.size()], u));
        line.controlPoint.push_back(denseControl[seg]);
    }
    const int m = line.count();
    line.tangents.resize(static_cast<std::size_t>(m));
    line.rights.resize(static_cast<std::size_t>(m));
    line.curvature.assign(static_cast<std::size_t>(m), 0.0f);
    for (int k = 0; k < m; ++k) {
        // Direction from the previous to the next sample, which centres it on this one. It
        // includes the slope, while the right vector below is flat, so the road does not bank.
        const vec3 d = line.points[static_cast<std::size_t>((k + 1) % m)] - line.points[static_cast<std::size_t>((k + m - 1) % m)];
        const float l = glm::length(d);
        const vec3 tan = l > 0.0f ? d / l : vec3(0, 0, 1);
        line.tangents[static_cast<std::size_t>(k)] = tan;
        const vec3 flat(tan.z, 0.0f, -tan.x);
        const float fl = glm::length(flat);
        line.rights[static_cast<std::size_t>(k)] = fl > 0.0f ? flat / fl : vec3(1, 0, 0);
    }
    // A loop of its own, because each sample reads the tangents of both neighbours and those must
    // all be there first.
    for (int k = 0; k < m; ++k) {
        const vec3& a = line.tangents[static_cast<std::size_t>((k + m - 1) % m)];
        const vec3& b = line.tangents[static_cast<std::size_t>((k + 1) % m)];
        const float ha = std::atan2(a.x, a.z), hb = std::atan2(b.x, b.z);
        // Headings jump at half a turn, so a plain difference will not do: from 179 to -179
        // degrees is a turn of 2, not 358.
        const float turn = maths::DeltaAngle(ha * maths::kRad2Deg, hb * maths::kRad2Deg) * maths::kDeg2Rad;
        // Turn in radians per unit of road between the two neighbours, two spacings apart; its
        // inverse is the radius. The sign tells the direction, so users that want only tightness
        // take the absolute value.
        line.curvature[static_cast<std::size_t>(k)] = turn / (2.0f * line.spacing);
    }
    return line;
}

// Stops at the first fault and sets field and problem only then. The length test comes first
// because it also turns away a line without samples, which the loops after it could not index.
bool CheckTrackShape(const TrackData& t, std::string& field, std::string& problem) {
    const Centreline line = BuildCentreline(t);
    if (line.length < 200.0f) {
        field = "points";
        problem = "the lap is " + Num(line.length) + " units long; it should be at least 200";
        return false;
    }
    const int m = line.count();
    auto blame = [&](int k) { return "points[" + std::to_string(line.controlPoint[static_cast<std::size_t>(k)]) + "]"; };
    for (int k = 0; k < m; ++k) {
        const float hw = line.halfWidths[static_cast<std::size_t>(k)];
        // The inner barrier's outer face plus 2 units to spare. A tighter curve would fold the
        // road's inner edge over itself. With the default sizes and a half width of 7 it is 11.3 +
        // 0.5 + 2 = 13.8.
        const float need = OuterOffset(t, hw) + kBarrierThickness + 2.0f;
        // Averaged over neighbouring samples, so that one sample's rounding does not decide.
        float c = 0.0f;
        for (int j = -1; j <= 1; ++j) c += line.curvature[static_cast<std::size_t>((k + j + m) % m)];
        c = std::abs(c / 3.0f);
        if (c > 0.0f && 1.0f / c < need) {
            field = blame(k);
            problem = "the curve here has a radius of " + Num(1.0f / c) + " units; the road needs at least " + Num(need);
            return false;
        }
        const vec3& a = line.points[static_cast<std::size_t>(k)];
        const vec3& b = line.points[static_cast<std::size_t>((k + 1) % m)];
        if (std::abs(b.y - a.y) / line.spacing > kMaxGrade) {
            field = blame(k) + ".y";
            problem = "the road is steeper than 22 % here";
            return false;
        }
    }
    // Parts of the lap far apart along the road must stay apart on the ground.
    for (int i = 0; i < m; ++i) {
        const float oi = OuterOffset(t, line.halfWidths[static_cast<std::size_t>(i)]) + kBarrierThickness;
        for (int j = i + 1; j < m; ++j) {
            // The shorter way round the lap: samples 0 and 290 of 300 are 10 samples apart, not
            // 290.
            const float along = std::min(static_cast<float>(j - i), static_cast<float>(m - (j - i))) * line.spacing;
            const float oj = OuterOffset(t, line.halfWidths[static_cast<std::size_t>(j)]) + kBarrierThickness;
            // Neighbouring stretches are close by nature and must be skipped. With both half
            // widths at 7, oi + oj is 23.6: pairs less than 51.9 apart along the road are skipped,
            // and the others need 24.6 between their centres.
            if (along < 2.2f * (oi + oj)) continue;
            const vec3 d = line.points[static_cast<std::size_t>(i)] - line.points[static_cast<std::size_t>(j)];
            // Height is left out, so a road crossing over itself on a bridge is turned down as
            // well.
            if (std::hypot(d.x, d.z) < oi + oj + 1.0f) {
                field = blame(j);
                problem = "the road runs into another part of itself (near " + blame(i) + ")";
                return false;
            }
        }
    }
    if (t.gridLead > line.length / 3.0f) {
        field = "gridLead";
        problem = "should be less than a third of the lap (" + Num(line.length) + ")";
        return false;
    }
    for (std::size_t i = 0; i < t.zones.size(); ++i)
        if (t.zones[i].at >= line.length) {
            field = "zones[" + std::to_string(i) + "].at";
            problem = "lies beyond the lap (" + Num(line.length) + " units)";
            return false;
        }
    for (std::size_t i = 0; i < t.scenery.stands.size(); ++i)
        if (t.scenery.stands[i].at >= line.length) {
            field = "scenery.stands[" + std::to_string(i) + "].at";
            problem = "lies beyond the lap (" + Num(line.length) + " units)";
            return false;
        }
    return true;
}

// --- Ground ----------------------------------------------------------------------------------

GroundField::GroundField(const TrackData& t, const Centreline& line) : t_(t), line_(line) {
    vec3 lo(maths::kInfinity), hi(-maths::kInfinity);
    for (const vec3& p : line.points) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // Widens the field only sideways; the bounds' heights stay those of the road.
    const float margin = t.scenery.groundMargin;
    boundsMin = lo - vec3(margin, 0, margin);
    boundsMax = hi + vec3(margin, 0, margin);
    // One more than the whole cells that fit, so that a position on the far edge still has a cell.
    cols_ = static_cast<int>((boundsMax.x - boundsMin.x) / cell_) + 1;
    rows_ = static_cast<int>((boundsMax.z - boundsMin.z) / cell_) + 1;
    cells_.resize(static_cast<std::size_t>(cols_ * rows_));
    // Sorts the samples into square cells by ground position, so that Nearest looks at a few cells
    // instead of the whole lap.
    for (int k = 0; k < line.count(); ++k) {
        const vec3& p = line.points[static_cast<std::size_t>(k)];
        const int cx = static_cast<int>((p.x - boundsMin.x) / cell_), cz = static_cast<int>((p.z - boundsMin.z) / cell_);
        cells_[static_cast<std::size_t>(cz * cols_ + cx)].push_back(k);
    }
}

// Searches square rings of cells around the position's own cell. Of samples equally near, the
// first one met wins. The distance is measured on the ground, without height.
int GroundField::Nearest(float x, float z, float& distance) const {
    const int cx = static_cast<int>((x - boundsMin.x) / cell_), cz = static_cast<int>((z - boundsMin.z) / cell_);
    int best = 0;
    float bestD2 = maths::kInfinity;
    // Rings of cells outwards until a ring cannot hold anything nearer.
    for (int ring = 0; ring < std::max(cols_, rows_); ++ring) {
        // The ring's cells row by row, left to right; rows between its top and bottom hold
        // only its two ends.
        for (int j = std::max(cz - ring, 0); j <= std::min(cz + ring, rows_ - 1); ++j) {
            const bool edgeRow = j == cz - ring || j == cz + ring;
            // A middle row jumps from its left end to its right end: in ring 2 it visits only cx -
            // 2 and cx + 2, as the cells between belong to inner rings.
            const int step = edgeRow || ring == 0 ? 1 : 2 * ring;
            for (int i = cx - ring; i <= cx + ring; i += step) {
                if (i < 0 || i >= cols_) continue;
                for (int k : cells_[static_cast<std::size_t>(j * cols_ + i)]) {
                    const vec3& p = line_.points[static_cast<std::size_t>(k)];
                    const float d2 = (p.x - x) * (p.x - x) + (p.z - z) * (p.z - z);
                    if (d2 < bestD2) {
                        bestD2 = d2;
                        best = k;
                    }
                }
            }
        }
        // After ring r, what is left lies at least r cells away. For ring 0 this is 0, so the
        // neighbouring cells are searched even when the own cell has a hit: a nearer sample may
        // lie just across the border.
        const float reach = static_cast<float>(ring) * cell_;
        if (bestD2 < reach * reach) break;
    }
    distance = std::sqrt(bestD2);
    return best;
}

// Height of the ground, tied to the road height at the nearest sample. On request it also tells
// how far the position lies inside the road's outer edge, and which sample hides it if that is
// more than the margin, else -1.
float GroundField::Height(float x, float z, int* under, float margin, float* inside) const {
    float d = 0.0f;
    const int k = Nearest(x, z, d);
    const float road = line_.points[static_cast<std::size_t>(k)].y;
    // The distance to the nearest sample is never less than the distance to the line itself.
    const float in = OuterOffset(t_, line_.halfWidths[static_cast<std::size_t>(k)]) - d;
    if (under) *under = in > margin ? k : -1;
    if (inside) *inside = in;
    const float outer = OuterOffset(t_, line_.halfWidths[static_cast<std::size_t>(k)]) + kBarrierThickness;
    // Keeps the ground level beside the road and lets the relief in gradually. With a half width
    // of 7, outer is 11.8: level up to 13.8, full relief from 56.8.
    const float away = Smooth(outer + 2.0f, outer + 45.0f, d);
    const float seed = static_cast<float>(t_.scenery.seed % 97);
    // Waves plus 0.6 runs from -0.4 to 1.6, so the ground rises more than it dips: from -1.2 to
    // 4.8 units at the default relief of 3. The climb stops 140 units out, at 2.8 units for the
    // default rise.
    const float relief = t_.scenery.groundRelief * (Waves(x, z, seed) + 0.6f) +
                         t_.scenery.groundRise * std::min(std::max(d - outer, 0.0f), 140.0f);
    return road - kGroundBelowRoad + away * relief;
}

// --- Meshes ----------------------------------------------------------------------------------

namespace {

struct Profile {
    float lateral, height;
};

// The road surface across, left to right: barrier foot, shoulder, kerb, asphalt, and back.
std::vector<Profile> CrossSection(const TrackData& t, float hw, bool kerb) {
    const float kw = t.kerbWidth, o = OuterOffset(t, hw);
    const float kh = kerb ? kKerbHeight : 0.0f;
    return {{-o, 0.0f}, {-(hw + kw + 0.3f), 0.0f}, {-(hw + kw), kh}, {-hw, 0.0f}, {0.0f, 0.0f},
            {hw, 0.0f},  {hw + kw, kh},           {hw + kw + 0.3f, 0.0f}, {o, 0.0f}};
}

std::vector<bool> KerbSamples(const TrackData& t, const Centreline& line) {
    const int m = line.count();
    std::vector<bool> raw(static_cast<std::size_t>(m), false), out(static_cast<std::size_t>(m), false);
    // Compared as curvature, so straight road needs no division: a radius of 90 becomes 0.0111. A
    // radius of 0 or less turns kerbs off.
    const float limit = t.kerbRadius > 0.0f ? 1.0f / t.kerbRadius : maths::kInfinity;
    for (int k = 0; k < m; ++k) raw[static_cast<std::size_t>(k)] = std::abs(line.curvature[static_cast<std::size_t>(k)]) > limit;
    // Kerbs run a little before and after the curve.
    for (int k = 0; k < m; ++k)
        for (int j = -3; j <= 3; ++j)
            if (raw[static_cast<std::size_t>((k + j + m) % m)]) out[static_cast<std::size_t>(k)] = true;
    return out;
}

Color Vary(const Color& a, const Color& b, float t) { return Color::Lerp(a, b, maths::Clamp01(t)); }

// Fills the kit with the drawn road and cv and ci with its collision surface. The indices count
// from 0, so cv must come in empty.
void BuildRoad(const TrackData& t, const Centreline& line, MeshKit& kit, std::vector<vec3>& cv,
               std::vector<std::uint32_t>& ci) {
    const int m = line.count();
    const std::vector<bool> kerbs = KerbSamples(t, line);
    const TrackLook& look = t.look;
    // The modulo lets callers pass k + 1 at the last sample and get the first, which closes the
    // loop.
    auto at = [&](int k, float lateral, float h) {
        const auto i = static_cast<std::size_t>(k % m);
        return line.points[i] + line.rights[i] * lateral + vec3(0, h, 0);
    };
    std::vector<std::vector<Profile>> profiles(static_cast<std::size_t>(m));
    for (int k = 0; k < m; ++k)
        profiles[static_cast<std::size_t>(k)] = CrossSection(t, line.halfWidths[static_cast<std::size_t>(k)], kerbs[static_cast<std::size_t>(k)]);
    const std::size_t cols = profiles[0].size();
    // Collision: shared points, one row per sample.
    cv.reserve(static_cast<std::size_t>(m) * cols);
    for (int k = 0; k < m; ++k)
        for (const Profile& p : profiles[static_cast<std::size_t>(k)]) cv.push_back(at(k, p.lateral, p.height));
    for (int k = 0; k < m; ++k) {
        const auto r0 = static_cast<std::uint32_t>(k * static_cast<int>(cols));
        const auto r1 = static_cast<std::uint32_t>(((k + 1) % m) * static_cast<int>(cols));
        for (std::uint32_t c = 0; c + 1 < cols; ++c) {
            // Clockwise seen from above (x right, z along travel): a, next row a, next row b, b.
            ci.insert(ci.end(), {r0 + c, r1 + c, r1 + c + 1, r0 + c, r1 + c + 1, r0 + c + 1});
        }
    }
    const vec3 up(0, 1, 0);
    kit.Reserve(static_cast<std::size_t>(m) * 40);
    for (int k = 0; k < m; ++k) {
        const auto& p0 = profiles[static_cast<std::size_t>(k)];
        const auto& p1 = profiles[static_cast<std::size_t>((k + 1) % m)];
        // A value from 0 to 1 per sample that varies the asphalt's shade along the road; the two
        // halves get different offsets below so that they do not look alike.
        const float grain = 0.5f + 0.5f * std::sin(static_cast<float>(k) * 2.17f) * std::cos(static_cast<float>(k) * 0.53f);
        for (std::size_t c = 0; c + 1 < cols; ++c) {
            Color col = look.road;
            const bool kerbHere = kerbs[static_cast<std::size_t>(k)];
            // The eight strips mirror each other: 0 and 7 are shoulder, 1 and 6 the kerb's foot, 2
            // and 5 the kerb, 3 and 4 asphalt.
            if (c == 0 || c == cols - 2) col = look.shoulder;
            else if (c == 1 || c == cols - 3) col = Vary(look.shoulder, look.line, 0.25f);  // kerb's foot
            else if (c == 2 || c == cols - 4) col = kerbHere ? (k % 2 == 0 ? look.kerbA : look.kerbB) : Vary(look.road, look.shoulder, 0.35f);
            else col = Vary(look.road, look.roadVariation, grain + (c == 3 ? 0.15f : -0.1f));
            kit.Quad(at(k, p0[c].lateral, p0[c].height), at(k + 1, p1[c].lateral, p1[c].height),
                     at(k + 1, p1[c + 1].lateral, p1[c + 1].height), at(k, p0[c + 1].lateral, p0[c + 1].height), col, up);
        }
    }
    // Painted edge lines, broken across the start line.
    const int lineSample = line.SampleAt(line.startLine);
    for (int k = 0; k < m; ++k) {
        if (std::abs(k - lineSample) <= 1) continue;
        const float hw0 = line.halfWidths[static_cast<std::size_t>(k)], hw1 = line.halfWidths[static_cast<std::size_t>((k + 1) % m)];
        for (float side : {-1.0f, 1.0f}) {
            const float in0 = side * (hw0 - 0.25f - kLineWidth), out0 = side * (hw0 - 0.25f);
            const float in1 = side * (hw1 - 0.25f - kLineWidth), out1 = side * (hw1 - 0.25f);
            // Markings float slightly above the asphalt so that they do not flicker against it:
            // edge lines at 0.012, grid boxes at 0.014, the start line at 0.016. The different
            // heights also settle which one shows where they overlap.
            kit.Quad(at(k, in0, 0.012f), at(k + 1, in1, 0.012f), at(k + 1, out1, 0.012f), at(k, out0, 0.012f), look.line, up);
        }
    }
    // The start line: two rows of black and white squares across the asphalt.
    const float hw = line.halfWidths[static_cast<std::size_t>(lineSample)];
    // Squares about 1 unit wide, fitted to the road: a half width of 7 gives 14. The size also
    // sets each row's depth, so they stay square.
    const int squares = std::max(4, static_cast<int>(std::round(2.0f * hw)));
    const float size = 2.0f * hw / static_cast<float>(squares);
    for (int row = 0; row < 2; ++row)
        for (int q = 0; q < squares; ++q) {
            // Row 0 ends at the start line and row 1 begins there.
            const float s0 = line.startLine + static_cast<float>(row - 1) * size, s1 = s0 + size;
            const float l0 = -hw + size * static_cast<float>(q), l1 = l0 + size;
            const Color col = (q + row) % 2 == 0 ? palette::scenery::kStartLineDark : look.line;
            kit.Quad(line.At(s0, l0) + vec3(0, 0.016f, 0), line.At(s1, l0) + vec3(0, 0.016f, 0),
                     line.At(s1, l1) + vec3(0, 0.016f, 0), line.At(s0, l1) + vec3(0, 0.016f, 0), col, up);
        }
    // Grid boxes: a bar ahead of each starting place and short side marks.
    for (int slot = 1; slot <= kRaceSlots; ++slot) {
        float s = 0.0f, lateral = 0.0f;
        GridSpot(slot, line, s, lateral);
        const float front = s + 2.8f;
        kit.Quad(line.At(front, lateral - 1.4f) + vec3(0, 0.014f, 0), line.At(front + 0.3f, lateral - 1.4f) + vec3(0, 0.014f, 0),
                 line.At(front + 0.3f, lateral + 1.4f) + vec3(0, 0.014f, 0), line.At(front, lateral + 1.4f) + vec3(0, 0.014f, 0),
                 look.line, up);
        // Left edges of the two side marks. Each is 0.3 wide, so they cover -1.4 to -1.1 and 1.1
        // to 1.4, flush with the ends of the bar.
        for (float side : {-1.4f, 1.1f})
            kit.Quad(line.At(front - 1.6f, lateral + side) + vec3(0, 0.014f, 0), line.At(front, lateral + side) + vec3(0, 0.014f, 0),
                     line.At(front, lateral + side + 0.3f) + vec3(0, 0.014f, 0),
                     line.At(front - 1.6f, lateral + side + 0.3f) + vec3(0, 0.014f, 0), look.line, up);
    }
}

// Builds both walls from four points per sample and side. The drawn faces read the same points
// from cv, so look and collision match.
void BuildBarriers(const TrackData& t, const Centreline& line, MeshKit& kit, std::vector<vec3>& cv,
                   std::vector<std::uint32_t>& ci) {
    const int m = line.count();
    const float top = t.barrierHeight;
    for (float side : {-1.0f, 1.0f}) {
        // Collision rows: inner foot, inner top, outer top, outer foot.
        const auto base = static_cast<std::uint32_t>(cv.size());
        for (int k = 0; k < m; ++k) {
            const auto i = static_cast<std::size_t>(k);
            const float o = OuterOffset(t, line.halfWidths[i]);
            const vec3 in = line.points[i] + line.rights[i] * (side * o);
            const vec3 out = line.points[i] + line.rights[i] * (side * (o + kBarrierThickness));
            cv.insert(cv.end(), {in - vec3(0, kBarrierFooting, 0), in + vec3(0, top, 0), out + vec3(0, top, 0),
                                 out - vec3(0, kBarrierFooting, 0)});
        }
        for (int k = 0; k < m; ++k) {
            const auto a = base + static_cast<std::uint32_t>(k * 4), b = base + static_cast<std::uint32_t>(((k + 1) % m) * 4);
            // Three faces: inner side, top and outer side. There is none underneath, where the
            // footing reaches below the road.
            for (std::uint32_t f = 0; f < 3; ++f) ci.insert(ci.end(), {a + f, b + f, b + f + 1, a + f, b + f + 1, a + f + 1});
        }
        for (int k = 0; k < m; ++k) {
            const auto a = base + static_cast<std::uint32_t>(k * 4), b = base + static_cast<std::uint32_t>(((k + 1) % m) * 4);
            // Each colour lasts two samples.
            const Color col = (k / 2) % 2 == 0 ? t.look.barrierA : t.look.barrierB;
            const vec3 inward = -line.rights[static_cast<std::size_t>(k)] * side;
            kit.Quad(cv[a], cv[b], cv[b + 1], cv[a + 1], col, inward);
            kit.Quad(cv[a + 1], cv[b + 1], cv[b + 2], cv[a + 2], Vary(col, Color::White(), 0.15f), vec3(0, 1, 0));
            kit.Quad(cv[a + 2], cv[b + 2], cv[b + 3], cv[a + 3], Vary(col, Color::Black(), 0.25f), -inward);
        }
    }
}

// The ground a software renderer need not shade: the road's surface hides the ground more than
// kUnderRoadMargin in from its edge. A grid triangle wholly in there is left out; one the
// margin's edge crosses keeps only its part outside, cut straight where the edge crosses its
// sides, unless a cut point would not lie under the road (a stretch bending sharply, or two
// stretches meeting).
class GroundCutter {
public:
    // Takes over the two per-point lists but only refers to cv and the ground field, which must
    // outlive it. All lists are indexed like the ground grid's points.
    GroundCutter(const GroundField& g, const Centreline& line, const std::vector<vec3>& cv, std::vector<float> inside,
                 std::vector<int> under)
        : g_(g), cv_(cv), inside_(std::move(inside)), under_(std::move(under)), m_(line.count()),
          reach_(static_cast<int>(2.0f * kGroundSpacing / line.spacing) + 2) {}

    // Draws a ground triangle whole, in part or not at all. When in doubt it draws it whole, which
    // costs time but leaves no hole.
    void Triangle(MeshKit& kit, std::uint32_t a, std::uint32_t b, std::uint32_t c, const Color& col) const {
        const std::uint32_t corner[3] = {a, b, c};
        int in = 0, stretch = -1;
        bool oneStretch = true;
        for (int i = 0; i < 3; ++i) {
            if (under_[corner[i]] < 0) continue;
            ++in;
            stretch = under_[corner[i]];
            // Hidden corners must belong to one stretch. If they lie under two different
            // stretches, open ground between them may be in view.
            for (int j = 0; j < i; ++j) oneStretch = oneStretch && (under_[corner[j]] < 0 || Near(under_[corner[j]], stretch));
        }
        if (in == 3 && oneStretch) return;
        // Four are enough: one hidden corner leaves two corners and two cuts, two hidden corners
        // leave one corner and two cuts.
        vec3 kept[4], cuts[2];  // the part outside, in the corners' order; where it is cut
        int n = 0, m = 0;
        for (int i = 0; i < 3 && in > 0 && oneStretch; ++i) {
            const std::uint32_t p = corner[i], q = corner[(i + 1) % 3];
            if (under_[p] < 0) kept[n++] = cv_[p];
            if ((under_[p] < 0) == (under_[q] < 0)) continue;
            const float sp = inside_[p] - kUnderRoadMargin, sq = inside_[q] - kUnderRoadMargin;
            // The point on the side where the depth equals the margin. Depths of 1 and 5 give sp =
            // -1 and sq = 3, so the cut is a quarter of the way along. One corner is hidden and
            // the other is not, so sp and sq differ and the division holds.
            kept[n++] = cuts[m++] = cv_[p] + (cv_[q] - cv_[p]) * (sp / (sp - sq));
        }
        const auto under = [&](const vec3& p) { return UnderStretch(p, stretch); };
        // The middle of the cut is tested too, because the road's edge may bend away between two
        // good end points. With no hidden corner m is 0, and the triangle is drawn whole below.
        if (m == 2 && under(cuts[0]) && under(cuts[1]) && under((cuts[0] + cuts[1]) * 0.5f)) {
            // The kept corners are in order round the shape, so a fan from the first one covers it
            // and keeps the winding.
            for (int i = 1; i + 1 < n; ++i) kit.Triangle(kept[0], kept[i], kept[i + 1], col, vec3(0, 1, 0));
            return;
        }
        kit.Triangle(cv_[a], cv_[b], cv_[c], col, vec3(0, 1, 0));
    }

private:
    // Counts samples the shorter way round, so stretches on both sides of the lap's seam still
    // count as near.
    bool Near(int u, int v) const { return std::min(std::abs(u - v), m_ - std::abs(u - v)) <= reach_; }
    // Under the road by half the margin at least, on the stretch `stretch`.
    bool UnderStretch(const vec3& p, int stretch) const {
        int k = -1;
        // Called for k alone; the height it returns is not needed.
        g_.Height(p.x, p.z, &k, kUnderRoadMargin * 0.5f);
        return k >= 0 && Near(k, stretch);
    }

    const GroundField& g_;
    const std::vector<vec3>& cv_;
    std::vector<float> inside_;
    std::vector<int> under_;
    // Reach is two grid spacings in samples plus 2: with samples 3 units apart, 5 + 2 = 7.
    int m_, reach_;
};

// Lays a square grid over the field. Every triangle goes into the collision lists, while the
// cutter decides what is drawn. cv must come in empty, because its size serves as the index into
// under and inside.
void BuildGround(const TrackData& t, const GroundField& g, const Centreline& line, MeshKit& kit, std::vector<vec3>& cv,
                 std::vector<std::uint32_t>& ci) {
    const int cols = static_cast<int>((g.boundsMax.x - g.boundsMin.x) / kGroundSpacing) + 1;
    const int rows = static_cast<int>((g.boundsMax.z - g.boundsMin.z) / kGroundSpacing) + 1;
    cv.reserve(static_cast<std::size_t>(cols * rows));
    std::vector<int> under(static_cast<std::size_t>(cols * rows), -1);
    std::vector<float> inside(under.size(), 0.0f);
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < cols; ++i) {
            const float x = g.boundsMin.x + static_cast<float>(i) * kGroundSpacing;
            const float z = g.boundsMin.z + static_cast<float>(j) * kGroundSpacing;
            const std::size_t k = cv.size();
            cv.emplace_back(x, g.Height(x, z, &under[k], kUnderRoadMargin, &inside[k]), z);
        }
    // The ground the road hides is not drawn (it still collides): a software renderer spends
    // as much on a hidden pixel as on a shown one.
    const GroundCutter cutter(g, line, cv, std::move(inside), std::move(under));
    const float seed = static_cast<float>(t.scenery.seed % 89);
    kit.Reserve(static_cast<std::size_t>(cols * rows * 2));
    for (int j = 0; j + 1 < rows; ++j)
        for (int i = 0; i + 1 < cols; ++i) {
            const auto a = static_cast<std::uint32_t>(j * cols + i), b = a + 1;
            const auto c = static_cast<std::uint32_t>((j + 1) * cols + i), d = c + 1;
            // Clockwise seen from above: a (x, z), c (x, z+), d (x+, z+), b (x+, z).
            ci.insert(ci.end(), {a, c, d, a, d, b});
            const vec3 mid = (cv[a] + cv[d]) * 0.5f;
            const vec3 n = glm::normalize(glm::cross(cv[c] - cv[a], cv[d] - cv[a]));
            Color col = Vary(t.look.ground, t.look.groundVariation, 0.5f + 0.6f * Waves(mid.x * 2.3f, mid.z * 2.3f, seed));
            // Blending starts at a slope of about 37 degrees and reaches full rock colour at n.y =
            // 0.55.
            if (n.y < 0.8f) col = Vary(col, t.scenery.rockColor, (0.8f - n.y) * 4.0f);  // steep ground shows rock
            cutter.Triangle(kit, a, c, d, col);
            cutter.Triangle(kit, a, d, b, Vary(col, Color::Black(), 0.04f));
        }
}

std::shared_ptr<const engine::CollisionMesh> Collision(std::vector<vec3> v, std::vector<std::uint32_t> i,
                                                       const char* what, std::string& error) {
    std::string why;
    auto mesh = engine::CollisionMesh::Create(std::move(v), std::move(i), &why);
    // Keeps the first failure only, so a later mesh does not overwrite the message; the failed
    // mesh itself comes back null.
    if (!mesh && error.empty()) error = std::string(what) + ": " + why;
    return mesh;
}

}  // namespace

void GridSpot(int slot, const Centreline& line, float& distance, float& lateral) {
    // Slot 4 at the front of the grid, slot 1 at the back; staggered left and right.
    distance = line.startLine - 6.0f * static_cast<float>(kRaceSlots + 1 - slot);
    lateral = (slot % 2 == 0) ? -2.6f : 2.6f;
}

// Failure is told through the result's error text, not by a null pointer: without a centre line it
// returns early with no meshes, while a failed collision mesh leaves the rest built. progress may
// be null.
std::shared_ptr<PreparedTrack> PrepareTrack(const TrackData& t, engine::PrepareProgress* progress) {
    auto out = std::make_shared<PreparedTrack>();
    out->data = t;
    auto report = [&](float f) {
        if (progress) progress->Report(f);
    };
    out->line = BuildCentreline(t);
    // A line that was built has at least 8 samples, so this catches the empty one.
    if (out->line.count() < 8) {
        out->error = t.file + ": points: the centre line could not be made";
        return out;
    }
    report(0.05f);
    // One kit serves the world's meshes in turn, each taken out with Build before the next is
    // started. The horizon is filled alongside the scenery and so needs its own.
    MeshKit kit, horizon;
    {
        std::vector<vec3> v;
        std::vector<std::uint32_t> i;
        BuildRoad(t, out->line, kit, v, i);
        out->road = kit.Build();
        out->roadCollision = Collision(std::move(v), std::move(i), "road", out->error);
    }
    report(0.25f);
    {
        std::vector<vec3> v;
        std::vector<std::uint32_t> i;
        BuildBarriers(t, out->line, kit, v, i);
        out->barriers = kit.Build();
        out->barrierCollision = Collision(std::move(v), std::move(i), "barriers", out->error);
    }
    report(0.4f);
    const GroundField ground(t, out->line);
    engine::Bounds drawnGround;
    {
        std::vector<vec3> v;
        std::vector<std::uint32_t> i;
        BuildGround(t, ground, out->line, kit, v, i);
        out->ground = kit.Build();
        // Bounds of the ground as drawn, passed on to BuildScenery, so the ground has to be built
        // first.
        drawnGround = out->ground.bounds();
        out->groundCollision = Collision(std::move(v), std::move(i), "ground", out->error);
    }
    report(0.75f);
    BuildScenery(t, out->line, ground, drawnGround, kit, horizon);
    out->scenery = kit.Build();
    out->horizon = horizon.Build();
    // The horizon is not in this list, so it stays one mesh and is not cut into pieces.
    const engine::Mesh* drawn[] = {&out->road, &out->barriers, &out->ground, &out->scenery};
    for (engine::Mesh& piece : SplitIntoPieces(drawn, kWorldPieces))
        out->pieces.push_back(std::make_shared<engine::Mesh>(std::move(piece)));
    report(1.0f);
    return out;
}

}  // namespace scenes
