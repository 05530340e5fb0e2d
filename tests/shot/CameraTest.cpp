// The shot camera: its start framing, the width it writes, the pan and the settle.
#include "ShotFixture.h"
#include "engine/render/BlurEffect.h"
#include "shot/CameraController.h"

namespace shot_test {
namespace {

// Runs the shot camera in a small test scene and reads back its position, the view width it shares
// with the game manager, and its moving flag. The follow tests need a first frame before they look
// at anything, since the start framing is set there; those that move the camera also wait for the
// ground colliders. The controller tests add the component themselves and cover blur, shake and
// following.
TEST(CameraFollow, StartsOverTheFirstSegmentAndWritesTheViewsWidth) {
    ShotScene s(ShotScene::Ground::Terrain);
    s.cam->SetAspect(0.5f);
    s.g2->object()->transform()->SetPosition({7, 0, 5});
    s.rt.Step();
    EXPECT_FLOAT_EQ(s.follow->height, 20.0f);
    // Width is height times aspect: 20 × 0.5 = 10.
    EXPECT_FLOAT_EQ(s.follow->width, 10.0f);
    EXPECT_FLOAT_EQ(s.gm->width, 10.0f) << "before the terrain's first build";
    // Vertices 0 and 20 must lie one view width apart, which holds only if the terrain was built
    // with the new width.
    EXPECT_NEAR((*s.g2->vertices)[20].x - (*s.g2->vertices)[0].x, 10.0f, 1e-4f);
    EXPECT_EQ(s.cam->transform()->position(), vec3(7, 5005, 0)) << "x of Ground2, half the size above len / 2";
    EXPECT_EQ(s.follow->start, vec3(7, 5005, 0));
}

TEST(CameraFollow, PansShortOfItsEndThenSettlesExactlyOnTheSurface) {
    ShotScene s(ShotScene::Ground::Terrain, 1, 1.0f / 30.0f);
    s.rt.Step();
    s.rt.StepSeconds(0.2);  // the registry has its colliders
    const vec3 start = s.follow->start;
    s.follow->StartRoutine(s.follow->CRMoving(2.0f, 40.0f));
    EXPECT_TRUE(s.follow->isMoving);
    s.rt.StepSeconds(2.0);
    const float x = s.cam->transform()->position().x;
    EXPECT_LT(x, start.x + 40.0f) << "no snap to the end";
    // The pan covers 40 units in 2 s, or 40 / 60 ≈ 0.67 a frame at 30 frames a second, so it may
    // stop at most one frame's travel short.
    EXPECT_GE(x, start.x + 40.0f - 40.0f / 60.0f - 1e-3f);
    const float target = s.grounds->GetCenterY(s.grounds->currentGround) + s.gm->distanceBottoCam;
    // Cleared by hand so that finding it true at the end proves the settle set it.
    s.control->canHit = false;
    ASSERT_TRUE(s.rt.StepUntil([&] { return !s.follow->isMoving; }, 300));
    const vec3 end = s.cam->transform()->position();
    EXPECT_EQ(end.y, target) << "exactly on the target";
    EXPECT_EQ(end.x, x) << "the settle keeps the pan's x";
    EXPECT_EQ(s.follow->start, end);
    EXPECT_TRUE(s.control->canHit) << "launches are allowed again";
}

TEST(CameraFollow, MovePutsTheBallHalfAStartPlatformFromTheLeftEdge) {
    ShotScene s(ShotScene::Ground::Terrain);
    s.rt.Step();
    s.rt.StepSeconds(0.2);
    s.ball->transform()->SetPosition({30, 5001, 5});
    s.follow->Move();
    ASSERT_TRUE(s.rt.StepUntil([&] { return !s.follow->isMoving; }, 600));
    // The camera's x is the middle of the view, so the left edge is half a width away.
    const float left = s.cam->transform()->position().x - s.follow->width * 0.5f;
    EXPECT_NEAR(30.0f - left, s.gm->startPointSize * 0.5f, 0.02f * s.follow->width);
}

TEST(CameraController, SwitchesItsBlurOffAtStartAndOnAndOffWhenAsked) {
    ShotScene s;
    auto* blur = s.cam->object()->AddComponent<engine::BlurEffect>();
    auto* cc = s.cam->object()->AddComponent<shot::CameraController>();
    s.rt.Step();
    EXPECT_FALSE(blur->enabled()) << "off at start";
    cc->EnableBlur();
    EXPECT_TRUE(blur->enabled());
    cc->DisableBlur();
    EXPECT_FALSE(blur->enabled());
}

TEST(CameraController, ShakesWithinItsAmountAndComesBackHome) {
    ShotScene s;
    auto* cc = s.cam->object()->AddComponent<shot::CameraController>();
    s.rt.Step();
    const vec3 home = s.cam->transform()->position();
    cc->ShakeCamera();
    s.rt.Step(3);
    EXPECT_NE(s.cam->transform()->position(), home);
    // The shake is measured from home, so offsets must not add up from frame to frame.
    EXPECT_LE(glm::length(s.cam->transform()->position() - home), cc->shakeAmount + 1e-5f);
    s.rt.StepSeconds(0.4);  // 0.1 / 0.3 ≈ 0.33 s
    EXPECT_EQ(s.cam->transform()->position(), home);
}

TEST(CameraController, FollowsOnlyWhilePlaying) {
    ShotScene s;
    auto* cc = s.cam->object()->AddComponent<shot::CameraController>();
    auto* target = s.runtime().CreateObject("Target");
    cc->playerTransform = target;
    s.rt.Step();
    // The target moves before the game starts, so the same offset is first ignored and then
    // followed.
    target->transform()->SetPosition({5, 0, 0});
    s.rt.Step(30);
    EXPECT_EQ(s.cam->transform()->position().x, 0.0f) << "Prepare: it stays";
    s.gm->StartGame();
    s.rt.StepSeconds(1.0);
    EXPECT_NEAR(s.cam->transform()->position().x, 5.0f, 0.01f);
}

}  // namespace
}  // namespace shot_test
