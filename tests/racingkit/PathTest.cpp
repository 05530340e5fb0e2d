// Progress along the track circuit, lap counting across the path's start, and the target object
// the path follower keeps ahead of the car.
#include <cmath>

#include "KitFixture.h"
#include "platform/racingkit/RaceLinks.h"

namespace racingkit_test {
namespace {

// Counts the laps reported to the start line.
class LapLog final : public platform::LapListener {
public:
    std::vector<int> laps;
    void displayLap(PathFollower* car) override { laps.push_back(car->iLapCounter); }
};

class Path : public Kit {
protected:
    void SetUp() override {
        circuit = Rectangle();
        rt.Build("StartLine_lapCounter", [&](SceneObject& o) { lapLog = o.AddComponent<LapLog>(); });
        rider = rt.Build("Rider", [&](SceneObject& o) {
            o.transform()->SetPosition(start);
            follower = o.AddComponent<PathFollower>();
        });
        rt.Step();
    }
    // Moves the rider along the left side of the rectangle (x = 0), as a car would: a step at a time.
    void RideTo(float z) {
        vec3 p = rider->transform()->position();
        const float step = z > p.z ? 1.5f : -1.5f;
        while (std::abs(z - p.z) > 1e-3f) {
            p.z = std::abs(z - p.z) < 1.5f ? z : p.z + step;
            rider->transform()->SetPosition(p);
            rt.Step();
        }
    }
    // Moves the rider once round the rectangle, back to where it started.
    void RideOnce() {
        const vec3 corners[] = {{0, 0, 100}, {60, 0, 100}, {60, 0, 0}, {0, 0, 0}, start};
        for (const vec3& c : corners) {
            vec3 p = rider->transform()->position();
            while (glm::length(c - p) > 1e-3f) {
                const vec3 d = c - p;
                p += glm::length(d) < 1.5f ? d : glm::normalize(d) * 1.5f;
                rider->transform()->SetPosition(p);
                rt.Step();
            }
        }
    }

    vec3 start{0, 0, 10};
    TrackCircuit* circuit = nullptr;
    LapLog* lapLog = nullptr;
    SceneObject* rider = nullptr;
    PathFollower* follower = nullptr;
};

TEST_F(Path, TheCircuitMeasuresItsLapAndPlaces) {
    EXPECT_NEAR(circuit->lapLength(), 320.0f, 1e-3f);
    const platform::PathPosition p = circuit->Project({3, 5, 40});
    EXPECT_NEAR(p.distance, 40.0f, 1e-3f);
    EXPECT_NEAR(p.lateral, 3.0f, 1e-3f) << "+x is to the right of travel along +z";
    const platform::PathPosition q = circuit->Project({30, 0, 103});
    EXPECT_NEAR(q.distance, 130.0f, 1e-3f);
    EXPECT_NEAR(q.lateral, -3.0f, 1e-3f) << "outside of a right-hand circuit is on the left";
    EXPECT_NEAR(circuit->PointAt(330.0f).z, 10.0f, 1e-3f) << "distances wrap round the lap";
    EXPECT_NEAR(glm::dot(circuit->DirectionAt(200.0f), vec3(0, 0, -1)), 1.0f, 1e-3f);
}

// A search near a hint finds what the whole search finds, also where its window wraps past the
// path's first and last points.
TEST_F(Path, HintedProjectionAgreesWithTheWholeSearchAcrossTheStart) {
    ASSERT_GT(circuit->pointCount(), 2 * 12 + 1) << "the window must be smaller than the path";
    const int n = circuit->pointCount();
    for (float d = 0.0f; d < circuit->lapLength(); d += 7.3f) {
        const vec3 p = circuit->PointAt(d) + vec3(1.5f, 0.3f, -0.7f);
        const platform::PathPosition whole = circuit->Project(p);
        for (int shift : {-11, -3, 0, 4, 12}) {
            const int hint = ((whole.segment + shift) % n + n) % n;
            const platform::PathPosition near = circuit->Project(p, hint);
            EXPECT_EQ(near.segment, whole.segment) << d << " " << hint;
            EXPECT_EQ(near.distance, whole.distance) << d << " " << hint;
            EXPECT_EQ(near.lateral, whole.lateral) << d << " " << hint;
            EXPECT_EQ(near.point, whole.point) << d << " " << hint;
        }
    }
}

TEST_F(Path, ProgressRisesAlongTheLapAndLapsCountFromOne) {
    EXPECT_EQ(follower->iLapCounter, 1);
    EXPECT_NEAR(follower->progressDistance, 10.0f, 1e-3f);
    RideTo(60.0f);
    EXPECT_NEAR(follower->progressDistance, 60.0f, 1e-3f);
    RideOnce();
    EXPECT_EQ(follower->iLapCounter, 2);
    EXPECT_NEAR(follower->progressDistance, 10.0f, 1e-3f) << "the remainder past the lap";
    EXPECT_EQ(lapLog->laps, std::vector<int>{2}) << "displayLap once, as the lap rose";
    RideOnce();
    EXPECT_EQ(follower->iLapCounter, 3);
    EXPECT_EQ(lapLog->laps, (std::vector<int>{2, 3}));
}

TEST_F(Path, BackingOverTheStartNeitherTakesNorGivesALap) {
    RideOnce();
    ASSERT_EQ(follower->iLapCounter, 2);
    // Back over the start line onto the end of the previous lap, then forward again.
    rider->transform()->SetPosition({0, 0, 2});
    rt.Step();
    const vec3 back[] = {{0, 0, 0}, {1.5f, 0, 0}, {3, 0, 0}, {4.5f, 0, 0}, {3, 0, 0}, {1.5f, 0, 0}, {0, 0, 0}, {0, 0, 1.5f}, {0, 0, 3}};
    for (const vec3& p : back) {
        rider->transform()->SetPosition(p);
        rt.Step();
        EXPECT_EQ(follower->iLapCounter, 2);
        EXPECT_GE(follower->progressDistance, 0.0f);
    }
    EXPECT_NEAR(follower->progressDistance, 3.0f, 1e-3f);
    EXPECT_EQ(lapLog->laps.size(), 1u);
}

TEST_F(Path, ACarJustBehindTheStartBeginsItsFirstLapThere) {
    SceneObject* late = rt.Build("Late", [&](SceneObject& o) {
        o.transform()->SetPosition({4, 0, 0});  // on the last side, 4 units before the start
        o.AddComponent<PathFollower>();
    });
    rt.Step();
    auto* f = late->GetComponent<PathFollower>();
    EXPECT_EQ(f->iLapCounter, 1);
    EXPECT_NEAR(f->travelled(), -4.0f, 1e-3f);
    EXPECT_EQ(f->progressDistance, 0.0f);
    for (const vec3& p : {vec3(2, 0, 0), vec3(0, 0, 0), vec3(0, 0, 2.5f), vec3(0, 0, 5)}) {
        late->transform()->SetPosition(p);
        rt.Step();
    }
    EXPECT_EQ(f->iLapCounter, 1) << "crossing the start from behind begins lap 1";
    EXPECT_NEAR(f->progressDistance, 5.0f, 1e-3f);
    EXPECT_TRUE(lapLog->laps.empty());
}

TEST_F(Path, TheTargetRunsAheadOnTheLineFacingAlongIt) {
    Ground();
    SceneObject* car = Car(3, {1, 0.75f, 20});
    rt.Step();
    auto* f = car->GetComponent<PathFollower>();
    ASSERT_TRUE(f->obj_Target);
    ASSERT_TRUE(f->obj_TargetPart2);
    EXPECT_EQ(f->obj_Target->name(), "P3_Target");
    EXPECT_EQ(rt->Find("P3_Target_Part2"), f->obj_TargetPart2.get()) << "the computer driver finds it by name";
    const vec3 ahead = f->obj_Target->transform()->position();
    EXPECT_NEAR(ahead.x, 0.0f, 1e-3f) << "on the racing line";
    EXPECT_NEAR(ahead.z, 20.0f + f->lookAheadDistance, 0.05f) << "standing car: the base lead";
    EXPECT_NEAR(glm::dot(f->obj_Target->transform()->forward(), vec3(0, 0, 1)), 1.0f, 1e-3f);
    // The steering target's local x is sideways to the track.
    f->obj_TargetPart2->transform()->SetLocalPosition({2, 0, 0});
    EXPECT_NEAR(f->obj_TargetPart2->transform()->position().x, 2.0f, 1e-3f);
    // Renamed when the race gives the car another number.
    Controller(car)->playerNumber = 2;
    rt.Step();
    EXPECT_EQ(f->obj_TargetPart2->name(), "P2_Target_Part2");
}

TEST_F(Path, TheTargetLeadsFurtherAtSpeedAndTurnsWithThePath) {
    Ground();
    SceneObject* fast = Car(1, {0, 0.75f, 30});
    SceneObject* corner = Car(2, {0, 0.75f, 95});
    auto* vc = Controller(fast);
    Intent(fast).throttle = 1.0f;
    rt.StepSeconds(1.5);
    auto* f = fast->GetComponent<PathFollower>();
    const float speed = vc->localForwardSpeed();
    ASSERT_GT(speed, 10.0f);
    const float lead = circuit->Project(f->obj_Target->transform()->position()).distance - f->pathDistance();
    EXPECT_NEAR(lead, f->lookAheadDistance + f->lookAheadPerSpeed * speed, 0.5f);
    // A car before a corner has its target round it, facing the new way.
    auto* g = corner->GetComponent<PathFollower>();
    const vec3 ahead = g->obj_Target->transform()->position();
    EXPECT_NEAR(ahead.z, 100.0f, 1e-3f);
    EXPECT_NEAR(ahead.x, 95.0f + g->lookAheadDistance - 100.0f, 0.05f);
    EXPECT_GT(glm::dot(g->obj_Target->transform()->forward(), vec3(1, 0, 0)), 0.7f);
}

}  // namespace
}  // namespace racingkit_test
