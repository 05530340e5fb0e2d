// The sound device going away and coming back, on SDL's dummy driver (which plays in real time
// without hardware): SDL's device events reach the audio service as the window's event pump
// hands them on.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine/audio/AudioService.h"
#include "engine/audio/AudioSource.h"
#include "engine/testing/TestRuntime.h"

namespace {

using engine::AudioService;
using engine::testing::TestRuntime;

// Builds an event as SDL would queue it. For a removal `which` is the id of an opened device; for
// an addition it is a device index, so the 0 passed below names the first device and not an open
// one.
SDL_Event DeviceEvent(Uint32 type, Uint32 which, bool capture = false) {
    SDL_Event e{};
    e.type = type;
    e.adevice.which = which;
    e.adevice.iscapture = capture ? 1 : 0;
    return e;
}

// A looping music source on a runtime whose device is not yet open. Tests open it themselves, so
// one of them can still switch to another driver first.
struct SoundDevice : ::testing::Test {
    TestRuntime rt;
    engine::AudioSource* music = nullptr;
    void SetUp() override {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        rt.log().SetEcho(false);
        rt.Build("Music", [&](engine::SceneObject& o) {
            music = o.AddComponent<engine::AudioSource>();
            music->SetClip("music");
            music->loop = true;
        });
        rt.Step();
    }
    AudioService& audio() { return AudioService::Of(rt.runtime()); }
    // The whole log as one text, to explain a failed check.
    std::string LogText() {
        std::string out;
        for (const auto& l : rt.log().Lines()) out += l.text + "\n";
        return out;
    }
    // Counts lines, not occurrences: a line holding the fragment twice adds one.
    int LinesWith(const std::string& fragment) {
        int n = 0;
        for (const auto& l : rt.log().Lines()) n += l.text.find(fragment) != std::string::npos;
        return n;
    }
    // Lets the device's callback pull sound for a while.
    void Listen(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
};

TEST_F(SoundDevice, ALostDeviceFallsSilentAndOneComingBackGoesOnWithTheMusicWhereItWas) {
    ASSERT_TRUE(audio().OpenDevice()) << LogText();
    EXPECT_EQ(audio().driver(), "dummy");
    const Uint32 id = audio().deviceId();
    music->Play();
    // The dummy driver pulls sound in real time on its own thread, so the test really has to wait.
    // Asking for 0.05 s of the 150 ms leaves room for a slow start.
    Listen(150);
    rt.Step();
    EXPECT_GT(music->playbackTime(), 0.05f) << "the device plays the music";

    // Events that are not about the open playback device change nothing.
    audio().HandleEvent(DeviceEvent(SDL_AUDIODEVICEREMOVED, id + 1));
    // The right id but a recording device, so the id alone must not decide.
    audio().HandleEvent(DeviceEvent(SDL_AUDIODEVICEREMOVED, id, /*capture=*/true));
    // A device is already open, so an added one must not replace it: the id stays the same.
    audio().HandleEvent(DeviceEvent(SDL_AUDIODEVICEADDED, 0));
    EXPECT_EQ(audio().deviceId(), id);

    audio().HandleEvent(DeviceEvent(SDL_AUDIODEVICEREMOVED, id));
    EXPECT_FALSE(audio().deviceOpen());
    EXPECT_TRUE(rt.log().Contains("the sound device went away")) << LogText();
    const float lost = music->playbackTime();
    // With the device gone the frames move the music again: 30 frames, 0.5 s.
    rt.StepSeconds(0.5);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_NEAR(music->playbackTime(), lost + 0.5f, 0.02f) << "silently, the music keeps its time";

    audio().HandleEvent(DeviceEvent(SDL_AUDIODEVICEADDED, 0));
    ASSERT_TRUE(audio().deviceOpen()) << "a device coming back is opened";
    // Read after the new device has opened, when its callback may already have pulled some sound,
    // hence a lower bound and not an exact time.
    const float back = music->playbackTime();
    EXPECT_GE(back, lost + 0.45f) << "the music goes on, not from its start";
    Listen(150);
    rt.Step();
    EXPECT_GT(music->playbackTime(), back + 0.05f) << "and is heard again";

    // Unlike a removal, this also ends the wish for a device, so the next added one is ignored.
    audio().CloseDevice();
    audio().HandleEvent(DeviceEvent(SDL_AUDIODEVICEADDED, 0));
    EXPECT_FALSE(audio().deviceOpen()) << "a device closed on purpose stays closed";
}

TEST_F(SoundDevice, WithoutASoundDriverTheGameSaysSoOnceAndGoesOnSilently) {
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    // SetUp opened nothing, so the driver name just set is the one tried. Two calls and an added
    // device must together leave a single line in the log.
    EXPECT_FALSE(audio().OpenDevice());
    EXPECT_FALSE(audio().OpenDevice());
    audio().HandleEvent(DeviceEvent(SDL_AUDIODEVICEADDED, 0));
    EXPECT_FALSE(audio().deviceOpen());
    EXPECT_EQ(LinesWith("sounds play silently"), 1) << "every try fails, one line says so: " << LogText();
    music->Play();
    // 15 frames with no device at all, the same silent path as after a loss.
    rt.StepSeconds(0.25);
    EXPECT_NEAR(music->playbackTime(), 0.25f, 0.02f) << "the silent output keeps the sounds in time";
}

}  // namespace
