#include "shot/ShotBot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics2d/Body2D.h"
#include "engine/physics2d/Circle2D.h"
#include "engine/physics2d/Physics2DWorld.h"
#include "engine/render/Camera.h"
#include "shot/CameraFollow.h"
#include "shot/GameManager.h"
#include "shot/GroundManager.h"
#include "shot/PlaneGen3.h"
#include "shot/PlayerController.h"
#include "shot/TerrainSegment.h"

namespace shot {

namespace {

using engine::vec2;

// Marks a run with the bot; it also keeps what the bot learnt across scene reloads.
class ShotBotSwitch final : public engine::Service {
public:
    float windScale = 1.0f;  // correction of the modelled wind push
};

float DistanceToEdge(vec2 p, vec2 a, vec2 b) {
    const vec2 ab = b - a;
    const float l2 = glm::dot(ab, ab);
    const float t = l2 > 0.0f ? engine::maths::Clamp01(glm::dot(p - a, ab) / l2) : 0.0f;
    return glm::length(p - (a + ab * t));
}

// Edges sorted into columns of one world unit, so a flight step tests only its neighbours.
class EdgeGrid {
public:
    explicit EdgeGrid(const AimProblem& p) : p_(p) {
        if (p.ground.empty()) return;
        lo_ = 1e30f;
        float hi = -1e30f;
        for (const auto& [a, b] : p.ground) {
            lo_ = std::min({lo_, a.x, b.x});
            hi = std::max({hi, a.x, b.x});
        }
        lo_ -= 1.0f;
        const int n = static_cast<int>(std::ceil(hi - lo_)) + 2;
        cells_.assign(static_cast<std::size_t>(std::min(n, 100000)), {});
        for (int i = 0; i < static_cast<int>(p.ground.size()); ++i) {
            const auto& [a, b] = p.ground[static_cast<std::size_t>(i)];
            const int c0 = Cell(std::min(a.x, b.x)), c1 = Cell(std::max(a.x, b.x));
            for (int c = c0; c <= c1; ++c) {
                Column& column = cells_[static_cast<std::size_t>(c)];
                column.edges.push_back(i);
                column.top = std::max({column.top, a.y, b.y});
            }
            top_ = std::max({top_, a.y, b.y});
        }
    }
    // The edge the ball touches at `centre`, or -1.
    int Touch(vec2 centre) const {
        // Most of a flight is well above the ground: above every edge (with a margin over the
        // rounding of the distances) no edge is within reach, and a column whose edges all lie
        // lower than the ball's bottom holds none either.
        const float bottom = centre.y - p_.radius;
        if (cells_.empty() || bottom > top_ + kTopMargin) return -1;
        const int c0 = Cell(centre.x - p_.radius), c1 = Cell(centre.x + p_.radius);
        int best = -1;
        float bestD = p_.radius;
        for (int c = c0; c <= c1; ++c) {
            const Column& column = cells_[static_cast<std::size_t>(c)];
            if (bottom > column.top + kTopMargin) continue;
            for (int i : column.edges) {
                const auto& [a, b] = p_.ground[static_cast<std::size_t>(i)];
                const float d = DistanceToEdge(centre, a, b);
                if (d <= bestD) {
                    bestD = d;
                    best = i;
                }
            }
        }
        return best;
    }

private:
    int Cell(float x) const {
        return std::clamp(static_cast<int>(std::floor(x - lo_)), 0, static_cast<int>(cells_.size()) - 1);
    }
    struct Column {
        std::vector<int> edges;
        float top = -1e30f;  // the highest end of its edges
    };
    static constexpr float kTopMargin = 1e-3f;
    const AimProblem& p_;
    float lo_ = 0.0f;
    float top_ = -1e30f;  // the highest end of all edges
    std::vector<Column> cells_;
};

Flight FlyOn(const AimProblem& p, const EdgeGrid& grid, vec2 velocity, int maxSteps) {
    // The physics' semi-implicit steps: the velocity first, then the position.
    Flight f;
    vec2 x = p.ball, v = velocity;
    const vec2 a = p.gravity + p.wind;
    for (int n = 1; n <= maxSteps; ++n) {
        v += a * p.fixedDt;
        x += v * p.fixedDt;
        f.steps = n;
        f.point = x;
        if (x.x <= p.viewLeft || x.x >= p.viewRight) return f;
        if (const int edge = grid.Touch(x); edge >= 0) {
            f.contact = true;
            // Into the hole: on one of its edges, between its rims, below the rim plus a little.
            f.intoHole = p.holeEdge[static_cast<std::size_t>(edge)] && x.x > p.rimLeft.x && x.x < p.rimRight.x &&
                         x.y < p.rimLeft.y + 0.5f * p.radius && v.y < 0.0f;
            return f;
        }
    }
    return f;
}

}  // namespace

Flight Fly(const AimProblem& problem, vec2 velocity, int maxSteps) {
    const EdgeGrid grid(problem);
    return FlyOn(problem, grid, velocity, maxSteps);
}

AimResult Aim(const AimProblem& p) {
    const EdgeGrid grid(p);
    const vec2 target((p.rimLeft.x + p.rimRight.x) * 0.5f, std::max(p.rimLeft.y, p.rimRight.y) + p.radius);
    const vec2 d = target - p.ball;
    const vec2 a = p.gravity + p.wind;
    const float side = d.x >= 0.0f ? 1.0f : -1.0f;
    const float impulsePerDrag = p.force * p.fixedDt / p.mass;  // speed per unit of drag

    struct Candidate {
        vec2 velocity;
        Flight flight;
        bool robust = false;
    };
    std::vector<Candidate> candidates;
    // Angles from the horizontal towards the hole, 15 to 82.5 degrees.
    for (float deg = 15.0f; deg <= 82.5f; deg += 2.5f) {
        const float th = deg * engine::maths::kDeg2Rad;
        const float c = std::cos(th) * side, s = std::sin(th);
        // After n steps x = x0 + n h (v0 + a h / 2) + a (n h)^2 / 2: the continuous parabola of
        // u = v0 + a h / 2. Through the target: t^2 (a.y c - a.x s) / 2 = c d.y - s d.x.
        const float den = a.y * c - a.x * s;
        const float t2 = den != 0.0f ? 2.0f * (c * d.y - s * d.x) / den : -1.0f;
        if (!(t2 > 0.0f)) continue;
        const float t = std::sqrt(t2);
        const float u = std::abs(c) > std::abs(s) ? (d.x - 0.5f * a.x * t2) / (c * t) : (d.y - 0.5f * a.y * t2) / (s * t);
        if (!(u > 0.0f)) continue;
        const vec2 v0 = vec2(c, s) * u - a * (0.5f * p.fixedDt);
        candidates.push_back({v0, FlyOn(p, grid, v0, 400)});
    }

    AimResult out;
    const Candidate* best = nullptr;
    for (auto& cand : candidates) {
        if (!cand.flight.intoHole) continue;
        // Robust: still in with the speed 3 % off either way and the angle 1.5 degrees off.
        cand.robust = true;
        const float rot = 1.5f * engine::maths::kDeg2Rad;
        const vec2 v = cand.velocity;
        const vec2 variants[] = {v * 0.97f, v * 1.03f,
                                 {v.x * std::cos(rot) - v.y * std::sin(rot), v.x * std::sin(rot) + v.y * std::cos(rot)},
                                 {v.x * std::cos(rot) + v.y * std::sin(rot), -v.x * std::sin(rot) + v.y * std::cos(rot)}};
        for (const vec2& var : variants)
            if (!FlyOn(p, grid, var, 400).intoHole) {
                cand.robust = false;
                break;
            }
        const auto better = [&](const Candidate& x, const Candidate& y) {
            if (x.robust != y.robust) return x.robust;
            return glm::length(x.velocity) < glm::length(y.velocity);
        };
        if (!best || better(cand, *best)) best = &cand;
    }
    if (!best) {
        // Nothing drops in: the launch that first meets the ground nearest the hole, in view.
        float bestGap = 1e30f;
        for (const auto& cand : candidates) {
            if (!cand.flight.contact) continue;
            const float gap = std::abs(cand.flight.point.x - target.x);
            if (gap < bestGap) {
                bestGap = gap;
                best = &cand;
            }
        }
    }
    if (!best) {
        // Still nothing (everything leaves the view): a gentle push towards the hole.
        out.velocity = vec2(side * 2.0f, 2.0f);
    } else {
        out.velocity = best->velocity;
        out.intoHole = best->flight.intoHole;
        out.robust = best->robust;
        out.landing = best->flight.point;
    }
    const float speed = glm::length(out.velocity);
    out.direction = speed > 0.0f ? out.velocity / speed : vec2(side, 0.0f);
    out.dragLength = impulsePerDrag > 0.0f ? speed / impulsePerDrag : 0.0f;
    return out;
}

// --- The component ------------------------------------------------------------------------------

void ShotBot::Enable(engine::Runtime& runtime) {
    if (!runtime.GetService<ShotBotSwitch>()) runtime.AddService<ShotBotSwitch>();
}

bool ShotBot::Enabled(engine::Runtime& runtime) { return runtime.GetService<ShotBotSwitch>() != nullptr; }

void ShotBot::Hand::Poll(engine::InputFeed& feed, std::int64_t) {
    if (!active) return;
    feed.pointer = pointer;
    feed.pointerPresent = true;
    feed.SetKey(engine::Key::Mouse0, down);
}

void ShotBot::OnEnabled() { input().AddSource(&hand_); }

void ShotBot::OnDisabled() {
    input().RemoveSource(&hand_);
    if (hand_.active) {
        // Let go of the button so nothing stays held after the bot.
        hand_.down = false;
        input().feed().SetKey(engine::Key::Mouse0, false);
    }
}

std::optional<AimProblem> ShotBot::Observe() const {
    const GameManager* gm = GameManager::Instance(runtime());
    engine::SceneObject* ball = runtime().FindTagged("Player");
    engine::SceneObject* registry = runtime().FindTagged("GroundGenerator");
    const GroundManager* grounds = registry ? registry->GetComponent<GroundManager>() : nullptr;
    engine::Camera* cam = engine::Camera::main(runtime());
    if (!gm || !ball || !grounds || !cam) return std::nullopt;
    const auto* body = ball->GetComponent<engine::Body2D>();
    const auto* circle = ball->GetComponent<engine::Circle2D>();
    if (!body || !circle) return std::nullopt;

    AimProblem p;
    const engine::vec3 pos = ball->transform()->position();
    p.ball = {pos.x, pos.y};
    p.radius = circle->radius();
    p.gravity = engine::Physics2DWorld::Of(runtime()).gravity() * body->gravityFactor();
    p.mass = body->mass();
    p.force = gm->force;
    p.fixedDt = time().stepSeconds;
    // The wind is pushed once a frame and applied at the next physics step.
    const float framesPerStep = time().frameSeconds > 0.0f ? time().stepSeconds / time().frameSeconds : 1.0f;
    const auto* learnt = runtime().GetService<ShotBotSwitch>();
    p.wind = {-gm->windForce * framesPerStep / p.mass * (learnt ? learnt->windScale : 1.0f), 0.0f};
    const float camX = cam->transform()->position().x;
    const float half = cam->halfHeight * cam->aspect();
    p.viewLeft = camX - half;
    p.viewRight = camX + half;

    auto addSurface = [&](const engine::SceneObject* o, const std::vector<engine::vec3>& v, int last, int holeFrom,
                          int holeTo) {
        const engine::Transform* t = o->transform();
        for (int i = 0; i < last && i + 1 < static_cast<int>(v.size()); ++i) {
            const engine::vec3 a = t->ToWorldPoint(v[static_cast<std::size_t>(i)]);
            const engine::vec3 b = t->ToWorldPoint(v[static_cast<std::size_t>(i + 1)]);
            p.ground.push_back({{a.x, a.y}, {b.x, b.y}});
            p.holeEdge.push_back(i >= holeFrom && i < holeTo ? 1 : 0);
        }
    };
    const TerrainSegment* current = nullptr;
    for (const char* tag : {"Ground1", "Ground2"}) {
        const engine::SceneObject* o = runtime().FindTagged(tag);
        const TerrainSegment* seg = o ? o->GetComponent<TerrainSegment>() : nullptr;
        if (!seg || !seg->vertices) continue;
        const bool isCurrent = seg->number() == grounds->currentGround;
        if (isCurrent) current = seg;
        addSurface(o, *seg->vertices, seg->endPoint, isCurrent ? seg->startHolePoint : -1,
                   isCurrent ? seg->endHolePoint : -1);
    }
    if (const engine::SceneObject* o = runtime().FindTagged("Ground3"))
        if (const auto* third = o->GetComponent<PlaneGen3>(); third && third->vertices && third->vertices->size() > 3)
            addSurface(o, *third->vertices, static_cast<int>(third->vertices->size()) - 3, -1, -1);
    if (!current) return std::nullopt;
    const engine::Transform* ct = current->transform();
    const engine::vec3 l = ct->ToWorldPoint((*current->vertices)[static_cast<std::size_t>(current->startHolePoint)]);
    const engine::vec3 r = ct->ToWorldPoint((*current->vertices)[static_cast<std::size_t>(current->endHolePoint)]);
    p.rimLeft = {l.x, l.y};
    p.rimRight = {r.x, r.y};
    return p;
}

void ShotBot::OnFrame() {
    GameManager* gm = GameManager::Instance(runtime());
    if (!gm) return;
    const double now = time().time;
    switch (gm->gameState()) {
    case platform::GameState::Prepare:
        if (since_ < 0.0) since_ = now;
        if (now - since_ >= startDelay) {
            since_ = -1.0;
            gm->StartGame();
        }
        return;
    case platform::GameState::GameOver:
        hand_.down = false;
        phase_ = Phase::Waiting;
        if (since_ < 0.0) since_ = now;
        if (!restartAsked_ && now - since_ >= restartDelay) {
            restartAsked_ = true;
            gm->RestartGame(0.2f);
        }
        return;
    default:
        Play();
    }
}

void ShotBot::Play() {
    engine::SceneObject* ball = ball_.Get(runtime());
    PlayerController* control = ball ? ball->GetComponent<PlayerController>() : nullptr;
    engine::Camera* cam = engine::Camera::main(runtime());
    if (!control || !cam || !control->isLiveAndEnabled()) return;
    const CameraFollow* follow = cam->object()->GetComponent<CameraFollow>();
    const double now = time().time;

    if (phase_ == Phase::Flying) {
        Learn();
        // The flight is over once the ball has moved and rests again.
        if (!control->canDrag) phase_ = Phase::Waiting;
        else if (now - since_ > 1.0) phase_ = Phase::Waiting;  // it never left: aim again
        if (phase_ == Phase::Waiting) since_ = -1.0;
        return;
    }

    if (phase_ == Phase::Dragging) {
        ++dragFrame_;
        const float f = std::min(1.0f, static_cast<float>(dragFrame_) / static_cast<float>(dragFrames));
        hand_.pointer = from_ + (to_ - from_) * f;
        if (dragFrame_ >= dragFrames + 2) {
            hand_.down = false;  // released: the launch happens in the next frame
            phase_ = Phase::Flying;
            since_ = now;
            launchTime_ = time().stepClock;
            watching_ = true;
            ++shots_;
        }
        return;
    }

    // Waiting: the ball must be launchable for a moment before the bot aims.
    const bool ready = control->canDrag && control->canHit && control->hitcount >= 1 && !control->isHoldingMouse &&
                       !(follow && follow->isMoving);
    if (!ready) {
        since_ = -1.0;
        return;
    }
    if (since_ < 0.0) since_ = now;
    if (now - since_ < thinkTime) return;

    const std::optional<AimProblem> problem = Observe();
    if (!problem) return;
    const AimResult aim = Aim(*problem);
    last_ = *problem;
    launchVelocity_ = aim.velocity;

    // Press at the ball and drag along the launch; the drag's length in pixels gives the force.
    const engine::vec3 bs = cam->WorldToPixel(ball->transform()->position());
    const float pixelsPerUnit = static_cast<float>(cam->pixelHeight()) / (2.0f * cam->halfHeight);
    const vec2 drag = aim.direction * aim.dragLength * pixelsPerUnit;
    vec2 start(bs.x, bs.y);
    // Keep the whole drag on the screen where possible.
    const vec2 lo(8.0f), hi(static_cast<float>(runtime().display().width) - 8.0f,
                            static_cast<float>(runtime().display().height) - 8.0f);
    const vec2 end = glm::clamp(start + drag, lo, hi);
    start += end - (start + drag);
    from_ = start;
    to_ = start + drag;
    hand_.active = true;
    hand_.pointer = from_;
    hand_.down = true;
    dragFrame_ = 0;
    phase_ = Phase::Dragging;
}

void ShotBot::Learn() {
    if (!watching_) return;
    engine::SceneObject* ball = ball_.Get(runtime());
    auto* body = ball ? ball->GetComponent<engine::Body2D>() : nullptr;
    auto* learnt = runtime().GetService<ShotBotSwitch>();
    if (!body || !learnt || last_.wind.x == 0.0f) {
        watching_ = false;
        return;
    }
    // Steps since the launch impulse (applied in the first step after the release).
    const int n = static_cast<int>(std::lround((time().stepClock - launchTime_) / last_.fixedDt));
    if (n < 10) return;
    const float t = static_cast<float>(n) * last_.fixedDt;
    const vec2 a = last_.gravity + last_.wind;
    const vec2 predictedV = launchVelocity_ + a * t;
    const vec2 v = body->velocity();
    if (glm::length(v - predictedV) > 0.5f || n > 150) {
        // It has met something (or flown long enough): the last free sample is what we have.
        watching_ = false;
        return;
    }
    const float predictedX =
        last_.ball.x + static_cast<float>(n) * last_.fixedDt * launchVelocity_.x +
        a.x * last_.fixedDt * last_.fixedDt * static_cast<float>(n) * static_cast<float>(n + 1) * 0.5f;
    // The remaining error, taken as a wrong wind push, nudges the correction (damped).
    const float residual = 2.0f * (body->position().x - predictedX) / (t * t);
    if (n >= 40) {
        learnt->windScale = std::clamp(learnt->windScale + 0.3f * residual / last_.wind.x, 0.5f, 1.5f);
        watching_ = false;
    }
}

}  // namespace shot
