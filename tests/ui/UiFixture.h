#pragma once
// A headless runtime with one 1280×720 canvas, and short ways to drive the pointer, touches
// and keys frame by frame.
#include <gtest/gtest.h>

#include <string>

#include "engine/testing/TestRuntime.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiBuild.h"

namespace ui_test {

using namespace engine;
using engine::testing::TestRuntime;

class UiScene : public ::testing::Test {
protected:
    void SetUp() override {
        rt.runtime().display() = Display{1280, 720};
        canvas = ui::CreateCanvas(rt.runtime(), "Canvas");
        root = canvas->object();
    }
    // Lets the event system run its first frame.
    void Start() { rt.Step(); }
    EventSystem& events() { return EventSystem::Of(rt.runtime()); }

    void PointerAt(vec2 p) { rt.Pointer(p); }
    void MouseDown(vec2 p) { rt.Pointer(p); rt.Press(Key::Mouse0); rt.Step(); }
    void MouseMove(vec2 p) { rt.Pointer(p); rt.Step(); }
    void MouseUp(vec2 p) { rt.Pointer(p); rt.Release(Key::Mouse0); rt.Step(); }
    void Click(vec2 p) { MouseDown(p); MouseUp(p); }
    void Finger(int id, vec2 p, bool down) { rt.script().Finger(rt.frame(), id, p, down); rt.Step(); }
    void Tap(Key k) { rt.Tap(k); rt.Step(2); }

    TestRuntime rt;
    Canvas* canvas = nullptr;
    SceneObject* root = nullptr;
};

// Button centred at a canvas point; at 1280×720 canvas units are pixels.
inline Button* MakeButton(SceneObject& parent, const std::string& name, vec2 centre, vec2 size = {200, 60}) {
    return ui::CreateButton(parent, name, ui::Placement::At({0, 0}, centre, size), name);
}

}  // namespace ui_test
