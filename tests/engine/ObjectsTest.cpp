// Lookups, templates, transforms and handles.
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/testing/TestRuntime.h"

using namespace engine;
using engine::testing::TestRuntime;

namespace {

// Checks how a runtime finds, builds, places and destroys objects, components and services. The
// arrow on a TestRuntime reaches the engine's runtime, while the dot reaches the helpers that
// create objects, step frames and hold the log. Destroy waits for a Step, whereas DestroyNow acts
// at once. Look-ups and world matrices are remembered between calls, so several tests ask, change
// something and ask again; without the first question there would be no stale answer to catch.
// Marker's value just tells one instance from another.
struct Marker : Component {
    int value = 0;
};

TEST(Lookups, SeeActiveObjectsOnly) {
    TestRuntime rt;
    SceneObject* a = rt.Create("Car");
    a->SetTag("Car");
    a->AddComponent<Marker>()->value = 1;
    SceneObject* b = rt.Create("Car");
    b->SetTag("Car");
    b->AddComponent<Marker>()->value = 2;
    // The first one made is switched off, so a look-up that ignored activity would return a
    // instead of b.
    a->SetLive(false);

    EXPECT_EQ(rt->Find("Car"), b);
    EXPECT_EQ(rt->FindTagged("Car"), b);
    EXPECT_EQ(rt->FindAllTagged("Car").size(), 1u);
    EXPECT_EQ(rt->FindComponent<Marker>()->value, 2);
    EXPECT_EQ(rt->FindComponents<Marker>().size(), 1u);
    // The argument true takes in components of inactive objects as well.
    EXPECT_EQ(rt->FindComponents<Marker>(true).size(), 2u);
    b->SetLive(false);
    EXPECT_EQ(rt->Find("Car"), nullptr);
    EXPECT_EQ(rt->FindTagged("Car"), nullptr);
}

// An object's component look-ups are answered from memory: every component that comes or goes
// must show in the next answer, by its own type and by a base type.
struct SubMarker final : Marker {};

TEST(Lookups, ComponentAnswersFollowAdditionsAndDestruction) {
    TestRuntime rt;
    SceneObject* o = rt.Create("Car");
    EXPECT_EQ(o->GetComponent<Marker>(), nullptr);
    EXPECT_EQ(o->GetComponent<Marker>(), nullptr) << "asked twice";
    // The miss remembered for Marker must be dropped here, although the type being added is
    // SubMarker.
    auto* sub = o->AddComponent<SubMarker>();
    EXPECT_EQ(o->GetComponent<Marker>(), sub) << "found by its base once added";
    EXPECT_EQ(o->GetComponent<SubMarker>(), sub);
    auto* plain = o->AddComponent<Marker>();
    EXPECT_EQ(o->GetComponent<Marker>(), sub) << "the first added still comes first";
    rt->Destroy(sub);
    EXPECT_EQ(o->GetComponent<Marker>(), sub) << "a deferred destruction waits for the end of the frame";
    // The step carries out the destruction. The remembered answer has to go with it, or the next
    // look-up would return a destroyed component.
    rt.Step();
    EXPECT_EQ(o->GetComponent<Marker>(), plain);
    EXPECT_EQ(o->GetComponent<SubMarker>(), nullptr);
    rt->DestroyNow(plain);
    EXPECT_EQ(o->GetComponent<Marker>(), nullptr);
}

TEST(Lookups, PathsAndChildrenOfInactiveParents) {
    TestRuntime rt;
    SceneObject* root = rt.Create("Canvas");
    SceneObject* page = rt.Create("Page", root->transform());
    rt.Create("Title", page->transform());
    EXPECT_NE(rt->Find("Canvas/Page/Title"), nullptr);
    // A path given to a transform starts below it, so Canvas is left out, while the runtime's path
    // above starts with it.
    EXPECT_NE(root->transform()->Find("Page/Title"), nullptr);
    // Title's own switch is not touched; it counts as inactive because its parent is.
    page->SetLive(false);
    EXPECT_EQ(rt->Find("Title"), nullptr);
    EXPECT_NE(root->transform()->Find("Page/Title"), nullptr) << "a transform search sees inactive children";
}

TEST(Templates, CopiesAreNamedAfterTheTemplateAndBuiltWhole) {
    TestRuntime rt;
    // The builder captures nothing and gets all it needs from the root it is handed: the wheel is
    // made in that root's runtime and hung under it.
    rt->RegisterTemplate("Car_01", [](SceneObject& root) {
        root.AddComponent<Marker>()->value = 7;
        root.runtime().CreateObject("Wheel", root.transform());
    });
    SceneObject* copy = rt->MakeCopy("Car_01", {1, 2, 3});
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Car_01(Clone)");
    EXPECT_EQ(copy->GetComponent<Marker>()->value, 7);
    EXPECT_EQ(copy->transform()->position(), vec3(1, 2, 3));
    EXPECT_NE(copy->transform()->Find("Wheel"), nullptr);
}

TEST(Templates, AnUnknownTemplateGivesNothingAndALogLine) {
    TestRuntime rt;
    EXPECT_EQ(rt->MakeCopy("Nope"), nullptr);
    EXPECT_TRUE(rt.log().Contains("No template named \"Nope\""));
}

TEST(Transforms, WorldAndLocalAgree) {
    TestRuntime rt;
    SceneObject* parent = rt.Create("P");
    parent->transform()->SetPosition({10, 0, 0});
    parent->transform()->SetAngles({0, 90, 0});
    parent->transform()->SetLocalScale({2, 2, 2});
    SceneObject* child = rt.Create("C", parent->transform());
    // The parent's parts apply in the order scale, turn, move: (0,0,1) doubles to (0,0,2), turns
    // to (2,0,0) and lands at (12,0,0).
    child->transform()->SetLocalPosition({0, 0, 1});

    const vec3 p = child->transform()->position();
    EXPECT_NEAR(p.x, 12.0f, 1e-4f);  // forward of a parent turned 90 degrees is +x
    EXPECT_NEAR(p.z, 0.0f, 1e-4f);
    EXPECT_NEAR(glm::length(parent->transform()->forward() - vec3(1, 0, 0)), 0.0f, 1e-5f);

    // With true the child keeps its place in the world, so its local values are rewritten: the
    // local scale of 1 under a parent of 2 becomes 2.
    child->transform()->SetParent(nullptr, true);
    EXPECT_NEAR(glm::length(child->transform()->position() - p), 0.0f, 1e-4f);
    EXPECT_NEAR(child->transform()->worldScale().x, 2.0f, 1e-4f);
}

// The world matrix as composed from the local parts, never kept.
glm::mat4 Composed(const Transform& t) {
    // Read from the right: scale first, then rotation, then translation. Another order would let
    // the scale stretch the offset or the rotation swing it round.
    const glm::mat4 m = glm::translate(glm::mat4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
                        glm::scale(glm::mat4(1.0f), t.localScale());
    // Climbs to the root, which has no parent and ends the recursion; an ancestor's matrix goes on
    // the left.
    return t.parent() ? Composed(*t.parent()) * m : m;
}

// World matrices are kept between changes; each change of a transform, of an ancestor or of
// the hierarchy must show at once, bit for bit, all the way down.
TEST(Transforms, KeptWorldMatricesFollowEveryChangeAbove) {
    TestRuntime rt;
    Transform* g = rt.Create("G")->transform();
    Transform* p = rt.Create("P", g)->transform();
    Transform* c = rt.Create("C", p)->transform();
    Transform* other = rt.Create("O")->transform();
    other->SetPosition({-4, 1, 2});
    other->SetAngles({0, 0, 30});
    c->SetLocalPosition({0, 1, 2});
    // The order counts, as a step starts from the hierarchy the last one left. The old grandparent
    // moves alone, for example, just because the parent left it one step earlier.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"grandparent moves", [&] { g->SetLocalPosition({3, -1, 5}); }},
        {"parent turns", [&] { p->SetLocalRotation(maths::FromEuler({10, 80, 0})); }},
        {"grandparent scales", [&] { g->SetLocalScale({2, 0.5f, 3}); }},
        {"parent moves in the world", [&] { p->Translate({1, 2, 3}, true); }},
        {"child re-parented keeping its place", [&] { c->SetParent(other, true); }},
        {"new parent turns", [&] { other->Rotate({0, 45, 0}); }},
        {"child back under P as it is", [&] { c->SetParent(p, false); }},
        {"parent leaves the grandparent", [&] { p->SetParent(nullptr, false); }},
        {"old grandparent moves alone", [&] { g->SetPosition({9, 9, 9}); }},
        {"parent under the other", [&] { p->SetParent(other, true); }},
        {"child's own scale", [&] { c->SetLocalScale({1, 4, 1}); }},
    };
    for (const auto& [name, change] : changes) {
        // Reading fills the kept matrices. Without this pass a change could find nothing stale to
        // refresh, and a missed update would go unseen.
        for (Transform* t : {g, p, c, other}) (void)t->localToWorld();  // every matrix kept
        change();
        // All four are compared, not just those the change should move, so a disturbed bystander
        // shows too.
        for (Transform* t : {g, p, c, other}) {
            // Compared with plain equality, not a tolerance, so the engine has to multiply the
            // same parts in the same order as Composed.
            EXPECT_EQ(t->localToWorld(), Composed(*t)) << name << ", " << t->object()->name();
            // The 1 in the fourth component makes the vector a point, so the parent's translation
            // applies to it; a root's position is its local one.
            EXPECT_EQ(t->position(), t->parent() ? vec3(Composed(*t->parent()) * vec4(t->localPosition(), 1.0f))
                                                 : t->localPosition())
                << name << ", " << t->object()->name();
        }
    }
    // By now p hangs under other with local values worked out to keep its world place. Without
    // that parent the same local values mean another place, so the child must move.
    const vec3 before = c->position();
    rt->DestroyNow(p->object());  // leaves its parent: its matrix and the child's follow
    EXPECT_EQ(p->localToWorld(), Composed(*p));
    EXPECT_EQ(c->localToWorld(), Composed(*c));
    EXPECT_NE(c->position(), before);
}

TEST(Transforms, AnglesRoundTrip) {
    for (vec3 e : {vec3(0, 0, 0), vec3(10, 20, 30), vec3(0, 270, 0), vec3(350, 45, 5), vec3(80, 190, 0)}) {
        // One rotation has several sets of angles, 350 and -10 about an axis for instance, so the
        // rotations are compared and not the numbers.
        const vec3 back = maths::ToEuler(maths::FromEuler(e));
        const quat a = maths::FromEuler(e), b = maths::FromEuler(back);
        EXPECT_LT(maths::AngleBetween(a, b), 0.01f) << e.x << "," << e.y << "," << e.z;
    }
}

TEST(Refs, EmptyOnceTheTargetIsGoneAndFromTheStart) {
    TestRuntime rt;
    Ref<Marker> none;
    EXPECT_FALSE(none);
    SceneObject* o = rt.Create("X");
    Ref<Marker> m(o->AddComponent<Marker>());
    // A handle to the derived type converts to one of its base. Both follow the same component and
    // must empty together.
    Ref<Component> base = m;
    EXPECT_TRUE(base);
    rt->Destroy(o->GetComponent<Marker>());
    rt.Step();
    EXPECT_FALSE(m);
    EXPECT_FALSE(base);
    EXPECT_NE(rt->Find("X"), nullptr) << "destroying a component leaves its object";
    EXPECT_EQ(o->GetComponent<Marker>(), nullptr);
}

}  // namespace

namespace {

// The order is a field read by Order(), so it can be set after the service has been added.
struct Counting : engine::Service {
    int renders = 0;
    int order = 0;
    int Order() const override { return order; }
    void OnRender() override { ++renders; }
};

struct Spawning : engine::Service {
    engine::Runtime* rt = nullptr;
    void OnRender() override {
        // The look-up keeps this to one addition; without it another service would be added on
        // every render.
        if (!rt->GetService<Counting>()) rt->AddService<Counting>()->order = -1;  // lands before us
    }
};

TEST(Services, OneAddedDuringAWalkJoinsTheNextWalk) {
    engine::testing::TestRuntime rt;
    // Set before the first step, since OnRender uses the pointer unchecked.
    rt->AddService<Spawning>()->rt = &rt.runtime();
    rt.Step();
    auto* added = rt->GetService<Counting>();
    ASSERT_NE(added, nullptr) << "visible at once to lookups";
    EXPECT_EQ(added->renders, 0);
    rt.Step();
    // Exactly one call in the second walk: being placed ahead of the service that added it neither
    // skips nor repeats it.
    EXPECT_EQ(added->renders, 1);
}

// Look-ups by type are answered from memory; every addition must show at once, and a service
// that goes away last must not find the ones already gone.
struct Ranked : engine::Service {
    explicit Ranked(int o) : order(o) {}
    int order;
    int Order() const override { return order; }
};
struct LateRanked final : Ranked {
    LateRanked() : Ranked(5) {}
};
struct EarlyRanked final : Ranked {
    EarlyRanked(bool* sawLate, engine::Runtime* rt) : Ranked(-5), sawLate_(sawLate), rt_(rt) {}
    // Runs while the runtime is being taken down and asks it for the other service, so the runtime
    // must still answer look-ups at that point.
    ~EarlyRanked() override { *sawLate_ = rt_->GetService<LateRanked>() != nullptr; }
    bool* sawLate_;
    engine::Runtime* rt_;
};

TEST(Services, LookUpsFollowAdditionsAndRemovals) {
    // Outlives the runtime, whose teardown writes to it. It starts as true, so the test also fails
    // if that destructor never runs.
    bool earlySawLate = true;
    {
        engine::testing::TestRuntime rt;
        EXPECT_EQ(rt->GetService<Ranked>(), nullptr);
        EXPECT_EQ(rt->GetService<Ranked>(), nullptr) << "asked twice";
        auto* late = rt->AddService<LateRanked>();
        EXPECT_EQ(rt->GetService<Ranked>(), late) << "a type that was missing is found once added";
        auto* early = rt->AddService<EarlyRanked>(&earlySawLate, &rt.runtime());
        // The answer remembered for Ranked was the late service; order -5 comes before 5, so the
        // addition must replace it.
        EXPECT_EQ(rt->GetService<Ranked>(), early) << "the first in order wins, even when added later";
        EXPECT_EQ(rt->GetService<LateRanked>(), late);
        EXPECT_EQ(rt->GetService<EarlyRanked>(), early);
    }
    EXPECT_FALSE(earlySawLate) << "the late service went first; the early one must not find it at its end";
}

}  // namespace
