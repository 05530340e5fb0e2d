/*
 * Checks how a race's state reaches the player through the results board, the finish card, the
 * pause switch and the follow camera. The first three tests run on a RaceScene: it is stepped
 * first, then the test writes lap times or component states by hand and reads back texts and
 * flags. The camera tests need no race and use a bare target and camera. Board and camera are read
 * after a further step, while the finish card and the pause call are read straight after the call.
 */
#include <gtest/gtest.h>

#include "RaceFixture.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/UiImage.h"
#include "race/Game_Manager.h"
#include "race/LapCounter.h"
#include "race/PauseManager.h"
#include "race/TimeResult.h"

using racetest::RaceOptions;
using racetest::RaceScene;

namespace {

TEST(TimeResult, RowsInRaceOrderWithWaitingUntilACarFinishes) {
    RaceScene s(RaceOptions{"Arcade", 2});
    race::TimeResult* board = nullptr;
    std::vector<engine::Text*> names, times;
    std::vector<engine::UiImage*> paints;
    s.tr.Build("ResultBoard", [&](engine::SceneObject& o) {
        board = o.AddComponent<race::TimeResult>();
        board->lapCounter = s.lap;
        // The four lists are matched by index: entry i of names, times and paints makes up row i
        // of the board.
        for (int i = 0; i < 4; ++i) {
            names.push_back(s.tr.Create("Name" + std::to_string(i))->AddComponent<engine::Text>());
            times.push_back(s.tr.Create("Time" + std::to_string(i))->AddComponent<engine::Text>());
            board->Player_Name.emplace_back(names.back());
            board->Player_Time.emplace_back(times.back());
            paints.push_back(s.tr.Create("Paint" + std::to_string(i))->AddComponent<engine::UiImage>());
            board->Player_Paint.emplace_back(paints.back());
        }
    });
    s.tr.Step(2);
    // The red channel tells the cars apart: 0.2 for slot 1, 0.4 for slot 2. The colour checks
    // below use it to see which car a row took its paint from.
    for (int slot = 1; slot <= 4; ++slot) s.slot(slot)->paint = engine::Color(0.2f * slot, 0.1f, 0.3f);
    // Player 2 finished first in 75.5 s; player 1 is second and still racing; computer cars 3rd, 4th.
    s.lap->carPosition = {2, 1, 3, 4};
    s.lap->raceFinished = {false, true, false, false};
    // Times are indexed by car, not by row. Player 2's 75.5 s at index 1 must come out in row 0 as
    // 1:15:500: one minute, 15 seconds, 500 milliseconds.
    s.lap->carTime = {0.0f, 75.5f, 0.0f, 0.0f};
    s.lap->b_Pause = true;  // keep the positions the test wrote
    s.tr.Step();
    EXPECT_EQ(names[0]->text, "P2");
    EXPECT_EQ(times[0]->text, "1:15:500");
    EXPECT_EQ(names[1]->text, "P1");
    EXPECT_EQ(times[1]->text, "Waiting...");
    EXPECT_EQ(names[2]->text, "CPU ");
    EXPECT_EQ(names[3]->text, "CPU ");
    EXPECT_FLOAT_EQ(paints[0]->color.r, 0.4f) << "each row wears its car's colour";
    EXPECT_FLOAT_EQ(paints[1]->color.r, 0.2f);

    // Switched after the board has already filled its rows, so the next step must write them
    // again. A computer car gets its bare name, without a player suffix.
    board->useCarName = true;
    s.tr.Step();
    EXPECT_EQ(names[0]->text, s.slot(2)->object()->name() + " (P2)");
    EXPECT_EQ(names[1]->text, s.slot(1)->object()->name() + " (P1)");
    EXPECT_EQ(names[2]->text, s.slot(3)->object()->name());
}

// The place comes from comparing times among finished cars. In the first row the rivals' times are
// 0 but they have not finished, so 60 s still wins. With two players, times of 60, 62 and 61 put
// player 2 third, behind a computer car. When computer cars take the first two places, as in the
// last row, neither player wins and the headline is the neutral one.
TEST(FinishCard, SaysThePlaceOrTheTwoPlayersPlaces) {
    RaceScene s(RaceOptions{"Arcade", 2});
    s.tr.Step(2);
    s.lap->b_Pause = true;
    struct Case {
        std::vector<bool> finished;
        std::vector<float> times;
        // These flags choose the wording, not the scene, which is set up for two players
        // throughout. Without arcade the headline names no place, even for a third.
        bool arcade, two;
        const char *headline, *detail;
    } cases[] = {
        {{true, false, false, false}, {60, 0, 0, 0}, true, false, "You won!", "Time 1:00:000"},
        {{true, true, false, false}, {61, 60, 0, 0}, true, false, "2nd place", "Time 1:01:000"},
        {{true, true, true, false}, {62, 60, 61, 0}, true, false, "3rd place", "Time 1:02:000"},
        {{true, true, true, true}, {63, 60, 61, 62}, true, false, "4th place", "Time 1:03:000"},
        {{true, true, true, false}, {62, 60, 61, 0}, false, false, "Finished!", "Time 1:02:000"},
        {{true, true, true, false}, {60, 62, 61, 0}, true, true, "Player 1 wins!", "P1 1st   P2 3rd"},
        {{true, true, true, false}, {62, 60, 61, 0}, true, true, "Player 2 wins!", "P1 3rd   P2 1st"},
        {{true, true, true, true}, {63, 62, 60, 61}, true, true, "Finished!", "P1 4th   P2 3rd"},
    };
    for (const Case& c : cases) {
        s.lap->raceFinished = c.finished;
        s.lap->carTime = c.times;
        const race::FinishCard card = race::FinishCardFor(*s.lap, c.arcade, c.two);
        EXPECT_EQ(card.headline, c.headline) << c.detail;
        EXPECT_EQ(card.detail, c.detail);
    }
}

// PauseGame is a switch: the first call pauses and the second resumes. Particle systems are
// flipped from their own state, so one that stood still runs during the pause and stops again
// afterwards.
TEST(PauseManager, TwoCallsLeaveEveryPartAsItWas) {
    RaceScene s;
    engine::ParticleSystem *playing = nullptr, *stopped = nullptr;
    s.tr.Build("Dust", [&](engine::SceneObject& o) {
        o.SetTag("ParticleSystem");
        playing = o.AddComponent<engine::ParticleSystem>();
    });
    s.tr.Build("Sparks", [&](engine::SceneObject& o) {
        o.SetTag("ParticleSystem");
        stopped = o.AddComponent<engine::ParticleSystem>();
        stopped->playOnEnable = false;
    });
    auto* pauser = s.tr.Create("Pause")->AddComponent<race::PauseManager>();
    s.tr.Step();
    // Both states are set by hand after the first step, so the test does not depend on what
    // start-up did to the effects.
    playing->Play();
    stopped->Stop();

    pauser->PauseGame();
    EXPECT_TRUE(s.countdown->b_Pause);
    EXPECT_TRUE(s.lap->b_Pause);
    EXPECT_TRUE(s.cam1->b_Pause);
    EXPECT_FALSE(s.cam2->b_Pause) << "an inactive camera is not found";
    for (int n = 1; n <= 4; ++n) EXPECT_TRUE(s.slot(n)->b_Pause()) << n;
    // Counting the calls, and not just reading a flag, shows that one PauseGame reaches each
    // driver exactly once.
    for (int n = 1; n <= 4; ++n)
        EXPECT_EQ(s.slot(n)->object()->GetComponent<racetest::StandInDriver>()->pauses, 1) << n;
    EXPECT_TRUE(playing->isPaused());
    EXPECT_TRUE(stopped->isPlaying());

    pauser->PauseGame();
    EXPECT_FALSE(s.countdown->b_Pause);
    EXPECT_FALSE(s.lap->b_Pause);
    EXPECT_FALSE(s.cam1->b_Pause);
    for (int n = 1; n <= 4; ++n) EXPECT_FALSE(s.slot(n)->b_Pause()) << n;
    EXPECT_TRUE(playing->isPlaying());
    EXPECT_FALSE(stopped->isPlaying());  // started by the first call, held again by the second
}

// A camera following a bare target object.
struct CameraScene {
    // The runtime owns the objects behind the two raw pointers, so they are valid only as long as
    // this struct lives.
    engine::testing::TestRuntime tr;
    engine::SceneObject* target = nullptr;
    race::Cam_Follow* cam = nullptr;
    CameraScene(float rotationDamping, float heightDamping) {
        tr.log().SetEcho(false);
        target = tr.Create("camTarget");
        tr.Build("Cam", [&](engine::SceneObject& o) {
            cam = o.AddComponent<race::Cam_Follow>();
            cam->rotationDamping = rotationDamping;
            cam->heightDamping = heightDamping;
            cam->target = target;
        });
    }
    // In degrees. Compare it through DeltaAngle, because 190 and -170 are the same heading.
    float yaw() { return cam->transform()->angles().y; }
};

TEST(CamFollow, SwingsAlongTheShorterArc) {
    CameraScene s(3.0f, 2.0f);
    s.target->transform()->SetAngles({0.0f, 170.0f, 0.0f});
    // Camera and target start on the same heading, so the first step leaves no turn under way
    // before the target moves.
    s.cam->transform()->SetAngles({0.0f, 170.0f, 0.0f});
    s.tr.Step();
    s.target->transform()->SetAngles({0.0f, -170.0f, 0.0f});  // 20 degrees on through 180
    // Three steps catch the camera in mid-turn, before it has covered the 20 degrees.
    s.tr.Step(3);
    // The difference is signed: a yaw of 175 gives 5, while 165, the long way round, gives -5 and
    // fails the first check.
    const float delta = engine::maths::DeltaAngle(170.0f, s.yaw());
    EXPECT_GT(delta, 0.5f) << "turns on through 180, not back through 0";
    EXPECT_LT(delta, 20.0f);
    s.tr.StepSeconds(5.0);
    EXPECT_NEAR(std::abs(engine::maths::DeltaAngle(s.yaw(), -170.0f)), 0.0f, 0.5f);

    // Behind the target by `distance`, above by `height`, looking at it.
    const engine::vec3 t = s.target->transform()->position();
    const engine::vec3 p = s.cam->transform()->position();
    // Only x and z count here, since the height above the target is checked on its own.
    EXPECT_NEAR(glm::length(engine::vec2(p.x - t.x, p.z - t.z)), s.cam->distance, 0.05f);
    EXPECT_NEAR(p.y, t.y + s.cam->height, 0.05f);
    // A dot product of 0.999 allows the view to be about 2.6 degrees off the target.
    EXPECT_GT(glm::dot(s.cam->transform()->forward(), glm::normalize(t - p)), 0.999f);
}

TEST(CamFollow, ZeroDampingKeepsYawAndHeightAndPausedStaysPut) {
    CameraScene s(0.0f, 0.0f);
    s.cam->transform()->SetPosition({0.0f, 7.0f, -10.0f});
    s.tr.Step();
    // The target moves, drops to a height of 3 and turns by 90 degrees. Following the new yaw
    // would put the camera beside the old line, at an x other than 5.
    s.target->transform()->SetPose({5.0f, 3.0f, 20.0f}, engine::maths::FromEuler({0, 90, 0}));
    s.tr.Step(10);
    const engine::vec3 p = s.cam->transform()->position();
    EXPECT_NEAR(p.y, 7.0f, 1e-3f);
    EXPECT_NEAR(p.x, 5.0f, 1e-3f);  // still straight behind along the old yaw of 0
    // The target's z of 20 less the following distance of 10.
    EXPECT_NEAR(p.z, 10.0f, 1e-3f);

    s.cam->Pause();
    s.target->transform()->SetPosition({50.0f, 0.0f, 50.0f});
    s.tr.Step(10);
    EXPECT_NEAR(glm::length(s.cam->transform()->position() - p), 0.0f, 1e-4f);
}

}  // namespace
