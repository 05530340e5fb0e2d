// The windowed loop's desktop habits, run in this process on the offscreen video driver: the
// screensaver held off while a play screen is up and left to the desktop in menus, and a game
// that holds while unfocused standing still from an SDL focus event to the next.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <functional>
#include <map>

#include "SdlEvents.h"
#include "engine/app/Application.h"
#include "engine/app/PlayScreen.h"
#include "engine/testing/TestRuntime.h"

namespace {

using engine::Runtime;

void PushWindowEvent(Uint8 what) {
    SDL_Event e = sdltest::WindowEvent(what);
    SDL_PushEvent(&e);
}

// Runs a script of actions by frame number, and notes per frame the screensaver's state and
// the game time; lives across scene loads.
class Script : public engine::Component {
public:
    std::map<long long, std::function<void(Runtime&)>> at;
    std::map<long long, bool> screensaverAllowed;
    std::map<long long, double> gameTime;

protected:
    void OnFrame() override {
        const long long f = time().frameCount;
        screensaverAllowed[f] = SDL_IsScreenSaverEnabled() == SDL_TRUE;
        gameTime[f] = time().time;
        if (auto it = at.find(f); it != at.end()) it->second(runtime());
    }
};

TEST(PlayScreen, HoldsTheScreensaverOffInPlayAndStandsStillWhileUnfocused) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::testing::TestRuntime tr;
    tr.log().SetEcho(false);
    Runtime& rt = tr.runtime();
    rt.scenes().Register("Menu", [](Runtime& r) { r.CreateObject("Title"); });
    rt.scenes().Register("Play", [](Runtime& r) {
        r.CreateObject("Game")->AddComponent<engine::PlayScreen>()->holdWhileUnfocused = true;
    });
    rt.scenes().LoadNow("Menu");
    engine::SceneObject* probe = rt.CreateObject("Probe");
    probe->KeepAcrossLoads();
    auto* script = probe->AddComponent<Script>();
    script->at[3] = [](Runtime& r) { r.scenes().Load("Play"); };
    script->at[8] = [](Runtime&) { PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST); };
    script->at[14] = [](Runtime&) { PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED); };
    script->at[20] = [](Runtime& r) { r.scenes().Load("Menu"); };

    engine::AppOptions options;
    options.frames = 25;
    options.width = 160;
    options.height = 120;
    long long frames = 0;
    bool screenshot = false;
    if (!engine::RunWindowed(rt, options, frames, screenshot)) GTEST_SKIP() << "no OpenGL ES context here";
    ASSERT_EQ(frames, 25);

    EXPECT_TRUE(script->screensaverAllowed[2]) << "a menu leaves the screensaver to the desktop";
    EXPECT_FALSE(script->screensaverAllowed[6]) << "a play screen holds it off";
    EXPECT_TRUE(script->screensaverAllowed[23]) << "back in a menu it is allowed again";

    EXPECT_GT(script->gameTime[8], script->gameTime[6]) << "in focus the game goes on";
    EXPECT_EQ(script->gameTime[13], script->gameTime[10]) << "unfocused it stands still";
    EXPECT_GT(script->gameTime[18], script->gameTime[16]) << "and goes on once the focus is back";
}

}  // namespace
