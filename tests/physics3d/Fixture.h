#pragma once
// Small 3D scenes for the physics tests: static boxes, dynamic boxes and balls, a ground mesh.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics3d/Body3D.h"
#include "engine/physics3d/CollisionMesh.h"
#include "engine/physics3d/Physics3DWorld.h"
#include "engine/physics3d/Shape3D.h"
#include "engine/testing/TestRuntime.h"

namespace physics3d_test {

using namespace engine;

// Counts the trigger and contact calls its object receives and keeps the last one.
class Recorder final : public Component {
public:
    int entries = 0;
    int exits = 0;
    int contacts = 0;
    Contact3D last;

protected:
    void OnTriggerEntry(const Contact3D& other) override { ++entries; last = other; }
    void OnTriggerExit(const Contact3D& other) override { ++exits; last = other; }
    void OnContact(const Contact3D& contact) override { ++contacts; last = contact; }
};

// A flat square of `cells` × `cells` quads, `size` units across, centred on the origin at y = 0;
// with `post`, a thin upright triangle that tall stands at one corner (the mesh's box is tall).
inline std::shared_ptr<const CollisionMesh> GroundMesh(float size, int cells, float post = 0.0f) {
    std::vector<vec3> v;
    std::vector<std::uint32_t> idx;
    const float step = size / static_cast<float>(cells);
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x) v.emplace_back(-size / 2 + x * step, 0.0f, -size / 2 + z * step);
    const auto at = [&](int x, int z) { return static_cast<std::uint32_t>(z * (cells + 1) + x); };
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x) idx.insert(idx.end(), {at(x, z), at(x, z + 1), at(x + 1, z + 1), at(x, z), at(x + 1, z + 1), at(x + 1, z)});
    if (post > 0.0f) {
        const auto first = static_cast<std::uint32_t>(v.size());
        v.insert(v.end(), {{size / 2 - 1, 0, size / 2 - 1}, {size / 2 - 0.5f, 0, size / 2 - 1}, {size / 2 - 1, post, size / 2 - 1}});
        idx.insert(idx.end(), {first, first + 1, first + 2});
    }
    return CollisionMesh::Create(std::move(v), std::move(idx));
}

class Physics3D : public ::testing::Test {
protected:
    // 1/50 s frames give exactly one physics step a frame.
    engine::testing::TestRuntime rt{1, 0.02f};

    Physics3DWorld& world() { return Physics3DWorld::Of(rt.runtime()); }

    SceneObject* StaticBox(const std::string& name, const vec3& position, const vec3& size, int layer = 0,
                           bool trigger = false) {
        return rt.Build(name, [&](SceneObject& o) {
            o.SetLayer(layer);
            o.transform()->SetPosition(position);
            auto* box = o.AddComponent<Box3D>();
            box->size = size;
            box->trigger = trigger;
        });
    }

    // A dynamic ball; `gravity` false lets it fly straight.
    SceneObject* Ball(const std::string& name, const vec3& position, float radius, float mass = 1.0f,
                      bool gravity = true, int layer = 0) {
        return rt.Build(name, [&](SceneObject& o) {
            o.SetLayer(layer);
            o.transform()->SetPosition(position);
            auto* rb = o.AddComponent<Body3D>();
            rb->SetMass(mass);
            rb->SetGravityOn(gravity);
            rb->SetAngularDrag(0.0f);
            o.AddComponent<Sphere3D>()->radius = radius;
        });
    }

    SceneObject* DynamicBox(const std::string& name, const vec3& position, const vec3& size, float mass = 1.0f) {
        return rt.Build(name, [&](SceneObject& o) {
            o.transform()->SetPosition(position);
            o.AddComponent<Body3D>()->SetMass(mass);
            o.AddComponent<Box3D>()->size = size;
        });
    }
};

}  // namespace physics3d_test
