// The sound manager: one instance across loads, the stored switches, music that waits for its
// switch, special sounds and the automatic volume scale.
#include <gtest/gtest.h>

#include "engine/audio/AudioService.h"
#include "engine/testing/TestRuntime.h"
#include "platform/SoundManager.h"

namespace shot_test {
namespace {

using platform::SoundManager;

// Each test gets its own runtime, and so its own settings and its own single manager. The scene
// object owns `sound`, and one frame has run before the test body starts.
struct Sounds {
    engine::testing::TestRuntime rt;
    SoundManager* sound;
    Sounds() {
        rt.log().SetEcho(false);
        sound = rt.Create("SoundManager")->AddComponent<SoundManager>();
        rt.Step();
    }
};

TEST(SoundManager, OneInstanceSurvivesSceneLoads) {
    Sounds s;
    EXPECT_EQ(SoundManager::Instance(s.rt.runtime()), s.sound);
    EXPECT_TRUE(s.sound->HasBackgroundMusic()) << "the library's music by default";
    // No frame is stepped before the checks, so the duplicate has to remove itself while it is
    // being added. `second` must not be used afterwards.
    auto* second = s.rt.Create("Another")->AddComponent<SoundManager>();
    (void)second;
    EXPECT_EQ(SoundManager::Instance(s.rt.runtime()), s.sound);
    EXPECT_EQ(s.rt->Find("Another"), nullptr) << "the duplicate's object is gone";
    s.rt->scenes().Register("Empty", [](engine::Runtime&) {});
    // The empty scene creates no manager, so finding the same pointer after the load means the
    // first one was carried over.
    s.rt->scenes().LoadNow("Empty");
    EXPECT_EQ(SoundManager::Instance(s.rt.runtime()), s.sound);
}

TEST(SoundManager, MusicLoopsAndFollowsItsStoredSwitch) {
    Sounds s;
    s.sound->PlayMusic();
    s.rt.Step();
    EXPECT_TRUE(s.sound->IsMusicPlaying());
    s.sound->ToggleMusic();
    EXPECT_TRUE(s.sound->IsMusicOff());
    EXPECT_EQ(s.rt.settings().GetInt(SoundManager::MUSIC_OFF_KEY), 1) << "stored at once";
    s.rt.Step();
    EXPECT_FALSE(s.sound->IsMusicPlaying());
    // A request made while music is off is remembered, which is why the next toggle starts the
    // music without another call to PlayMusic.
    s.sound->PlayMusic();  // wanted, but switched off
    s.rt.Step();
    EXPECT_FALSE(s.sound->IsMusicPlaying());
    s.sound->ToggleMusic();
    s.rt.Step();
    EXPECT_TRUE(s.sound->IsMusicPlaying()) << "switched on, the wanted music starts";
    s.rt.StepSeconds(30.0);
    EXPECT_TRUE(s.sound->IsMusicPlaying()) << "it loops";
    s.sound->StopMusic();
    // Setting the switch to on would start any music still wanted, so the silence that follows
    // shows that StopMusic dropped the request.
    s.sound->SetMusicOff(false);
    s.rt.Step();
    EXPECT_FALSE(s.sound->IsMusicPlaying()) << "stopped music is no longer wanted";
}

TEST(SoundManager, SoundsScaleDownInBursts) {
    Sounds s;
    EXPECT_FLOAT_EQ(s.sound->AutoScale(1.0f), 1.0f);
    s.sound->PlaySound(s.sound->tickSound);
    const float second = s.sound->AutoScale(1.0f);
    EXPECT_LT(second, 1.0f) << "a sound just started lowers the next";
    // The argument is a ceiling and not a factor: if the burst allows 0.8 the result is 0.5, and
    // if it allows 0.3 the result is 0.3. Asking for the scale does not itself count as a sound.
    EXPECT_FLOAT_EQ(s.sound->AutoScale(0.5f), std::min(0.5f, second)) << "never above the maximum";
    s.rt.StepSeconds(0.5);
    EXPECT_FLOAT_EQ(s.sound->AutoScale(1.0f), 1.0f) << "the burst is over";
}

TEST(SoundManager, TheSoundSwitchSilencesPlayingAndNewSounds) {
    Sounds s;
    auto& audio = engine::AudioService::Of(s.rt.runtime());
    s.sound->PlaySound(s.sound->gameOverSound, /*special=*/true);
    s.sound->PlaySound(s.sound->hitSound);
    EXPECT_EQ(audio.playingVoiceCount(), 2) << "a special sound plays beside the ordinary ones";
    s.sound->ToggleSound();
    EXPECT_EQ(s.rt.settings().GetInt(SoundManager::SOUND_OFF_KEY), 1);
    // Checked without stepping a frame, so the toggle itself has to stop the voices, the special
    // one included.
    EXPECT_EQ(audio.playingVoiceCount(), 0) << "what was playing stops at once";

    // Requests made while sound is off must leave the counter alone as well as start no voice.
    const int played = s.sound->soundsPlayed();
    s.sound->PlaySound(s.sound->hitSound);
    s.sound->PlaySound(s.sound->gameOverSound, true);
    EXPECT_EQ(s.sound->soundsPlayed(), played);
    EXPECT_EQ(audio.playingVoiceCount(), 0);
    s.sound->ToggleSound();
    s.sound->PlaySound(s.sound->hitSound);
    // Exactly one voice: the sounds that were cut off do not resume, and those refused while off
    // were not queued.
    EXPECT_EQ(audio.playingVoiceCount(), 1) << "switched on again";
}

TEST(SoundManager, ThePlayRoutineEndsWithItsSound) {
    Sounds s;
    bool done = false;
    // Awaits the manager's routine from another component, so the flag is set only once that
    // routine has finished. Both pointers must stay valid until then.
    struct Waiter : engine::Component {
        engine::Routine Run(SoundManager* sm, bool* flag) {
            co_await sm->CRPlaySound(sm->winSound, false, true, 1.0f);
            *flag = true;
        }
    };
    auto* w = s.rt.Create("Waiter")->AddComponent<Waiter>();
    w->StartRoutine(w->Run(s.sound, &done));
    const float length = s.sound->winSound->length();
    // Checking at half the length catches a routine that returns as soon as the sound starts; the
    // extra 0.05 s below allows for the end falling between frames.
    s.rt.StepSeconds(length * 0.5);
    EXPECT_FALSE(done);
    s.rt.StepSeconds(length * 0.5 + 0.05);
    EXPECT_TRUE(done);
}

}  // namespace
}  // namespace shot_test
