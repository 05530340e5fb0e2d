/*
 * Wraps a Runtime that tests advance by whole frames of a fixed length.
 */
#include "engine/testing/TestRuntime.h"

namespace engine::testing {

TestRuntime::TestRuntime(std::uint64_t seed, float frameTime, std::unique_ptr<SettingsStore> settings)
    : runtime_(std::make_unique<Runtime>(std::move(settings), seed)), frameTime_(frameTime) {
    runtime_->log().SetEcho(false);
    runtime_->input().AddSource(&script_);
}

// The runtime holds a plain pointer to script_, which is destroyed before runtime_, so it is
// withdrawn first.
TestRuntime::~TestRuntime() { runtime_->input().RemoveSource(&script_); }

SceneObject* TestRuntime::Build(const std::string& name, const std::function<void(SceneObject&)>& build) {
    // The scope must stay open while `build` sets fields.
    Runtime::BuildScope scope(*runtime_);
    SceneObject* o = runtime_->CreateObject(name);
    build(*o);
    return o;
}

void TestRuntime::Step(int frames) {
    for (int i = 0; i < frames; ++i) runtime_->Step(frameTime_);
}

void TestRuntime::StepSeconds(double seconds) {
    // The small slack keeps rounding from costing an extra frame.
    const double end = runtime_->time().time + seconds - 1e-9;
    while (runtime_->time().time < end) runtime_->Step(frameTime_);
}

// At least one frame runs before `done` is asked.
bool TestRuntime::StepUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        runtime_->Step(frameTime_);
        if (done()) return true;
    }
    return false;
}

}  // namespace engine::testing
