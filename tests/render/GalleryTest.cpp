// The gallery scene runs headless without complaint and hands the renderer everything it
// shows: two cameras, the surfaces of each, and the interface as an overlay.
#include <gtest/gtest.h>

#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderService.h"
#include "engine/testing/TestRuntime.h"
#include "scenes/Scenes.h"

using namespace engine;

TEST(Gallery, RunsHeadlessAndBuildsEveryKindOfSurface) {
    engine::testing::TestRuntime rt;
    scenes::RegisterGallery(rt.runtime());
    ASSERT_TRUE(rt->scenes().LoadNow("Gallery"));
    rt.Tap(Key::B);  // the blur switch
    rt.StepSeconds(3.0);
    EXPECT_EQ(rt.log().Count(LogLevel::Warning), 0u);
    EXPECT_EQ(rt.log().Count(LogLevel::Error), 0u);
    auto* snow = rt->Find("Falling Particles")->GetComponent<ParticleSystem>();
    EXPECT_GT(snow->particleCount(), 50);

    const RenderFrame& f = RenderService::Of(rt.runtime()).BuildFrame();
    ASSERT_EQ(f.passes.size(), 2u);
    EXPECT_GE(f.passes[0].opaque.size(), 3u) << "sky and ground meshes";
    EXPECT_GE(f.passes[0].transparent.size(), 8u) << "sprites, particles, trail";
    EXPECT_GE(f.passes[1].opaque.size(), 8u) << "the car's parts on the turntable";
    EXPECT_TRUE(f.passes[1].blur.enabled);
    EXPECT_FALSE(f.passes[0].blur.enabled);
    EXPECT_GT(f.overlay.quads.size(), 20u) << "panel, buttons, toggle, slider and text";
}
