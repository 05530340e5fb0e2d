// Particles, trails and the animator, on game time with a seeded random source.
#include <gtest/gtest.h>

#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailDrawer.h"
#include "engine/testing/TestRuntime.h"

using namespace engine;
using engine::testing::TestRuntime;

namespace {

// Each test builds a TestRuntime with its own seed and step length, puts one component on a new
// object, advances game time with Step or StepSeconds and reads back the component's public state.
// AddParticles, HalfASecondOfSpray, Trailing and Coin do the shared setup and hand out raw
// pointers to components inside the runtime, so that runtime must outlive every use of them.
// Expected numbers follow from rate, lifetime and step length, so changing a default in a helper
// shifts the results of the tests that use it.
ParticleSystem* AddParticles(TestRuntime& rt, const std::function<void(ParticleSystem&)>& set) {
    ParticleSystem* ps = nullptr;
    rt.Build("Particles", [&](SceneObject& o) {
        ps = o.AddComponent<ParticleSystem>();
        // Ten a second, each living one second, levels off at ten alive. The caller's function
        // runs after these defaults, so a test sets only what it wants different.
        ps->emissionRate = 10.0f;
        ps->startLifetime = ValueRange::Constant(1.0f);
        ps->startSpeed = ValueRange::Constant(0.0f);
        set(*ps);
    });
    return ps;
}

TEST(Particles, CountFollowsRateAndLifetime) {
    TestRuntime rt(7, 1.0f / 60.0f);
    ParticleSystem* ps = AddParticles(rt, [](ParticleSystem&) {});
    EXPECT_TRUE(ps->isPlaying()) << "plays on awake";
    rt.StepSeconds(0.5);
    // Half a second at ten a second gives five, and none is old enough to die yet.
    EXPECT_EQ(ps->particleCount(), 5);
    rt.StepSeconds(1.5);
    EXPECT_EQ(ps->particleCount(), 10) << "ten a second that live one second";
    ps->maxParticles = 4;
    // Clearing first makes the new limit the only thing that holds the count down: the next second
    // would otherwise bring ten.
    ps->Clear();
    rt.StepSeconds(1.0);
    EXPECT_EQ(ps->particleCount(), 4);
}

TEST(Particles, PauseFreezesAndPlayResumes) {
    TestRuntime rt;
    // With the default speed of zero a paused particle and a running one would look alike, so this
    // test needs movement.
    ParticleSystem* ps = AddParticles(rt, [](ParticleSystem& p) { p.startSpeed = ValueRange::Constant(2.0f); });
    rt.StepSeconds(0.5);
    const int count = ps->particleCount();
    const vec3 where = ps->particles()[0].position;
    ps->Pause();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->isPaused());
    // Twice the lifetime: had the particles aged during the pause, the first one would be gone by
    // now and another would stand in its place.
    rt.StepSeconds(2.0);
    EXPECT_EQ(ps->particleCount(), count);
    EXPECT_EQ(ps->particles()[0].position, where);
    ps->Play();  // resumes, as the race's pause toggle expects
    EXPECT_TRUE(ps->isPlaying());
    rt.Step();
    EXPECT_NE(ps->particles()[0].position, where);
}

TEST(Particles, StopLetsLiveParticlesDieAndStoppingAtOnceClearsThem) {
    TestRuntime rt;
    ParticleSystem* ps = AddParticles(rt, [](ParticleSystem& p) { p.startSpeed = ValueRange::Constant(2.0f); });
    rt.StepSeconds(0.5);
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_GT(ps->particleCount(), 0) << "live particles finish their lives";
    // A little over the one-second lifetime, so even a particle emitted just before Stop has died,
    // and a zero count also shows that nothing new came.
    rt.StepSeconds(1.1);
    EXPECT_EQ(ps->particleCount(), 0);
    // Emit works on a stopped system and takes effect without a step. It gives Stop(true)
    // something to remove, again within the same frame.
    ps->Emit(3);
    EXPECT_EQ(ps->particleCount(), 3);
    ps->Stop(true);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST(Particles, VelocityOverLifetimeConstantAndRandomBetweenTwoConstants) {
    TestRuntime rt;
    ParticleSystem* ps = AddParticles(rt, [](ParticleSystem& p) {
        // With no steady emission the fifty from Emit are the only particles and share one age.
        // Ten seconds of life outlast the two seconds stepped here, so none dies and index 0 stays
        // the same particle.
        p.emissionRate = 0.0f;
        p.startLifetime = ValueRange::Constant(10.0f);
        p.velocityOverLifetime = true;
        p.velocityX = ValueRange::Constant(-2.0f);
        p.velocityY = ValueRange::Between(-20.0f, -10.0f);
    });
    ps->Emit(50);
    rt.StepSeconds(1.0);
    // Both start beyond the far end of the expected range of -20 to -10, so the first particle
    // replaces both.
    float lowest = 0.0f, highest = -100.0f;
    for (const auto& p : ps->particles()) {
        // The start speed is zero, so after one second the position equals the velocity: x is -2
        // and y lies between -20 and -10.
        EXPECT_NEAR(p.position.x, -2.0f, 1e-3f);
        lowest = std::min(lowest, p.position.y);
        highest = std::max(highest, p.position.y);
        EXPECT_GE(p.position.y, -20.0f - 1e-3f);
        EXPECT_LE(p.position.y, -10.0f + 1e-3f);
    }
    EXPECT_LT(lowest, highest - 2.0f) << "each particle draws its own speed";
    // Changing the constants steers live particles (the wind does this).
    ps->velocityX = ValueRange::Constant(3.0f);
    const float x = ps->particles()[0].position.x;
    rt.StepSeconds(1.0);
    // One second at 3 takes the particle from about -2 to about 1. A velocity fixed at birth would
    // have taken it to -4.
    EXPECT_NEAR(ps->particles()[0].position.x, x + 3.0f, 1e-3f);
}

// Particles thrown out of a sphere at random speeds, half a second after the start.
ParticleSystem* HalfASecondOfSpray(TestRuntime& rt, SimulationSpace space) {
    ParticleSystem* ps = AddParticles(rt, [space](ParticleSystem& p) {
        // Direction and speed are both drawn at random, which makes the positions depend on the
        // seed.
        p.shape.kind = ParticleShape::Kind::Sphere;
        p.startSpeed = ValueRange::Between(1.0f, 3.0f);
        p.simulationSpace = space;
    });
    rt.StepSeconds(0.5);
    return ps;
}

TEST(Particles, TheSameSeedGivesTheSameParticles) {
    auto run = [](std::uint64_t seed) {
        TestRuntime rt(seed);
        // Positions are copied out because the runtime that holds the particles ends with this
        // call.
        std::vector<vec3> out;
        for (const auto& p : HalfASecondOfSpray(rt, SimulationSpace::Local)->particles()) out.push_back(p.position);
        return out;
    };
    const auto a = run(3), b = run(3), c = run(4);
    // Two empty lists would compare equal and prove nothing.
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST(Particles, InWorldSpaceTheyStayBehindAMovingEmitter) {
    TestRuntime rt(3);
    ParticleSystem* ps = HalfASecondOfSpray(rt, SimulationSpace::World);
    ps->transform()->SetPosition({100, 0, 0});  // the emitter moves away; old particles stay
    rt.Step();
    ASSERT_GT(ps->particleCount(), 0);
    // At no more than 3 units a second for about half a second, a particle has travelled some 1.5
    // units, so 10 leaves ample room and is still far from the emitter at 100.
    EXPECT_LT(std::abs(ps->particles()[0].position.x), 10.0f);
}

// A trail of half a second, points at least 0.1 apart, on an object that moves one unit a frame
// of 0.1 s when asked.
struct Trailing {
    TestRuntime rt{1, 0.1f};
    TrailDrawer* trail = nullptr;
    Trailing() {
        rt.Build("Ball", [&](SceneObject& o) {
            trail = o.AddComponent<TrailDrawer>();
            trail->time = 0.5f;
            trail->minVertexDistance = 0.1f;
        });
    }
    void Move(int frames) {
        for (int i = 0; i < frames; ++i) {
            // The move comes before the step, so that step already sees the new place. One unit is
            // ten times the least distance between points, so every moving frame adds one.
            trail->transform()->Translate({1, 0, 0}, true);
            rt.Step();
        }
    }
};

TEST(Trail, KeepsTheLastSeconds) {
    Trailing t;
    TrailDrawer* trail = t.trail;
    t.Move(10);
    // Ten moves leave points at x 1 to 10. At 0.1 s a frame, 0.5 s keeps the last five, 6 to 10,
    // with the oldest at index 0 and the newest at index 4.
    EXPECT_EQ(trail->positionCount(), 5) << "points older than 0.5 s are gone";
    EXPECT_NEAR(trail->GetPosition(4).x, 10.0f, 1e-4f);
    t.rt.Step(2);
    // Two more frames of age remove x 6 and 7 and leave 8, 9 and 10.
    EXPECT_EQ(trail->positionCount(), 3) << "a resting object adds no points; old ones keep expiring";
}

TEST(Trail, ATimeOfZeroClearsItAndNoPointFromBeforeComesBack) {
    // What the ball does while it is put back on its platform.
    Trailing t;
    TrailDrawer* trail = t.trail;
    t.Move(10);
    trail->time = 0.0f;
    // These moves take the object from x 10 to 13 without leaving a point, so the two after them
    // leave points at 14 and 15 only.
    t.Move(3);
    EXPECT_EQ(trail->positionCount(), 0);
    trail->time = 0.5f;
    t.Move(2);
    EXPECT_EQ(trail->positionCount(), 2);
    EXPECT_NEAR(trail->GetPosition(0).x, 14.0f, 1e-4f) << "no point from before the clear survives";
}

TEST(Trail, ClearEmptiesIt) {
    Trailing t;
    t.Move(3);
    ASSERT_GT(t.trail->positionCount(), 0);
    t.trail->Clear();
    EXPECT_EQ(t.trail->positionCount(), 0);
}

// A coin that spins and pops (a one-shot of half a second, then spinning again) on "Reward".
struct Coin {
    TestRuntime rt{1, 0.05f};
    Animator* anim = nullptr;
    Coin() {
        rt.Build("Coin", [&](SceneObject& o) {
            anim = o.AddComponent<Animator>();
            anim->AddState("Spin", AnimationClip::Spin({0, 1, 0}, 90.0f));
            // The last argument names the state to go on to when the clip ends. Without one, the
            // state simply ends, as the "NewScore" test shows.
            anim->AddState("Pop", AnimationClip::Pop(2.0f, 0.5f), "Spin");
            anim->AddTrigger("Reward", "Pop");
        });
        rt.Step();
    }
};

TEST(Animator, PlaysTheFirstStateAndGoesOnWhenThePlayingStateIsPlayedAgain) {
    Coin c;
    TestRuntime& rt = c.rt;
    Animator* anim = c.anim;
    EXPECT_EQ(anim->currentState(), "Spin") << "the first state plays by default";
    rt.StepSeconds(1.0);
    EXPECT_NEAR(anim->transform()->localAngles().y, 90.0f, 5.0f);
    anim->Play("Spin");
    // The step in Coin's constructor may add 0.05 s to the second stepped here, which the
    // tolerance of 0.06 allows. A restart would read about zero.
    EXPECT_NEAR(anim->stateTime(), 1.0f, 0.06f) << "playing the state that plays goes on without restarting";
}

TEST(Animator, ATriggerPlaysAOneShotThatGoesOnToItsNextState) {
    Coin c;
    TestRuntime& rt = c.rt;
    Animator* anim = c.anim;
    rt.StepSeconds(1.0);
    anim->SetTrigger("Reward");
    EXPECT_TRUE(anim->IsPlaying("Pop"));
    rt.StepSeconds(0.2);
    EXPECT_NEAR(anim->transform()->localScale().x, 2.0f, 0.05f) << "peak at 40 % of the clip";
    // 0.2 and 0.35 make 0.55 s, one step past the end of the half-second clip.
    rt.StepSeconds(0.35);
    EXPECT_EQ(anim->currentState(), "Spin") << "a one-shot goes on to its next state";
    EXPECT_EQ(anim->transform()->localScale(), vec3(1.0f)) << "and lands exactly on its last pose";
}

TEST(Animator, UnknownStatesAndTriggersAreReportedOnceAndChangeNothing) {
    Coin c;
    TestRuntime& rt = c.rt;
    Animator* anim = c.anim;
    anim->Play("Missing");
    anim->Play("Missing");
    anim->SetTrigger("Nope");
    // Three calls but two names: the second "Missing" adds no warning.
    EXPECT_EQ(rt.log().Count(LogLevel::Warning), 2u) << "each unknown name is reported once";
    EXPECT_EQ(anim->currentState(), "Spin");
}

TEST(Animator, AStateThatEndedStartsAgainWhenPlayed) {
    TestRuntime rt(1, 0.05f);
    Animator* anim = nullptr;
    rt.Build("Score", [&](SceneObject& o) {
        anim = o.AddComponent<Animator>();
        anim->AddState("NewScore", AnimationClip::Pop(1.5f, 0.2f));
    });
    rt.StepSeconds(0.5);
    EXPECT_FALSE(anim->IsPlaying("NewScore"));
    anim->Play("NewScore");
    EXPECT_TRUE(anim->IsPlaying("NewScore"));
    // Half of the 0.2 s clip, where the scale is still well above the 1 it rests at, so the clip
    // really runs again.
    rt.StepSeconds(0.1);
    EXPECT_GT(anim->transform()->localScale().x, 1.2f);
}

}  // namespace
