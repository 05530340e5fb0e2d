/*
 * Builds a random ground outline with a hole, then watches the ball against it each frame.
 * OnFirstFrame finds the other objects and allocates the outline; GenerateFirst and later Generate
 * choose the hole's place, BuildSurface fills in the points and ApplyOutline hands them to the
 * mesh, collider and edge band. OnFrame acts for the segment whose number is current: it puts back
 * a lost ball, tests the hole line and calls CompleteHole. That rebuilds the twin and makes it
 * current, so the two take turns. Without a GameManager at start the outline stays null and these
 * steps return early.
 */
#include "shot/TerrainSegment.h"

#include <algorithm>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics2d/Body2D.h"
#include "engine/physics2d/Circle2D.h"
#include "engine/physics2d/Polygon2D.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshDrawer.h"
#include "platform/SoundManager.h"
#include "progress/ScoreManager.h"
#include "shot/CameraFollow.h"
#include "shot/GameManager.h"
#include "shot/GroundManager.h"
#include "shot/PlaneGen3.h"
#include "shot/PlayerController.h"
#include "shot/ShotReport.h"

namespace shot {

namespace {

constexpr float kDepth = 5.0f;  // z of the live segments and of the ball

}  // namespace

// --- Shapes ---------------------------------------------------------------------------------

void TerrainSegment::CupProfile(std::span<engine::vec3> v, int s, int coh, float holeWidth, float holeHeight) {
    const engine::vec3 rim = v[s];
    const int m = s + coh;
    const float r = holeWidth / (2.0f * coh);
    // k makes the parabola rise half the hole's depth over half its width. With holeWidth 4 and
    // holeHeight 3, k = 1.5 / 4 = 0.375, so a point 2 units from the middle sits 1.5 above the
    // lowest point.
    const float k = (holeHeight / 2.0f) / ((holeWidth / 2.0f) * (holeWidth / 2.0f));
    const engine::vec3 low = rim + engine::vec3(holeWidth / 2.0f, -holeHeight, 0.0f);
    v[s + 1] = rim + engine::vec3(0.0f, -holeHeight / 2.0f, 0.0f);
    v[m] = low;
    for (int i = s + 2; i <= m - 1; ++i) {
        // Offsets run from coh - 1 steps down to 2. With coh = 4 and holeWidth 4, r is 0.5 and the
        // left points lie 1.5 and 1 from the middle.
        const float j = r * static_cast<float>(m + 1 - i);
        v[i] = low + engine::vec3(-j, k * j * j, 0.0f);
    }
    for (int i = m + 1; i <= s + 2 * coh - 1; ++i) {
        // Mirrors the left side but runs one point further: the last offset is coh steps, or
        // holeWidth / 2, straight below the right rim, which makes that wall vertical.
        const float j = r * static_cast<float>(i - m + 1);
        v[i] = low + engine::vec3(j, k * j * j, 0.0f);
    }
    v[s + 2 * coh] = rim + engine::vec3(holeWidth, 0.0f, 0.0f);
}

void TerrainSegment::FirstBuildProfile(std::span<engine::vec3> v, int s, int coh, float holeWidth, float holeHeight) {
    const engine::vec3 rim = v[s];
    const int m = s + coh;
    const float r = holeWidth / (2.0f * coh);
    const float k = (holeHeight / 2.0f) / ((holeWidth / 2.0f) * (holeWidth / 2.0f));
    const engine::vec3 low = rim + engine::vec3(holeWidth / 2.0f, -holeHeight, 0.0f);
    v[m] = low;
    for (int i = s + 1; i <= m - 1; ++i) {
        // Unlike in the cup, offsets run from coh - 1 steps down to 1, and no point lies straight
        // below the left rim, so the first edge slants.
        const float j = r * static_cast<float>(m - i);
        v[i] = low + engine::vec3(-j, k * j * j, 0.0f);
    }
    for (int i = m + 1; i <= s + 2 * coh; ++i) {
        const float j = r * static_cast<float>(i - m);
        v[i] = low + engine::vec3(j, k * j * j, 0.0f);
    }
}

std::vector<int> TerrainSegment::FanTriangles(int n) {
    std::vector<int> t(static_cast<std::size_t>(std::max(0, 3 * (n - 2))));
    // For n = 5 this gives 0 1 4, 1 2 4, 2 3 4: the triangles share the last point, which
    // BuildSurface makes the bottom left corner. Fewer than three points give an empty list.
    for (int l = 0; l < static_cast<int>(t.size()); ++l) t[static_cast<std::size_t>(l)] = l % 3 == 2 ? n - 1 : l / 3 + l % 3;
    return t;
}

void TerrainSegment::BuildEdgeBand(engine::Mesh& band, std::span<const engine::vec3> outline, int surfaceEnd,
                                   float thickness) {
    const int n = std::min(surfaceEnd + 1, static_cast<int>(outline.size()));
    if (n < 2) {
        band.Clear();
        return;
    }
    // Inward normal of the edge from a to b (the solid lies below the surface, to the right).
    auto inward = [](engine::vec3 a, engine::vec3 b) {
        const engine::vec2 d(b.x - a.x, b.y - a.y);
        const float l = glm::length(d);
        // An edge of no length has no direction and yields zero, which the loop below replaces
        // with the neighbouring edge's normal. The preview's platform is such an edge, as its
        // points 0 and 1 coincide.
        return l > 1e-5f ? engine::vec2(d.y, -d.x) / l : engine::vec2(0.0f);
    };
    std::vector<engine::vec3> verts;
    verts.reserve(static_cast<std::size_t>(n) * 2);
    for (int i = 0; i < n; ++i) {
        engine::vec2 n1 = i > 0 ? inward(outline[i - 1], outline[i]) : engine::vec2(0.0f);
        engine::vec2 n2 = i + 1 < n ? inward(outline[i], outline[i + 1]) : engine::vec2(0.0f);
        if (n1 == engine::vec2(0.0f)) n1 = n2;
        if (n2 == engine::vec2(0.0f)) n2 = n1;
        engine::vec2 nm = n1 + n2;
        const float l = glm::length(nm);
        // Opposite or missing normals sum to zero; straight down then stands in, which avoids
        // dividing by zero.
        nm = l > 1e-5f ? nm / l : engine::vec2(0.0f, -1.0f);
        // Mitre, kept short at sharp corners (the hole's rims).
        const float cosHalf = std::max(glm::dot(nm, n1), 0.6f);
        // On a straight run cosHalf is 1 and the offset equals the thickness. The floor of 0.6
        // caps it at thickness / 0.6, about 0.58 for the default 0.35.
        const engine::vec2 off = nm * (thickness / cosHalf);
        verts.push_back(outline[i]);
        verts.push_back(outline[i] + engine::vec3(off, 0.0f));
    }
    std::vector<int> tris;
    tris.reserve(static_cast<std::size_t>(n - 1) * 6);
    for (int i = 0; i + 1 < n; ++i) {
        const int a0 = 2 * i, a1 = 2 * i + 1, b0 = 2 * i + 2, b1 = 2 * i + 3;
        // Even indices are surface points and odd ones their inner partners, so two neighbouring
        // pairs make a quad of two triangles.
        tris.insert(tris.end(), {a0, b0, a1, a1, b0, b1});
    }
    band.SetVertices(verts);
    band.SetTriangles(std::span<const int>(tris));
    band.RecalculateBounds();
}

// --- Life -----------------------------------------------------------------------------------

void TerrainSegment::OnCreate() { DefineMethod("GenerateG3", [this] { GenerateG3(); }); }

void TerrainSegment::OnFirstFrame() {
    twinObject = runtime().FindTagged(table_.twinTag);
    if (engine::SceneObject* t = twinObject.get()) twin = t->GetComponent<TerrainSegment>();
    if (engine::SceneObject* t3 = runtime().FindTagged("Ground3")) g3 = t3->GetComponent<PlaneGen3>();

    GameManager* gm = GameManager::Instance(runtime());
    if (!gm) {
        log().Warning("PlaneGen" + std::to_string(table_.number) + ": no GameManager; the segment is not built.");
        return;
    }
    ratio = (gm->holeHeight / 2.0f) / ((gm->holeWidth / 2.0f) * (gm->holeWidth / 2.0f));
    // Sized once from these two tuning values, so they must not change afterwards: BuildSurface
    // indexes with the current ones and never resizes. With levelComplicated 10 and
    // complicatedOfHole 4 there are 21 entries.
    vertices = std::make_shared<std::vector<engine::vec3>>(
        static_cast<std::size_t>(VertexCount(gm->levelComplicated, gm->complicatedOfHole)));

    player = runtime().FindTagged("Player");
    mesh = object()->AddComponent<engine::MeshHolder>()->mesh;
    renderer_ = object()->AddComponent<engine::MeshDrawer>();
    pCollider = object()->AddComponent<engine::Polygon2D>();
    if (engine::SceneObject* g = runtime().FindTagged("GroundGenerator")) gManager = g->GetComponent<GroundManager>();
    if (engine::Transform* edge = transform()->Find("Edge"))
        if (auto* f = edge->object()->GetComponent<engine::MeshHolder>()) edge_ = f->mesh;

    const engine::vec3 s(-gm->width / 2.0f, static_cast<float>(gm->len / 2), 0.0f);
    if (table_.playableFirstBuild) {
        // Storing the start in `a` lets the twin rebuild this segment from the same local x later.
        // The preview leaves `a` alone and gets a platform of no width.
        a = s;
        b = s + engine::vec3(gm->startPointSize, 0.0f, 0.0f);
        GenerateFirst(a, b);
        GetPlayerPosition(a, b);
    } else {
        GenerateFirst(s, s);
    }
}

void TerrainSegment::GenerateFirst(engine::vec3 vertices0, engine::vec3 vertices1) {
    GameManager* gm = GameManager::Instance(runtime());
    if (!gm || !vertices) return;
    const int lc = gm->levelComplicated;
    int s;
    if (table_.playableFirstBuild) {
        // A preview must not roll the wind, or it could replace the one set for the segment in
        // play.
        NewWind();
        // With lc = 10 the hole starts at point 6 to 9 here, and at 5 to 8 in the preview.
        s = random().IntInclusive(lc / 2 + 1, lc - 1);
    } else {
        s = random().IntInclusive(lc / 2, lc - 2);
    }
    startHolePoint = s;
    endHolePoint = s + 2 * gm->complicatedOfHole;
    endPoint = lc + 2 * gm->complicatedOfHole;
    middlePoint = s + gm->complicatedOfHole;
    BuildSurface(vertices0, vertices1, /*rebuild=*/false, /*cup=*/table_.playableFirstBuild);
    if (table_.playableFirstBuild) MoveHoleMarker();
}

void TerrainSegment::Generate(engine::vec3 vertices0, engine::vec3 vertices1) {
    GameManager* gm = GameManager::Instance(runtime());
    if (!gm || !vertices) return;
    const int lc = gm->levelComplicated;
    NewWind();
    // The lower bound leaves room for the repeated surface. With lc = 10 and the twin's hole at 6,
    // BuildSurface copies heights up to point 5, and this hole starts at 6 at the earliest.
    const int s = random().IntInclusive(lc / 2 + 1, lc - 1);
    startHolePoint = s;
    endHolePoint = s + 2 * gm->complicatedOfHole;
    endPoint = lc + 2 * gm->complicatedOfHole;
    middlePoint = s + gm->complicatedOfHole;
    BuildSurface(vertices0, vertices1, /*rebuild=*/true, /*cup=*/true);
    // Marker and ball are placed in world space from the finished outline, so the object must
    // already stand at its new position; CompleteHole moves it before calling Generate.
    MoveHoleMarker();
    GetPlayerPosition(vertices0, vertices1);
}

void TerrainSegment::NewWind() {
    GameManager* gm = GameManager::Instance(runtime());
    // The calm draw overrides the sign, so with even draws about half the builds have no wind.
    // Callers have already checked that the GameManager exists.
    const int sign = random().IntInclusive(0, 1);
    const int calm = random().IntInclusive(0, 1);
    if (calm == 1) {
        gm->windForce = 0.0f;
    } else {
        const float r = random().FloatInclusive(gm->minWindForce, gm->maxWindForce);
        gm->windForce = sign == 1 ? -r : r;
    }
    report::Set(runtime(), "wind", gm->windForce);
}

// Needs the GameManager, `vertices` and startHolePoint to be set. The hole sits between surface
// point s and the next grid point, so holeWidth must stay below one step for x to keep rising.
void TerrainSegment::BuildSurface(engine::vec3 p0, engine::vec3 p1, bool rebuild, bool cup) {
    const GameManager& gm = *GameManager::Instance(runtime());
    std::vector<engine::vec3>& v = *vertices;
    const int lc = gm.levelComplicated, coh = gm.complicatedOfHole;
    const int s = startHolePoint;
    const float step = gm.width / static_cast<float>(lc - 1);
    if (table_.playableFirstBuild && !rebuild && p1.x - p0.x >= step && !warnedPlatform_) {
        warnedPlatform_ = true;
        log().Warning("PlaneGen2: the start platform (" + std::to_string(p1.x - p0.x) +
                      " units) reaches past the next surface point (" + std::to_string(step) +
                      " units); make startPointSize smaller than width / (levelComplicated - 1).");
    }
    // On a rebuild the twin is the segment just completed. With lc = 10, coh = 4 and its hole at
    // 7, its right rim is point 15 and its end point 18, so points 2 to 4 here take the heights of
    // its points 16 to 18.
    const TerrainSegment* y = rebuild ? twin.get() : nullptr;
    v[0] = p0;
    v[1] = p1;
    for (int d = 2; d <= lc + 2 * coh - 1; ++d) {
        const int bIndex = d - 1;
        if (d <= s) {
            // Heights are offsets from p0, not from the previous point, so the surface does not
            // drift up or down along its length.
            const float r = random().FloatInclusive(gm.minSlope, gm.maxSlope);
            v[d] = p0 + engine::vec3(step * bIndex, r, 0.0f);
            // The surface after the twin's hole is repeated point for point.
            if (y && y->vertices && d <= y->endPoint - y->endHolePoint + 1)
                v[d] = engine::vec3(v[d].x, (*y->vertices)[static_cast<std::size_t>(d - 1 + y->endHolePoint)].y, 0.0f);
        } else if (d <= s + 2 * coh) {
            // A placeholder: the profile functions below overwrite points s + 1 to s + 2 * coh,
            // starting from the rim v[s].
            v[d] = v[s];
        } else {
            const float r = random().FloatInclusive(gm.minSlope, gm.maxSlope);
            // Taking 2 * coh off the index resumes the grid: the first point after the hole lies
            // at step * s, one step past the left rim.
            v[d] = p0 + engine::vec3(step * static_cast<float>(bIndex - 2 * coh), r, 0.0f);
        }
    }
    if (cup)
        CupProfile(v, s, coh, gm.holeWidth, gm.holeHeight);
    else
        FirstBuildProfile(v, s, coh, gm.holeWidth, gm.holeHeight);
    const float depth = static_cast<float>(gm.len);
    // The surface ends at p0's height whatever was rolled. The bottom left corner must come last,
    // because FanTriangles uses the last point as its hub.
    v[lc + 2 * coh] = p0 + engine::vec3(gm.width, 0.0f, 0.0f);
    v[lc + 2 * coh + 1] = p0 + engine::vec3(gm.width, -depth, 0.0f);
    v[lc + 2 * coh + 2] = p0 + engine::vec3(0.0f, -depth, 0.0f);
    ApplyOutline();
}

// Mesh, collider and edge band are refreshed together from the same points, so the drawn ground
// matches the solid one until ChangeVertex fills the hole.
void TerrainSegment::ApplyOutline() {
    const std::vector<engine::vec3>& v = *vertices;
    const std::vector<int> triangles = FanTriangles(static_cast<int>(v.size()));
    std::vector<engine::vec2> points(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) points[i] = {v[i].x, v[i].y};
    if (mesh) {
        mesh->SetVertices(v);
        mesh->SetTriangles(std::span<const int>(triangles));
        mesh->RecalculateBounds();
    }
    if (auto* c = pCollider.get()) c->SetPoints(points);
    const GameManager* gm = GameManager::Instance(runtime());
    if (auto* r = renderer_.get(); r && gm && gm->spriteMaterial) r->material = gm->spriteMaterial;
    if (edge_) BuildEdgeBand(*edge_, v, endPoint, edgeThickness);
}

void TerrainSegment::MoveHoleMarker() {
    const GameManager* gm = GameManager::Instance(runtime());
    engine::SceneObject* marker = gm ? gm->holeCheckPoint.get() : nullptr;
    if (!marker) return;
    const engine::vec3 low = transform()->ToWorldPoint((*vertices)[static_cast<std::size_t>(middlePoint)]);
    marker->transform()->SetPosition({low.x, low.y - gm->checkPointBelow, kDepth});
}

void TerrainSegment::GetPlayerPosition(engine::vec3 start, engine::vec3 end) {
    const engine::vec3 ws = transform()->ToWorldPoint(start);
    const engine::vec3 we = transform()->ToWorldPoint(end);
    // The ball rests on the platform rather than sitting half inside it.
    float lift = 0.0f;
    engine::SceneObject* ball = player.get();
    if (ball)
        if (const auto* circle = ball->GetComponent<engine::Circle2D>()) {
            const engine::vec3 sc = ball->transform()->worldScale();
            // Scales the collider's radius by the larger axis: radius 0.5 at scale 0.7 lifts the
            // ball by 0.35.
            lift = circle->radius() * std::max(std::abs(sc.x), std::abs(sc.y));
        }
    playerStartPos = {(ws.x + we.x) * 0.5f, ws.y + lift, kDepth};
    if (ball) ball->transform()->SetPosition(playerStartPos);
}

void TerrainSegment::ChangeVertex() {
    if (!vertices) return;
    std::vector<engine::vec3>& v = *vertices;
    const float rimY = v[static_cast<std::size_t>(startHolePoint)].y;
    // This writes into the outline itself, so a holder of the same array sees the filled hole too.
    // The point count is unchanged and a cup's points rise no higher than its rim, so triangles
    // and bounds can stay.
    for (int i = startHolePoint; i <= endHolePoint; ++i) v[static_cast<std::size_t>(i)] = {v[static_cast<std::size_t>(i)].x, rimY, 0.0f};
    if (mesh) mesh->SetVertices(v);
    if (edge_) BuildEdgeBand(*edge_, v, endPoint, edgeThickness);
}

void TerrainSegment::GenerateG3() {
    if (auto* third = g3.get()) third->Generate();
}

// --- Each frame -----------------------------------------------------------------------------

CameraFollow* TerrainSegment::Follow() {
    const engine::Camera* cam = engine::Camera::main(runtime());
    return cam ? cam->object()->GetComponent<CameraFollow>() : nullptr;
}

void TerrainSegment::OnFrame() {
    const GroundManager* ground = gManager.get();
    engine::SceneObject* ball = player.get();
    if (!ground || !ball || !vertices) return;
    // Both twins run this method; the check keeps the idle one from resetting the ball or writing
    // canHit.
    const bool current = ground->currentGround == table_.number;
    PlayerController* control = ball->GetComponent<PlayerController>();

    // 1. Out of view: the ball goes back on the platform and keeps its strokes.
    if (current)
        if (engine::Camera* cam = engine::Camera::main(runtime())) {
            const float vx = cam->WorldToView(ball->transform()->position()).x;
            // Only x is tested, so a ball flying above the view is not put back.
            if (vx >= 1.0f || vx <= 0.0f) {
                table_.resetPositionPlayer->Of(runtime()).Raise();
                ball->transform()->SetPosition(playerStartPos);
                // Without this the ball would keep its speed and leave the platform again.
                if (auto* rb = ball->GetComponent<engine::Body2D>()) rb->SetVelocity({0.0f, 0.0f});
                report::Count(runtime(), "resets");
            }
        }

    // 2. The hole line across the hole's lower part, against the ball's layer only.
    hit.reset();
    bool onLine = false;
    if (current) {
        const engine::vec3 pos = transform()->position();
        // With coh = 4 these cup points are 3 steps from the middle, 9/16 of the half depth or
        // about 0.28 * holeHeight above the bottom. Only the position is added, so the line fits a
        // segment without rotation or scale.
        const engine::vec3 lw = (*vertices)[static_cast<std::size_t>(middlePoint - 2)];
        const engine::vec3 le = (*vertices)[static_cast<std::size_t>(middlePoint + 2)];
        w = {lw.x + pos.x, lw.y + pos.y, kDepth};
        e = {le.x + pos.x, le.y + pos.y, kDepth};
        const int playerLayer = runtime().layers().NameToLayer("Player");
        hit = engine::Physics2DWorld::Of(runtime()).Linecast({w.x, w.y}, {e.x, e.y}, engine::Layers::Bit(playerLayer));
        onLine = hit && hit->object.get() == ball;
        CameraFollow* follow = Follow();
        if (control) {
            // With isCheck set or the camera moving, canHit keeps its value, so the false from a
            // sunk ball lasts while the camera travels to the next platform.
            if (onLine)
                control->canHit = false;
            else if (!isCheck && !(follow && follow->isMoving))
                // A ball that touched the line and left the hole again may play on.
                control->canHit = true;
        }
    }

    // 3. Completion: the ball rests in the hole.
    if (onLine && control && control->canDrag && !isCheck) CompleteHole();
}

void TerrainSegment::CompleteHole() {
    GameManager* gm = GameManager::Instance(runtime());
    TerrainSegment* y = twin.get();
    engine::SceneObject* ball = player.get();
    // Checked before anything changes: if a piece is missing, isCheck stays false, nothing is
    // scored and a later frame can try again.
    if (!gm || !y || !y->vertices || !ball) {
        log().Warning("PlaneGen" + std::to_string(table_.number) + ": a completed hole needs the GameManager, the twin and the ball.");
        return;
    }
    CameraFollow* follow = Follow();
    if (follow) follow->isMoving = true;
    // Keeps the same hole from scoring again. It is cleared when the twin's hole is completed in
    // turn and this segment is rebuilt.
    isCheck = true;
    if (auto* sound = platform::SoundManager::Instance(runtime()))
        sound->PlaySound(sound->winSound, /*special=*/false, /*autoScale=*/true, 1.0f);
    if (auto* score = progress::ScoreManager::Instance(runtime())) {
        score->AddScore(1);
        report::Set(runtime(), "score", score->Score());
        report::Set(runtime(), "high_score", score->HighScore());
    }
    report::Count(runtime(), "holes");
    if (auto* gm = GameManager::Instance(runtime())) gm->HoleSunk();

    const std::vector<engine::vec3>& v = *vertices;
    const float step = gm->width / static_cast<float>(gm->levelComplicated - 1);
    const engine::vec3 here = transform()->position();
    // The twin's platform must start at this hole's left rim, so sign * width / 2 has to equal
    // this segment's a.x minus the twin's. With width 18, lc 10, hole at 7, a.x -9 and sign -1,
    // the rim is at -9 + 12 = 3 from here; the twin moves to 12 - 9 = 3, which fits a twin a.x of
    // 0.
    y->transform()->SetPosition({here.x + step * static_cast<float>(startHolePoint - 1) +
                                     static_cast<float>(table_.twinPlacementSign) * gm->width / 2.0f,
                                 here.y, kDepth});
    // Both objects stand at here.y, so the rim's local height can be used unchanged in the twin.
    const engine::vec3 p0(y->a.x, v[static_cast<std::size_t>(startHolePoint)].y, 0.0f);
    const engine::vec3 p1 = p0 + engine::vec3(gm->holeWidth, 0.0f, 0.0f);
    y->Generate(p0, p1);
    if (follow) follow->Move();
    ChangeVertex();
    y->isCheck = false;
    if (auto* ground = gManager.get()) ground->currentGround = y->number();
    report::Set(runtime(), "current_ground", y->number());
    if (auto* control = ball->GetComponent<PlayerController>()) {
        control->hitcount += gm->strokeAdd;
        report::Set(runtime(), "strokes_left", control->hitcount);
    }
    // Called by the name registered in OnCreate; ChangeVertex has already filled this segment's
    // hole when it runs.
    CallLater("GenerateG3", gm->smoothTime * 0.5f);
}

}  // namespace shot
