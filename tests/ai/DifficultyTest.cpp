// The difficulty table: its file, the values it hands each computer slot, and the rolls.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "AiFixture.h"

namespace ai_test {
namespace {

// Reads the real file from its default path, so an edit to the game's data that breaks the order
// of the levels fails here. The speed offset must rise strictly from level to level for each of
// the three slots.
TEST(DifficultyFile, TheShippedTableLoadsAndRisesWithTheLevel) {
    Log log;
    log.SetEcho(false);
    const auto table = race::DifficultyManager::Load(race::DifficultyManager::DefaultPath(), log);
    ASSERT_TRUE(table.has_value());
    ASSERT_EQ(table->size(), 3u);
    EXPECT_EQ((*table)[0].name, "Easy");
    EXPECT_EQ((*table)[2].name, "Expert");
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0u);
    for (int slot = 0; slot < 3; ++slot) {
        SCOPED_TRACE(slot);
        const auto i = static_cast<std::size_t>(slot);
        EXPECT_LT((*table)[0].addGlobalSpeedOffset[i], (*table)[1].addGlobalSpeedOffset[i]);
        EXPECT_LT((*table)[1].addGlobalSpeedOffset[i], (*table)[2].addGlobalSpeedOffset[i]);
        // Equal ends are accepted: a level may give a slot a range of no width.
        for (const auto& level : *table) EXPECT_LE(level.waypointMinTarget[i], level.waypointMaxTarget[i]);
    }
}

TEST(DifficultyFile, ABadTableIsRefusedWholeWithTheFieldNamed) {
    // Every list a level needs except rotationOffset, so that a case can leave that one out or
    // spoil it while the rest stays valid.
    const std::string good =
        R"("addGlobalSpeedOffset": [0, 0, 0], "waypointSuccesRate": [100, 100, 100],
           "waypointMinTarget": [0, 0, 0], "waypointMaxTarget": [0, 0, 0], "speedSuccesRate": [100, 100, 100],
           "speedOffset": [0, 0, 0], "rotationSuccesRate": [100, 100, 100])";
    // `named` is text the log must hold after the refusal. The two rate cases stop after their
    // second list, so they are incomplete as well; expecting "waypointSuccesRate" shows that the
    // bad rate itself is reported.
    struct { const char* what; std::string text; const char* named; } cases[] = {
        {"not JSON", "{ levels: ", "is not a JSON object"},
        {"no levels", R"({"level": []})", "\"levels\""},
        {"empty levels", R"({"levels": []})", "\"levels\""},
        {"missing list", "{\"levels\": [{" + good + "}]}", "\"rotationOffset\""},
        {"short list", "{\"levels\": [{" + good + ", \"rotationOffset\": [1, 2]}]}", "\"rotationOffset\""},
        {"text for a number", "{\"levels\": [{" + good + ", \"rotationOffset\": [1, \"x\", 2]}]}", "\"rotationOffset\""},
        {"rate above 100",
         R"({"levels": [{"addGlobalSpeedOffset": [0, 0, 0], "waypointSuccesRate": [100, 150, 100]}]})",
         "\"waypointSuccesRate\""},
        {"fractional rate",
         R"({"levels": [{"addGlobalSpeedOffset": [0, 0, 0], "waypointSuccesRate": [10.5, 10, 10]}]})",
         "\"waypointSuccesRate\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new log for each case, so a message from an earlier case cannot satisfy the checks.
        Log log;
        log.SetEcho(false);
        EXPECT_FALSE(race::DifficultyManager::Parse(c.text, "difficulty.json", log).has_value());
        EXPECT_TRUE(log.Contains(c.named));
        EXPECT_TRUE(log.Contains("difficulty.json"));
    }
    Log log;
    log.SetEcho(false);
    // The counterpart to the refusals: the same shared lists with a sound rotationOffset are
    // accepted, so the cases built on them fail because of that list alone.
    const auto one = race::DifficultyManager::Parse("{\"levels\": [{" + good + ", \"rotationOffset\": [1, 2, 3]}]}",
                                                    "difficulty.json", log);
    ASSERT_TRUE(one.has_value());
    EXPECT_EQ((*one)[0].rotationOffset, (std::vector<float>{1, 2, 3}));
    EXPECT_TRUE(log.Contains("holds 1 levels"));
}

TEST(DifficultyFile, TheManagerReadsItsFileUnlessFilled) {
    const std::string path = ::testing::TempDir() + "/ai_difficulty.json";
    {
        // The inner scope closes the stream, which writes the file out before a manager reads it.
        std::ofstream out(path);
        out << R"({"levels": [{"addGlobalSpeedOffset": [0.5, 0.5, 0.5], "waypointSuccesRate": [1, 2, 3],
              "waypointMinTarget": [0, 0, 0], "waypointMaxTarget": [0, 0, 0], "speedSuccesRate": [0, 0, 0],
              "speedOffset": [0, 0, 0], "rotationSuccesRate": [0, 0, 0], "rotationOffset": [0, 0, 0]}]})";
    }
    TestRuntime rt;
    rt.log().SetEcho(false);
    race::DifficultyManager* read = nullptr;
    race::DifficultyManager* filled = nullptr;
    // No frame is stepped in this test, so the table has to be loaded by the time Build returns.
    rt.Build("A", [&](SceneObject& o) { (read = o.AddComponent<race::DifficultyManager>())->file = path; });
    rt.Build("B", [&](SceneObject& o) {
        filled = o.AddComponent<race::DifficultyManager>();
        filled->file = path;
        // Two levels against the one in the file, so the size alone tells which table was kept.
        filled->difficulties = {Level(0, 100, 0, 0, 0, 0), Level(0, 100, 0, 0, 0, 0)};
    });
    ASSERT_EQ(read->difficulties.size(), 1u);
    EXPECT_EQ(read->difficulties[0].waypointSuccesRate, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(filled->difficulties.size(), 2u);
    std::remove(path.c_str());
}

// --- Values reaching the cars ------------------------------------------------------------------

class DifficultyOnTheGrid : public ::testing::Test, protected AiScene {
protected:
    // Three levels whose every value tells level and slot apart: level L, slot index i.
    static std::vector<race::_difficulties> Distinct() {
        // Each value is built from v = 10 × level + index: level 2, index 1 gives 21, hence a
        // target range of -21 to 21 and a speed offset of 0.21. A value taken from the wrong row
        // or column therefore shows up.
        std::vector<race::_difficulties> t;
        for (int l = 0; l < 3; ++l) {
            race::_difficulties d;
            for (int i = 0; i < 3; ++i) {
                const float v = static_cast<float>(10 * l + i);
                d.addGlobalSpeedOffset.push_back(v / 100.0f);
                d.waypointSuccesRate.push_back(100);  // keep the rolls out of the way
                d.waypointMinTarget.push_back(-v);
                d.waypointMaxTarget.push_back(v);
                d.speedSuccesRate.push_back(100);
                d.speedOffset.push_back(-v / 50.0f);
                d.rotationSuccesRate.push_back(100);
                // The extra -1 keeps this value away from 0 even for level 0, index 0.
                d.rotationOffset.push_back(-v - 1.0f);
            }
            t.push_back(d);
        }
        return t;
    }

    // Kinematic cars placed 6 units apart stay where they are put and do not touch, so only the
    // difficulty values matter.
    Car At(int slot) {
        return AddCar("Car" + std::to_string(slot), {6.0f * slot, kRideHeight, 0.0f},
                      {.playerNumber = slot, .kinematic = true});
    }
};

TEST_F(DifficultyOnTheGrid, EachComputerSlotTakesItsColumnOfTheStoredLevel) {
    // Picks the middle level, so that falling back to the first or the last one would be noticed.
    rt.settings().SetInt("DifficultyChoise", 1);
    GameManager(rt, Distinct());
    std::vector<Car> cars;
    for (int slot = 1; slot <= 4; ++slot) cars.push_back(At(slot));
    rt.Step();
    // Slot 1 is always a person's place: the car keeps its own values.
    EXPECT_EQ(cars[0].ai->TargetPosMax, 0.15f);
    EXPECT_EQ(cars[0].controller->offsetSpeedDifficultyManager, 0.0f);
    for (int slot = 2; slot <= 4; ++slot) {
        SCOPED_TRACE(slot);
        const race::CarAI& ai = *cars[static_cast<std::size_t>(slot - 1)].ai;
        // Slot 2 takes index 0 of level 1. For slot 4, v is 10 + 4 - 2 = 12, so its speed offset
        // is 0.12 and its targets run from -12 to 12.
        const float v = static_cast<float>(10 + slot - 2);
        EXPECT_FLOAT_EQ(cars[static_cast<std::size_t>(slot - 1)].controller->offsetSpeedDifficultyManager, v / 100.0f);
        EXPECT_EQ(ai.successRate_BestTargetPos, 100);
        EXPECT_FLOAT_EQ(ai.TargetPosMin, -v);
        EXPECT_FLOAT_EQ(ai.TargetPosMax, v);
        EXPECT_FLOAT_EQ(ai.offsetSpeedMin, -v / 50.0f);
        EXPECT_FLOAT_EQ(ai.offsetRandomEulerAngleMin, -v - 1.0f);
        // The test never hands the manager over; the car has to find it by itself.
        EXPECT_EQ(ai.difficultyManager.get(), rt->Find("Game_Manager")->GetComponent<race::DifficultyManager>());
    }
}

TEST_F(DifficultyOnTheGrid, AChoiceOutsideTheTableUsesTheNearestLevel) {
    rt.settings().SetInt("DifficultyChoise", 7);
    GameManager(rt, Distinct());
    Car car = At(3);
    rt.Step();
    // Choice 7 falls back to the last level, 2, and slot 3 reads index 1: 10 × 2 + 1 = 21.
    EXPECT_FLOAT_EQ(car.ai->TargetPosMax, 21.0f);
    EXPECT_TRUE(rt.log().Contains("DifficultyChoise 7 is outside the table"));
}

TEST_F(DifficultyOnTheGrid, WithoutATableTheCarKeepsItsValues) {
    Car car = At(3);
    car.ai->successRate_BestTargetPos = 0;  // would move the line if anything rolled
    // No manager was built here, so stepping must leave both the target and the speed offset at 0.
    rt.Step(2);
    EXPECT_FALSE(car.ai->difficultyManager);
    EXPECT_FLOAT_EQ(car.path->obj_TargetPart2->transform()->localPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(car.controller->offsetSpeedDifficultyManager, 0.0f);
}

TEST_F(DifficultyOnTheGrid, RatesOfHundredAlwaysKeepTheBestValues) {
    // The ranges are wide on purpose: a roll that missed the best value would almost surely give
    // something other than 0.
    GameManager(rt, {Level(0.0f, 100, -3.0f, 3.0f, -0.3f, -20.0f)});
    Car car = At(2);
    rt.Step();
    // Rolls are random, so a single good result would prove little; the assertions stop at the
    // first bad one.
    for (int i = 0; i < 500; ++i) {
        car.ai->F_RandomCarValues();
        ASSERT_FLOAT_EQ(car.path->obj_TargetPart2->transform()->localPosition().x, 0.0f);
        ASSERT_FLOAT_EQ(car.controller->randomSpeedOffset, 0.0f);
        ASSERT_FLOAT_EQ(car.ai->offsetRandomEulerAngle, 0.0f);
    }
}

TEST_F(DifficultyOnTheGrid, LowRatesRollOffsetsWithinTheirRanges) {
    GameManager(rt, {Level(0.0f, 0, -3.0f, 3.0f, -0.3f, -20.0f)});
    Car car = At(2);
    // The table holds only the lower ends of the speed and rotation ranges. The upper ends belong
    // to the car, which makes the ranges -0.3 to 0.1 and -20 to 5 in the checks below.
    car.ai->offsetSpeedMax = 0.1f;
    car.ai->offsetRandomEulerAngleMax = 5.0f;
    rt.Step();
    int moved = 0;
    float lo = 0.0f, hi = 0.0f;
    // 2020 is 20 × 101, so about 20 rolls should keep the line and 2000 should move it.
    const int rolls = 2020;
    for (int i = 0; i < rolls; ++i) {
        car.ai->F_RandomCarValues();
        const float x = car.path->obj_TargetPart2->transform()->localPosition().x;
        // The comparison adds 1 for each roll that left the centre line.
        moved += x != 0.0f;
        lo = std::min(lo, x);
        hi = std::max(hi, x);
        ASSERT_GE(car.controller->randomSpeedOffset, -0.3f);
        ASSERT_LE(car.controller->randomSpeedOffset, 0.1f);
        ASSERT_GE(car.ai->offsetRandomEulerAngle, -20.0f);
        ASSERT_LE(car.ai->offsetRandomEulerAngle, 5.0f);
    }
    // A rate of 0 keeps the line only on a draw of 0: 1 time in 101.
    EXPECT_NEAR(moved, rolls * 100 / 101, 25);
    // Staying in range is not enough: the rolls must also come near both ends of -3 to 3. Spread
    // evenly, about one in twelve lands beyond 2.5 on each side.
    EXPECT_LT(lo, -2.5f);
    EXPECT_GT(hi, 2.5f);
    // Switched off, a roll changes nothing.
    car.ai->allowRandomValues = false;
    // 1.25 is neither the best value, 0, nor a likely draw, so either outcome of a roll would be
    // noticed.
    car.ai->Target->transform()->SetLocalPosition({1.25f, 0, 0});
    car.ai->F_RandomCarValues();
    EXPECT_FLOAT_EQ(car.ai->Target->transform()->localPosition().x, 1.25f);
}

}  // namespace
}  // namespace ai_test
