#pragma once
// A headless runtime for tests: in-memory stored settings, a seeded random source, scripted
// input and a fixed frame time. A test builds the smallest scene that shows a behaviour, steps
// it and checks the outcome.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/input/ScriptedInput.h"

namespace engine::testing {

class TestRuntime {
public:
    explicit TestRuntime(std::uint64_t seed = 1, float frameTime = 1.0f / 60.0f,
                         std::unique_ptr<SettingsStore> settings = nullptr);
    ~TestRuntime();

    Runtime& runtime() { return *runtime_; }
    Runtime* operator->() { return runtime_.get(); }
    Log& log() { return runtime_->log(); }
    SettingsStore& settings() { return runtime_->settings(); }
    Input& input() { return runtime_->input(); }
    ScriptedInput& script() { return script_; }
    float frameTime() const { return frameTime_; }
    // The frame the next Step runs.
    std::int64_t frame() const { return runtime_->time().frameCount; }

    // Creates an object in a build scope: `build` sets the components' fields before their
    // OnCreate runs, as a scene builder would.
    SceneObject* Build(const std::string& name, const std::function<void(SceneObject&)>& build);
    SceneObject* Create(const std::string& name, Transform* parent = nullptr) {
        return runtime_->CreateObject(name, parent);
    }

    void Step(int frames = 1);
    void StepSeconds(double seconds);
    // Steps until `done` is true (checked after each frame); false if `maxFrames` ran out.
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 100000);

    // Scripted input at the frame about to run.
    void Press(Key key) { script_.Press(frame(), key); }
    void Release(Key key) { script_.Release(frame(), key); }
    void Tap(Key key) { script_.Tap(frame(), key); }
    void Pointer(glm::vec2 p) { script_.Pointer(frame(), p); }
    void Axis(int joystick, int axis, float value) { script_.Axis(frame(), joystick, axis, value); }

private:
    std::unique_ptr<Runtime> runtime_;
    ScriptedInput script_;
    float frameTime_;
};

}  // namespace engine::testing
