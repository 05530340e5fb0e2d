#pragma once
// Small 2D scenes for the physics tests: terrain outlines shaped like the shot game's (a
// surface with one parabolic hole, the bottom 10,000 units down), a ball and flat ground.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/physics2d/Body2D.h"
#include "engine/physics2d/Circle2D.h"
#include "engine/physics2d/Physics2DWorld.h"
#include "engine/physics2d/Polygon2D.h"
#include "engine/testing/TestRuntime.h"

namespace physics2d_test {

using namespace engine;

// The shot game's segment outline: surface heights from `height` (index -> y above the first
// point), a cup-shaped hole whose left rim is point `s`, and the body closed far below.
struct Segment {
    vec2 start{-10.0f, 0.0f};
    float width = 20.0f;
    float holeWidth = 2.0f;
    float holeHeight = 3.0f;
    float depth = 10000.0f;  // how far below the first point the bottom corners lie
    int lc = 10;   // surface points
    int coh = 5;   // points per side of the hole
    int s = 6;     // index of the hole's left rim
    std::function<float(int)> height = [](int) { return 0.0f; };

    int count() const { return lc + 2 * coh + 3; }
    int middle() const { return s + coh; }

    std::vector<vec2> Outline() const {
        std::vector<vec2> v(static_cast<std::size_t>(count()));
        const float step = width / static_cast<float>(lc - 1);
        v[0] = start;
        v[1] = start;  // no platform: the second point repeats the first
        for (int d = 2; d <= lc + 2 * coh - 1; ++d) {
            const int b = d - 1;
            if (d <= s)
                v[d] = start + vec2(step * b, height(d));
            else if (d <= s + 2 * coh)
                v[d] = v[s];
            else
                v[d] = start + vec2(step * (b - 2 * coh), height(d));
        }
        const float ratio = (holeHeight / 2) / ((holeWidth / 2) * (holeWidth / 2));
        const int m = middle();
        const float r = holeWidth / (2.0f * coh);
        const vec2 rim = v[s];
        const vec2 low = rim + vec2(holeWidth / 2, -holeHeight);
        v[s + 1] = rim + vec2(0.0f, -holeHeight / 2);
        for (int i = s + 2; i < m; ++i) {
            const float j = r * (m + 1 - i);
            v[i] = low + vec2(-j, ratio * j * j);
        }
        v[m] = low;
        for (int k = m + 1; k < s + 2 * coh; ++k) {
            const float j = r * (k - m + 1);
            v[k] = low + vec2(j, ratio * j * j);
        }
        v[s + 2 * coh] = rim + vec2(holeWidth, 0.0f);
        v[lc + 2 * coh] = start + vec2(width, 0.0f);
        v[lc + 2 * coh + 1] = start + vec2(width, -depth);
        v[lc + 2 * coh + 2] = start + vec2(0.0f, -depth);
        return v;
    }
};

class World2D : public ::testing::Test {
protected:
    void SetUp() override {
        player = rt->layers().Define("Player");
        ground = rt->layers().Define("Ground");
    }

    Physics2DWorld& world() { return Physics2DWorld::Of(rt.runtime()); }

    SceneObject* AddOutline(const std::vector<vec2>& points, vec2 at = vec2(0.0f), const char* name = "Ground",
                            std::shared_ptr<Surface2D> material = nullptr) {
        return rt.Build(name, [&](SceneObject& o) {
            o.SetLayer(ground);
            o.transform()->SetPosition(vec3(at, 0.0f));
            auto* c = o.AddComponent<Polygon2D>();
            c->SetPoints(points);
            c->SetSurface(material);
        });
    }

    // A flat slab whose top is at y = top, from x = -half to half.
    SceneObject* AddFlatGround(float top = 0.0f, float half = 50.0f, float thickness = 1.0f,
                               std::shared_ptr<Surface2D> material = nullptr) {
        return AddOutline({{-half, top}, {half, top}, {half, top - thickness}, {-half, top - thickness}},
                          vec2(0.0f), "Ground", std::move(material));
    }

    SceneObject* AddBall(vec2 at, float radius = 0.25f, std::shared_ptr<Surface2D> material = nullptr,
                         const char* name = "Ball") {
        return rt.Build(name, [&](SceneObject& o) {
            o.SetTag("Player");
            o.SetLayer(player);
            o.transform()->SetPosition(vec3(at, 5.0f));
            o.AddComponent<Body2D>();
            auto* c = o.AddComponent<Circle2D>();
            c->SetRadius(radius);
            c->SetSurface(std::move(material));
        });
    }

    static Body2D* Body(SceneObject* o) { return o->GetComponent<Body2D>(); }
    static vec2 Pos(SceneObject* o) { return vec2(o->transform()->position()); }

    // One physics step per frame keeps the counts in the tests simple.
    engine::testing::TestRuntime rt{1, 0.02f};
    int player = -1;
    int ground = -1;
};

}  // namespace physics2d_test
