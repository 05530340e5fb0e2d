// Computer cars driving the fixture track on their own.
#include <gtest/gtest.h>

#include "AiFixture.h"

namespace ai_test {
namespace {

class DriverOnTrack : public ::testing::Test {
protected:
    TestRuntime rt{1, 0.02f};
    Layout layers = DefineLayers(rt.runtime());
    Stadium stadium;

    void SetUp() override {
        rt.log().SetEcho(false);
        Ground(rt, layers);
        BuildTrack(rt, layers, stadium);
    }
};

TEST_F(DriverOnTrack, CompletesLapsWithoutHelp) {
    GameManager(rt, {});
    Car car = BuildCar(rt, layers, "Car2", GridPosition(stadium, 2), quat(1, 0, 0, 0));
    const float lap = stadium.straight * 2 + 2 * maths::kPi * stadium.radius;
    ASSERT_TRUE(rt.StepUntil([&] { return car.path->iLapCounter >= 3; }, 50 * 60));
    EXPECT_EQ(car.controller->respawnCount(), 0);
    EXPECT_EQ(car.ai->backups(), 0);
    std::printf("two laps of %.0f in %.1f s\n", lap, rt.runtime().time().time);
}

}  // namespace
}  // namespace ai_test
