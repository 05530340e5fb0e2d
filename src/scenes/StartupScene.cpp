// The start-up scene. Until the menus exist it is a small living scene that exercises the
// core: a spinning emblem, a routine that counts seconds into the report, and a delayed call.
#include <nlohmann/json.hpp>

#include "engine/core/Runtime.h"
#include "scenes/Scenes.h"

namespace scenes {

namespace {

class Spinner final : public engine::Component {
public:
    float degreesPerSecond = 90.0f;

protected:
    void OnFrame() override { transform()->Rotate({0, 0, degreesPerSecond * time().deltaTime}); }
};

class SecondsCounter final : public engine::Component {
protected:
    void OnCreate() override {
        DefineMethod("Greet", [this] { log().Info("Holeshot is running."); });
    }
    void OnFirstFrame() override {
        CallLater("Greet", 0.5f);
        StartRoutine(Count());
    }

private:
    engine::Routine Count() {
        for (;;) {
            co_await engine::Seconds(1.0);
            ++seconds_;
            runtime().report()["startup"]["seconds"] = seconds_;
        }
    }
    int seconds_ = 0;
};

}  // namespace

void RegisterStartup(engine::Runtime& runtime) {
    runtime.scenes().Register("Startup", [](engine::Runtime& rt) {
        auto* emblem = rt.CreateObject("Emblem");
        emblem->AddComponent<Spinner>();
        rt.CreateObject("Clock")->AddComponent<SecondsCounter>();
    });
}

}  // namespace scenes
