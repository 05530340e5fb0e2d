// The shot game's view follows the window as it is resized: as wide in the world as when the
// scene was built, its bottom edge where it was, the wind box riding at its top and the sun
// coming down part of a tall window's extra sky.
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/testing/TestRuntime.h"
#include "scenes/Scenes.h"

namespace {

struct View {
    float width, bottom, sunBelowTop, windBelowTop;
};

View Measure(engine::Runtime& rt) {
    const engine::Camera* cam = engine::Camera::main(rt);
    const float top = cam->transform()->position().y + cam->halfHeight;
    return {2.0f * cam->halfHeight * cam->aspect(), cam->transform()->position().y - cam->halfHeight,
            top - cam->transform()->Find("Sun")->position().y, top - cam->transform()->Find("Wind Box")->position().y};
}

TEST(ShotView, FollowsTheWindowKeepingTheWorldWidthAndTheBottomEdge) {
    engine::testing::TestRuntime rt(3);
    rt.log().SetEcho(false);
    rt->display() = engine::Display{1280, 720};
    scenes::RegisterAll(rt.runtime());
    rt->scenes().LoadNow("Main");
    rt.Step(5);
    const View built = Measure(rt.runtime());
    const float builtHalf = engine::Camera::main(rt.runtime())->halfHeight;

    for (const engine::Display d : {engine::Display{720, 1280}, engine::Display{480, 480}, engine::Display{2560, 720},
                                    engine::Display{1280, 720}}) {
        rt->display() = d;
        rt.Step(2);
        const View v = Measure(rt.runtime());
        const std::string what = std::to_string(d.width) + "x" + std::to_string(d.height);
        if (d.width * 9 <= d.height * 16)
            EXPECT_NEAR(v.width, built.width, 1e-3f) << what << ": the terrain's width across";
        else
            EXPECT_GT(v.width, built.width) << what << ": a wider window shows more to the sides, not less sky";
        EXPECT_GE(engine::Camera::main(rt.runtime())->halfHeight, builtHalf - 1e-4f) << what;
        EXPECT_NEAR(v.bottom, built.bottom, 1e-3f) << what;
        // The sun comes down part of the extra sky, clear of a tall window's cards, and stays high.
        const float half = engine::Camera::main(rt.runtime())->halfHeight;
        if (half > builtHalf + 1e-3f) {
            EXPECT_GT(v.sunBelowTop, built.sunBelowTop + 0.5f * (half - builtHalf)) << what;
            EXPECT_LT(v.sunBelowTop, half * 0.75f) << what << ": in the upper part of the sky";
        } else {
            EXPECT_NEAR(v.sunBelowTop, built.sunBelowTop, 1e-3f) << what;
        }
        EXPECT_NEAR(v.windBelowTop, built.windBelowTop, 1e-3f) << what;
    }
    EXPECT_NEAR(engine::Camera::main(rt.runtime())->halfHeight, builtHalf, 1e-4f) << "back as built";
}

}  // namespace
