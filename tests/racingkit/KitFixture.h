#pragma once
// Small scenes for the racing kit's tests: a flat test ground, a car from the game's catalog,
// and the game's tracks loaded as scenes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/physics3d/Physics3DWorld.h"
#include "engine/physics3d/Shape3D.h"
#include "engine/render/Camera.h"
#include "engine/testing/TestRuntime.h"
#include "platform/racingkit/PathFollower.h"
#include "platform/racingkit/PlayerDriver.h"
#include "platform/racingkit/TrackCircuit.h"
#include "platform/racingkit/VehicleController.h"
#include "scenes/tracks/CarCatalog.h"
#include "scenes/tracks/TrackScenes.h"

namespace racingkit_test {

using engine::SceneObject;
using engine::vec3;
using platform::DriveIntent;
using platform::PathFollower;
using platform::PlayerDriver;
using platform::TrackCircuit;
using platform::VehicleController;

class Kit : public ::testing::Test {
protected:
    Kit() : rt(1, 1.0f / 50.0f) { rt.log().SetEcho(false); }

    // A flat ground of 400 × 400 units with its top at y = 0.
    SceneObject* Ground() {
        return rt.Build("Ground", [](SceneObject& o) {
            o.SetLayer(o.runtime().layers().Define("Track"));
            o.transform()->SetPosition({0, -0.5f, 0});
            o.AddComponent<engine::Box3D>()->size = {400, 1, 400};
        });
    }
    // The first car of a slot of the game's catalog, standing at `at` facing `yaw` degrees.
    SceneObject* Car(int slot = 1, vec3 at = {0, 0.75f, 0}, float yaw = 0.0f) {
        const scenes::CarDesign& carDesign = scenes::CarCatalog::Of(rt.runtime()).slots.at(static_cast<std::size_t>(slot - 1)).at(0);
        SceneObject* car = rt.Build(carDesign.name, [&](SceneObject& o) {
            o.transform()->SetPose(at, engine::maths::FromEuler({0, yaw, 0}));
            scenes::BuildCar(o, carDesign, slot);
        });
        return car;
    }
    static VehicleController* Controller(SceneObject* car) { return car->GetComponent<VehicleController>(); }
    static PlayerDriver* Driver(SceneObject* car) { return car->GetComponent<PlayerDriver>(); }
    // The car's intent, its player driver stood down so that the test alone writes it.
    static DriveIntent& Intent(SceneObject* car) {
        Driver(car)->SetEnabled(false);
        return Controller(car)->intent;
    }

    // A "Track_Path" round a rectangle of 100 × 60 units on the ground (lap 320), starting at
    // the origin heading +z, turning right; points every 2 units, half width 6.
    TrackCircuit* Rectangle() {
        std::vector<vec3> pts;
        const vec3 corners[4] = {{0, 0, 0}, {0, 0, 100}, {60, 0, 100}, {60, 0, 0}};
        for (int c = 0; c < 4; ++c) {
            const vec3 a = corners[c], b = corners[(c + 1) % 4];
            const int n = static_cast<int>(glm::length(b - a) / 2.0f);
            for (int i = 0; i < n; ++i) pts.push_back(a + (b - a) * (static_cast<float>(i) / static_cast<float>(n)));
        }
        TrackCircuit* circuit = nullptr;
        rt.Build("Track_Path", [&](SceneObject& o) { circuit = o.AddComponent<TrackCircuit>(); });
        circuit->SetPath(pts, std::vector<float>(pts.size(), 6.0f));
        return circuit;
    }

    // Loads a track scene of the game (free driving: one car on Start_Position_01).
    void LoadTrack(const std::string& scene) {
        scenes::RegisterTracks(rt.runtime(), scenes::TrackSceneOptions{});
        ASSERT_TRUE(rt->scenes().LoadNow(scene));
    }

    engine::testing::TestRuntime rt;
};

}  // namespace racingkit_test
