// Contact and trigger calls: collected during the step, delivered after it, once per touch,
// to the components of both objects.
#include <string>
#include <vector>

#include "Physics2DFixture.h"

namespace physics2d_test {
namespace {

// A component writes down every contact, entry and exit it receives, and the tests compare those
// lists with the touches a scene should produce. Each test builds objects with the fixture,
// attaches recorders before the steps that matter, and reads the lists once the time has run. The
// lists are never cleared, so a later check in the same test includes the earlier calls. A
// function can be hooked onto contacts to change the world while they are being delivered.
class Recorder : public Component {
public:
    std::vector<std::string> calls;
    std::vector<Contact2D> contacts;
    std::function<void(const Contact2D&)> onContact;

protected:
    void OnContact2D(const Contact2D& c) override {
        calls.push_back("contact " + c.other->name());
        contacts.push_back(c);
        if (onContact) onContact(c);
    }
    void OnTriggerEntry2D(const Contact2D& c) override { calls.push_back("entry " + c.other->name()); }
    void OnTriggerExit2D(const Contact2D& c) override { calls.push_back("exit " + c.other->name()); }
};

using Events = World2D;

TEST_F(Events, ContactArrivesOnceOnBothObjectsWithTheImpact) {
    // Landing on the terrain's outline, then rolling across many of its edges, is one touch.
    Segment seg;
    // A gentle slope down to the right, from 0.4 at index 2 to 0 at index 6, which makes the ball
    // roll over the joints between edges after it lands.
    seg.height = [](int d) { return d <= 6 ? 0.1f * (6 - d) : 0.0f; };
    SceneObject* g = AddOutline(seg.Outline());
    SceneObject* ball = AddBall({-6.0f, 3.0f});
    auto* onGround = g->AddComponent<Recorder>();
    auto* onBall = ball->AddComponent<Recorder>();
    auto* secondOnBall = ball->AddComponent<Recorder>();

    rt.StepSeconds(3.0);
    EXPECT_EQ(onBall->calls, (std::vector<std::string>{"contact Ground"}));
    EXPECT_EQ(secondOnBall->calls, onBall->calls) << "every component of the object is called";
    EXPECT_EQ(onGround->calls, (std::vector<std::string>{"contact Ball"}));
    ASSERT_EQ(onBall->contacts.size(), 1u);
    const Contact2D& hit = onBall->contacts[0];
    // The surface at x = -6 is about 0.32 high and the radius is 0.25, so the centre drops about
    // 2.4 from y = 3. That gives the square root of 2 x 9.81 x 2.4, about 6.9.
    EXPECT_NEAR(hit.relativeSpeed, std::sqrt(2 * 9.81f * 2.4f), 0.4f) << "the speed at impact";
    EXPECT_GT(hit.normal.y, 0.9f) << "the ball's normal points from the ground to the ball";
    // The same touch seen from the ground, so the normal is turned round.
    EXPECT_LT(onGround->contacts[0].normal.y, -0.9f);
    EXPECT_NEAR(hit.point.x, -6.0f, 0.2f);
}

TEST_F(Events, TriggerEntryAndExitArriveOnceEach) {
    // A concave trigger (cut into several pieces) that the ball falls through.
    SceneObject* zone = rt.Build("Zone", [](SceneObject& o) {
        auto* c = o.AddComponent<Polygon2D>();
        // The corner at (0.2, 1) dents the top edge. The ball crosses more than one piece on its
        // way down, yet only one entry and one exit may be reported.
        c->SetPoints(std::vector<vec2>{{-1, 0}, {1, 0}, {1, 2}, {0.2f, 1}, {-1, 2}});
        c->SetTrigger(true);
    });
    auto* onZone = zone->AddComponent<Recorder>();
    SceneObject* ball = AddBall({0.0f, 4.0f});
    auto* onBall = ball->AddComponent<Recorder>();
    rt.StepSeconds(2.0);
    EXPECT_EQ(onZone->calls, (std::vector<std::string>{"entry Ball", "exit Ball"}));
    EXPECT_EQ(onBall->calls, (std::vector<std::string>{"entry Zone", "exit Zone"}));
    EXPECT_LT(Pos(ball).y, -1.0f) << "a trigger does not hold the ball up";

    // Switching off a collider that is inside the trigger is an exit too.
    SceneObject* held = AddBall({0.0f, 0.5f}, 0.25f, nullptr, "Held");
    // Without gravity the ball stays inside the zone, so the exit can only come from switching off
    // its collider.
    Body(held)->SetGravityFactor(0.0f);
    rt.Step(2);
    held->GetComponent<Circle2D>()->SetEnabled(false);
    rt.Step(2);
    EXPECT_EQ(onZone->calls, (std::vector<std::string>{"entry Ball", "exit Ball", "entry Held", "exit Held"}));
}

TEST_F(Events, CallbacksRunAfterTheStepAndMayChangeTheWorld) {
    SceneObject* g = AddFlatGround();
    SceneObject* ball = AddBall({0.0f, 1.0f});
    Ref<SceneObject> other = AddBall({3.0f, 1.0f}, 0.25f, nullptr, "Other");
    auto* onBall = ball->AddComponent<Recorder>();
    int calls = 0;
    // Runs twice. The first landing removes the other ball and lowers the top from 0 to -1, so
    // this ball falls again and lands a second time. By then `other` is empty, and setting the
    // same points once more brings no third call.
    onBall->onContact = [&](const Contact2D& c) {
        ++calls;
        // Inside the Box2D step any of these would be refused.
        EXPECT_EQ(vec2(ball->transform()->position()), Body(ball)->position()) << "the step has been written back";
        rt->DestroyNow(other.get());
        g->GetComponent<Polygon2D>()->SetPoints(
            std::vector<vec2>{{-50, -1}, {50, -1}, {50, -2}, {-50, -2}});
        rt.Build("Late", [](SceneObject& o) {
            // Far to the side, so the new bodies never meet the ball being watched.
            o.transform()->SetPosition({30.0f, 10.0f, 0.0f});
            o.AddComponent<Body2D>();
            o.AddComponent<Circle2D>();
        });
    };
    rt.StepSeconds(2.0);
    EXPECT_EQ(calls, 2) << "the first landing, then the landing on the lowered ground";
    // The lowered top at -1 plus the radius of 0.25.
    EXPECT_NEAR(Pos(ball).y, -0.75f, 0.02f);
    EXPECT_EQ(rt.log().Count(LogLevel::Error), 0u);
    EXPECT_FALSE(other);
    // Balls from AddBall carry the "Player" tag and are not counted here; the two late ones keep
    // the default tag.
    EXPECT_EQ(rt->FindAllTagged("Untagged").size(), 3u) << "ground and two late balls";
}

TEST_F(Events, DisabledComponentsAreNotCalled) {
    AddFlatGround();
    SceneObject* ball = AddBall({0.0f, 1.0f});
    auto* onBall = ball->AddComponent<Recorder>();
    // Switched off before the landing, so the list has to stay empty although the ball does touch
    // the ground.
    onBall->SetEnabled(false);
    rt.StepSeconds(1.0);
    EXPECT_TRUE(onBall->calls.empty());
}

}  // namespace
}  // namespace physics2d_test
