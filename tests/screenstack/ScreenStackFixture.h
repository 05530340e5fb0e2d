#pragma once
// A headless runtime with a 1280×720 canvas, a wall clock the test moves by hand, and a main
// camera of world width 16 (orthographic size 4.5 at 16:9) for the screens' world objects.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/testing/TestRuntime.h"
#include "engine/ui/UiBuild.h"
#include "framework/UIScreen.h"
#include "framework/UIScreenController.h"
#include "platform/Tween.h"
#include "platform/ViewQueries.h"

namespace screenstack_test {

using namespace engine;
using engine::testing::TestRuntime;

class Clocked : public ::testing::Test {
protected:
    void SetUp() override {
        rt.log().SetEcho(false);
        rt.runtime().display() = Display{1280, 720};
        platform::Tween::SetClock(rt.runtime(), [this] { return nowMs; });
        auto& view = platform::ViewQueries::Of(rt.runtime());
        view.mainCameraHalfHeight = [] { return std::optional<float>(4.5f); };
        view.mainCameraAspect = [] { return 16.0f / 9.0f; };
    }
    // Moves the wall clock on by `ms`, then runs one frame.
    void Advance(double ms) {
        nowMs += ms;
        rt.Step();
    }

    TestRuntime rt;
    double nowMs = 1000.0;
};

}  // namespace screenstack_test
