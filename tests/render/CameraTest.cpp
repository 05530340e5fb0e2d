// Camera projections and the conversions between world, viewport and screen points.
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/testing/TestRuntime.h"

using namespace engine;
using engine::testing::TestRuntime;

namespace {

void ExpectNear(const vec3& a, const vec3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

Camera* MakeCamera(TestRuntime& rt, const std::function<void(Camera&)>& set, vec3 pos = {0, 0, -10},
                   vec3 euler = vec3(0.0f)) {
    Camera* cam = nullptr;
    rt.Build("Camera", [&](SceneObject& o) {
        o.transform()->SetPosition(pos);
        o.transform()->SetAngles(euler);
        cam = o.AddComponent<Camera>();
        set(*cam);
    });
    return cam;
}

TEST(Camera, HalfHeightAndAspectGiveTheVisibleArea) {
    TestRuntime rt;
    rt->display().width = 360;
    rt->display().height = 720;
    Camera* cam = MakeCamera(rt, [](Camera& c) {
        c.orthographic = true;
        c.halfHeight = 10.0f;
    });
    EXPECT_FLOAT_EQ(cam->aspect(), 0.5f);
    const vec3 lo = cam->ViewToWorld({0, 0, 10}), hi = cam->ViewToWorld({1, 1, 10});
    EXPECT_NEAR(hi.y - lo.y, 20.0f, 1e-4f);
    EXPECT_NEAR(hi.x - lo.x, 10.0f, 1e-4f);

    // An aspect set by hand wins over the screen's until reset.
    rt->display().width = 1280;
    cam->SetAspect(0.5f);
    EXPECT_NEAR(cam->ViewToWorld({1, 0, 0}).x - cam->ViewToWorld({0, 0, 0}).x, 10.0f, 1e-4f);
    cam->ResetAspect();
    EXPECT_NEAR(cam->aspect(), 1280.0f / 720.0f, 1e-6f);
}

TEST(Camera, AViewKeepingTheWidthOfALandscapeOneShowsAsMuchAcrossInATallWindow) {
    // How wide the view is 10 units in front of the camera, for each window shape.
    struct Case {
        int w, h;
        float keep;
        float across;  // world units
    } cases[] = {
        {1280, 720, 16.0f / 9.0f, 2.0f * 10.0f * 0.57735f * 16.0f / 9.0f},  // at the kept aspect: as set
        {2560, 720, 16.0f / 9.0f, 2.0f * 10.0f * 0.57735f * 32.0f / 9.0f},  // wider: more across
        {720, 1280, 16.0f / 9.0f, 2.0f * 10.0f * 0.57735f * 16.0f / 9.0f},  // taller: the same across
        {480, 480, 16.0f / 9.0f, 2.0f * 10.0f * 0.57735f * 16.0f / 9.0f},
        {720, 1280, 0.0f, 2.0f * 10.0f * 0.57735f * 9.0f / 16.0f},  // not kept: narrower
    };
    for (const Case& c : cases) {
        TestRuntime rt;
        rt->display().width = c.w;
        rt->display().height = c.h;
        Camera* cam = MakeCamera(rt, [&](Camera& k) {
            k.fieldOfView = 60.0f;
            k.keepWidthOfAspect = c.keep;
        }, {0, 0, 0});
        const std::string what = std::to_string(c.w) + "x" + std::to_string(c.h);
        EXPECT_NEAR(cam->ViewToWorld({1, 0.5f, 10}).x - cam->ViewToWorld({0, 0.5f, 10}).x, c.across, 1e-2f) << what;
        // What is drawn agrees with the conversions: the view's right edge projects to x = 1.
        const glm::vec4 edge = cam->projectionMatrix() * cam->viewMatrix() * glm::vec4(cam->ViewToWorld({1, 0.5f, 10}), 1.0f);
        EXPECT_NEAR(edge.x / edge.w, 1.0f, 1e-4f) << what;
        if (c.keep == 0.0f || c.w * 9 >= c.h * 16) EXPECT_EQ(cam->usedFieldOfView(), 60.0f) << what;
    }
}

struct RoundTrip {
    const char* name;
    bool orthographic;
    vec3 euler;
    ViewportRect rect;
};

TEST(Camera, WorldViewportAndScreenPointsMapBackAndForth) {
    const RoundTrip cases[] = {
        {"orthographic", true, {0, 0, 0}, {}},
        {"perspective", false, {0, 0, 0}, {}},
        {"turned perspective", false, {20, -35, 10}, {}},
        {"perspective in a corner", false, {10, 40, 0}, {0.6f, 0.5f, 0.35f, 0.4f}},
        {"orthographic right half", true, {0, 0, 0}, {0.5f, 0.0f, 0.5f, 1.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestRuntime rt;
        Camera* cam = MakeCamera(rt, [&](Camera& k) {
            k.orthographic = c.orthographic;
            k.rect = c.rect;
        }, {3, 2, -10}, c.euler);
        for (const vec3 world : {vec3(0, 0, 0), vec3(4, -1, 7), vec3(-2, 3, 30)}) {
            const vec3 vp = cam->WorldToView(world);
            ExpectNear(cam->ViewToWorld(vp), world);
            const vec3 sp = cam->WorldToPixel(world);
            ExpectNear(cam->PixelToWorld(sp), world);
            ExpectNear(cam->PixelToView(sp), vp);
            // The drawing projection puts the point at the same place.
            const glm::vec4 clip = cam->projectionMatrix() * cam->viewMatrix() * glm::vec4(world, 1.0f);
            EXPECT_NEAR((clip.x / clip.w + 1.0f) * 0.5f, vp.x, 1e-4f);
            EXPECT_NEAR((clip.y / clip.w + 1.0f) * 0.5f, vp.y, 1e-4f);
            // A ray through the screen point passes through the world point.
            const Ray ray = cam->RayThroughPixel(sp);
            const vec3 toPoint = world - ray.origin;
            EXPECT_NEAR(glm::length(glm::cross(glm::normalize(toPoint), ray.direction)), 0.0f, 1e-3f);
            EXPECT_GT(glm::dot(toPoint, ray.direction), 0.0f);
        }
    }
}

TEST(Camera, ConversionsInsideAHalfScreenViewport) {
    TestRuntime rt;  // 1280 × 720
    Camera* cam = MakeCamera(rt, [](Camera& c) {
        c.orthographic = true;
        c.halfHeight = 5.0f;
        c.rect = {0.0f, 0.0f, 0.5f, 1.0f};  // the left half, as split screen narrows player 1
    });
    EXPECT_EQ(cam->pixelWidth(), 640);
    EXPECT_EQ(cam->pixelHeight(), 720);
    EXPECT_NEAR(cam->aspect(), 640.0f / 720.0f, 1e-6f);
    // The camera's axis lands in the middle of its half, not of the screen.
    ExpectNear(cam->WorldToPixel({0, 0, 0}), {320, 360, 10});
    ExpectNear(cam->PixelToView({640, 720, 10}), {1, 1, 10});
    // A point on the right half of the screen is outside this camera's view.
    EXPECT_GT(cam->PixelToView({960, 360, 10}).x, 1.0f);
    const vec3 right = cam->PixelToWorld({640, 360, 10});
    EXPECT_NEAR(right.x, 5.0f * 640.0f / 720.0f, 1e-4f);
}

TEST(Camera, MainIsTheEnabledCameraTaggedMainCamera) {
    TestRuntime rt;
    EXPECT_EQ(Camera::main(rt.runtime()), nullptr);
    Camera* other = MakeCamera(rt, [](Camera&) {});
    Camera* first = MakeCamera(rt, [](Camera& c) { c.object()->SetTag("MainCamera"); });
    Camera* second = MakeCamera(rt, [](Camera& c) { c.object()->SetTag("MainCamera"); });
    EXPECT_NE(other, nullptr);
    EXPECT_EQ(Camera::main(rt.runtime()), first);
    first->SetEnabled(false);
    EXPECT_EQ(Camera::main(rt.runtime()), second);
    second->object()->SetLive(false);
    EXPECT_EQ(Camera::main(rt.runtime()), nullptr);
    first->SetEnabled(true);
    EXPECT_EQ(Camera::main(rt.runtime()), first);
    rt->DestroyNow(first->object());
    EXPECT_EQ(Camera::main(rt.runtime()), nullptr);
}

}  // namespace
