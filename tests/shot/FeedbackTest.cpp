// What the shot game shows a player beyond its numbers: the burst and "+1" of a scored hole,
// the marker while the ball is above or beside the view and the notice when it is put back,
// the wind's figure or the calm sign, and a banner for an unlocked achievement. Played in the
// whole "Main" scene, headless.
#include <gtest/gtest.h>

#include "engine/physics2d/Body2D.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/testing/TestRuntime.h"
#include "engine/ui/Text.h"
#include "platform/GameServices.h"
#include "progress/ScoreManager.h"
#include "scenes/Scenes.h"
#include "shot/GameManager.h"
#include "shot/PlayerController.h"
#include "shot/ShotReport.h"

namespace {

using engine::vec3;

struct Game {
    Game() {
        rt.log().SetEcho(false);
        scenes::RegisterAll(rt.runtime());
        rt->scenes().LoadNow("Main");
        rt.Step(3);
        gm().StartGame();
        rt.Step(60);
    }
    shot::GameManager& gm() { return *shot::GameManager::Instance(rt.runtime()); }
    engine::SceneObject& ball() { return *rt->FindTagged("Player"); }
    engine::SceneObject& Shown(const char* name) {
        engine::SceneObject* o = rt->Find(name);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
    bool Live(const char* name) { return rt->Find(name) && rt->Find(name)->liveInTree(); }
    // Puts the ball `up` world units above the top of the view at view x `vx` (0..1).
    void Lift(float vx, float up) {
        engine::Camera* cam = engine::Camera::main(rt.runtime());
        const vec3 c = cam->transform()->position();
        const float half = cam->halfHeight;
        ball().transform()->SetPosition({c.x + (vx - 0.5f) * 2.0f * half * cam->aspect(), c.y + half + up, 5.0f});
        ball().GetComponent<engine::Body2D>()->SetVelocity({0.0f, 0.0f});
    }

    engine::testing::TestRuntime rt;
};

TEST(ShotFeedback, AScoredHoleBurstsAndRisesAPlusOneThatFades) {
    Game g;
    auto* burst = g.Shown("Hole Burst").GetComponent<engine::ParticleSystem>();
    EXPECT_EQ(burst->particleCount(), 0);
    const auto draws = g.rt.runtime().random().IntInclusive(0, 1 << 30);
    progress::ScoreManager::Instance(g.rt.runtime())->AddScore(1);
    g.rt.Step();
    EXPECT_GT(burst->particleCount(), 20);
    EXPECT_TRUE(g.Live("Plus One"));
    EXPECT_EQ(g.Shown("Plus One").GetComponent<engine::Text>()->text, "+1");
    g.rt.StepSeconds(1.5);
    EXPECT_FALSE(g.Live("Plus One"));
    EXPECT_EQ(burst->particleCount(), 0);
    (void)draws;
}

TEST(ShotFeedback, AboveTheViewAMarkerFollowsTheBallAndPuttingItBackSaysOutOfView) {
    Game g;
    EXPECT_FALSE(g.Live("Edge Marker"));
    g.Lift(0.5f, 6.0f);
    g.rt.Step();
    ASSERT_TRUE(g.Live("Edge Marker")) << "above the view";
    EXPECT_FALSE(g.Live("Out Of View"));
    g.Lift(1.2f, -8.0f);  // beside the view: the terrain puts it back
    g.rt.Step(2);
    EXPECT_GE(shot::report::Get(g.rt.runtime(), "resets"), 1);
    EXPECT_TRUE(g.Live("Out Of View"));
    EXPECT_FALSE(g.Live("Edge Marker")) << "back in view";
    g.rt.StepSeconds(2.0);
    EXPECT_FALSE(g.Live("Out Of View")) << "a short notice";
}

TEST(ShotFeedback, TheWindShowsItsFigureAndCalmAirItsSign) {
    Game g;
    auto& figure = *g.Shown("Wind Figure").transform()->Find("Figure")->object()->GetComponent<engine::Text>();
    const struct {
        float wind;
        const char* text;
        bool calm;
    } cases[] = {{0.0f, "CALM", true}, {2.46f, "2.5", false}, {-0.7f, "0.7", false}};
    for (const auto& k : cases) {
        g.gm().windForce = k.wind;
        g.rt.Step();
        EXPECT_TRUE(g.Live("Wind Figure")) << k.wind;
        EXPECT_EQ(figure.text, k.text) << k.wind;
        EXPECT_EQ(g.Live("Calm Sign"), k.calm) << k.wind;
    }
    g.gm().GameOver();
    g.rt.Step();
    EXPECT_FALSE(g.Live("Wind Figure")) << "only while a game is played";
}

TEST(ShotFeedback, EachUnlockedAchievementGetsAShortBannerInTurn) {
    Game g;
    g.rt.StepSeconds(3.1);  // the game's own first banner ("1 GAMES PLAYED") is over
    auto& services = platform::GameServices::Of(g.rt.runtime());
    services.UnlockAchievement("10 HOLES SUNK");
    services.UnlockAchievement("Something Else");
    g.rt.Step();
    ASSERT_TRUE(g.Live("Achievement Banner"));
    auto* name = g.Shown("Achievement Banner").transform()->Find("Name")->object()->GetComponent<engine::Text>();
    EXPECT_EQ(name->text, "Holes sunk: 10");
    g.rt.StepSeconds(3.1);
    EXPECT_EQ(name->text, "Something Else");
    g.rt.StepSeconds(3.1);
    EXPECT_FALSE(g.Live("Achievement Banner"));
}

}  // namespace
