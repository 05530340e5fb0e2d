// Sound sources, the mixer's master volume and the synthesised clips, on the silent output.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/AudioService.h"
#include "engine/audio/AudioSource.h"
#include "engine/testing/TestRuntime.h"

using namespace engine;
using engine::testing::TestRuntime;

namespace {

// A clip of `seconds` at a steady level, so durations and peaks are easy to check.
AudioClipPtr Flat(float seconds, float level = 0.5f) {
    // The clip is shared by pointer, so one Flat clip can back several voices at once, as the blip
    // in the overlap test does.
    auto c = std::make_shared<AudioClip>();
    c->name = "flat";
    // The sample count is cut down to a whole number. Samples holds 16-bit levels, so 0.2 reads
    // back slightly off; tests that need such a level exactly compare with level(0) of the clip
    // instead of the literal.
    c->samples = AudioClip::Samples(std::vector<float>(static_cast<std::size_t>(seconds * kAudioSampleRate), level));
    return c;
}

// Mixing is not a passive look: it moves the playing voices on by `frames`, about 0.01 s at the
// default 480. Tests that check the playback time after calling this have to allow for it.
float Peak(AudioService& audio, int frames = 480) {
    // The mix is interleaved stereo, so 480 frames need 960 floats. The peak is taken over both
    // channels.
    std::vector<float> out(static_cast<std::size_t>(frames) * 2);
    audio.Mix(out.data(), frames, 2);
    float p = 0;
    for (float s : out) p = std::max(p, std::fabs(s));
    return p;
}

// One source with a half-second clip at level 0.5, built afresh for each test. The scene object
// inside `rt` owns the component, so `source` is valid only while that object lives.
struct SourceFixture : ::testing::Test {
    TestRuntime rt;  // 60 frames a second
    AudioSource* source = nullptr;
    void SetUp() override {
        rt.Build("Speaker", [&](SceneObject& o) {
            source = o.AddComponent<AudioSource>();
            source->clip = Flat(0.5f);
        });
        // Runs a frame before the test body, so every test starts from an object that has already
        // been through one.
        rt.Step();
    }
    // Gives the service of this fixture's own runtime, so the voice counts below cover the voices
    // of `source` and nothing from other tests.
    AudioService& audio() { return AudioService::Of(rt.runtime()); }
};

TEST_F(SourceFixture, PlaybackAdvancesWithTheFramesAndStopsAtTheClipsEnd) {
    EXPECT_FALSE(audio().deviceOpen()) << "tests never open a sound device";
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    // With no device open, the frames drive the sound: 0.25 s is 15 frames.
    rt.StepSeconds(0.25);
    EXPECT_NEAR(source->playbackTime(), 0.25f, 0.002f);
    // Now at 0.45 s of the 0.5 s clip, so it must still play; the 0.06 s after this takes it to
    // the end.
    rt.StepSeconds(0.2);
    EXPECT_TRUE(source->isPlaying());
    rt.StepSeconds(0.06);
    EXPECT_FALSE(source->isPlaying()) << "a non-looping clip stops at its end";
    // A finished clip reads 0 rather than its length, and its voice no longer counts as playing.
    EXPECT_EQ(source->playbackTime(), 0.0f);
    EXPECT_EQ(audio().playingVoiceCount(), 0);
}

TEST_F(SourceFixture, APausedSourceHoldsItsPlaceUntilResumed) {
    source->Play();
    rt.StepSeconds(0.25);
    source->Pause();
    // Longer than the whole clip, so a source that kept running while paused would have ended by
    // now.
    rt.StepSeconds(1.0);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(source->isPaused()) << "a paused source stays paused";
    EXPECT_NEAR(source->playbackTime(), 0.25f, 0.002f);
    // This also mixes about 0.01 s, more than the 0.002 tolerance below, so the 0.35 expected
    // after Resume shows that mixing does not advance a paused voice either.
    EXPECT_EQ(Peak(audio()), 0.0f) << "and is not heard";
    source->Resume();
    EXPECT_TRUE(source->isPlaying());
    rt.StepSeconds(0.1);
    EXPECT_NEAR(source->playbackTime(), 0.35f, 0.002f) << "it goes on from where it was held";
}

TEST_F(SourceFixture, StopRewindsAndTheNextPlayStartsFromTheBeginning) {
    source->Play();
    rt.StepSeconds(0.1);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->playbackTime(), 0.0f);
    // Checked before any frame runs, so the 0 is the starting position itself and not a small
    // advance from it.
    source->Play();
    EXPECT_EQ(source->playbackTime(), 0.0f) << "Stop rewinds";
    source->Resume();  // nothing paused: no change
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(SourceFixture, ALoopKeepsPlayingAndWrapsToItsStart) {
    source->loop = true;
    source->Play();
    // Four full passes of the 0.5 s clip take 2.0 s, which leaves 0.1 s into the fifth.
    rt.StepSeconds(2.1);
    EXPECT_TRUE(source->isPlaying()) << "a loop keeps playing";
    EXPECT_NEAR(source->playbackTime(), 0.1f, 0.002f);
}

TEST_F(SourceFixture, PitchSetWhilePlayingChangesTheRate) {
    // The engine hum follows the car's speed this way.
    source->Play();
    // Set after Play, so it has to reach the voice that is already running. At 0.2 s the clip
    // stands at 0.4 of its 0.5 s; at 0.27 s it would be at 0.54, past its end.
    source->pitch = 2.0f;
    rt.StepSeconds(0.2);
    EXPECT_TRUE(source->isPlaying());
    rt.StepSeconds(0.07);
    EXPECT_FALSE(source->isPlaying()) << "twice the rate ends in half the time";
}

TEST_F(SourceFixture, AMutedSourceIsSilentAndStillAdvances) {
    source->mute = true;
    source->Play();
    // The mix advances the muted voice by about 0.01 s, which is why 0.26 and not 0.25 is expected
    // after the next 0.25 s.
    EXPECT_EQ(Peak(audio()), 0.0f);
    rt.StepSeconds(0.25);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->playbackTime(), 0.26f, 0.01f) << "muted playback still advances";
}

// Mute and volume changed on a sound that already plays reach its voice by the next frame.
TEST_F(SourceFixture, MuteAndVolumeChangedWhilePlayingReachThePlayingVoice) {
    // `before` runs ahead of Play and `during` on the playing sound. Both are plain function
    // pointers, so the lambdas in the table must not capture anything.
    struct Case {
        const char* what;
        void (*before)(AudioSource&);
        void (*during)(AudioSource&);
        float peakBefore, peakAfter;  // the clip's level is 0.5
    };
    // The expected peaks are the clip's 0.5 times the volume, or 0 when muted: "turned up" goes
    // from 0.5 × 0.2 = 0.1 to 0.5 × 1.0 = 0.5.
    const Case cases[] = {
        {"muted", [](AudioSource&) {}, [](AudioSource& s) { s.mute = true; }, 0.5f, 0.0f},
        {"unmuted", [](AudioSource& s) { s.mute = true; }, [](AudioSource& s) { s.mute = false; }, 0.0f, 0.5f},
        {"turned down", [](AudioSource&) {}, [](AudioSource& s) { s.volume = 0.5f; }, 0.5f, 0.25f},
        {"turned off", [](AudioSource&) {}, [](AudioSource& s) { s.volume = 0.0f; }, 0.5f, 0.0f},
        {"turned up", [](AudioSource& s) { s.volume = 0.2f; }, [](AudioSource& s) { s.volume = 1.0f; }, 0.1f, 0.5f},
    };
    for (const Case& c : cases) {
        // The cases share one source, so whatever the previous case changed is put back first.
        // Looping keeps the sound from running out during the measurements.
        source->mute = false;
        source->volume = 1.0f;
        source->loop = true;
        c.before(*source);
        source->Play();
        rt.Step();
        EXPECT_NEAR(Peak(audio()), c.peakBefore, 1e-5f) << c.what << ", before";
        c.during(*source);
        rt.Step();
        ASSERT_TRUE(source->isPlaying()) << c.what;
        EXPECT_NEAR(Peak(audio()), c.peakAfter, 1e-5f) << c.what << ", after one frame";
        // Ends this case's voice, so the next case measures its own sound alone.
        source->Stop();
    }
}

TEST_F(SourceFixture, MutingWhilePlayingSilencesTheOneShotsToo) {
    source->Play();
    // Lasts a full second, so it cannot end by itself before the voices are counted. With steady
    // levels, the peak of the mix is simply the sum of the two.
    const AudioClipPtr once = Flat(1.0f, 0.2f);
    source->PlayOnce(once);
    rt.Step();
    EXPECT_NEAR(Peak(audio()), 0.5f + once->level(0), 1e-5f) << "0.7, as the 16-bit level of 0.2 is";
    source->mute = true;
    rt.Step();
    EXPECT_EQ(audio().playingVoiceCount(), 2) << "both still play";
    EXPECT_EQ(Peak(audio()), 0.0f);
}

TEST_F(SourceFixture, DisablingDeactivatingAndDestroyingStop) {
    source->loop = true;
    source->Play();
    // Takes effect at once: no frame runs between this and the check.
    source->SetEnabled(false);
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    EXPECT_FALSE(source->isPlaying()) << "a disabled source does not play";
    EXPECT_TRUE(rt.log().Contains("cannot play while disabled"));

    // Enabling now starts the clip by itself, from its beginning, with no call to Play.
    source->playOnEnable = true;
    source->SetEnabled(true);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->playbackTime(), 0.0f);

    source->object()->SetLive(false);
    EXPECT_FALSE(source->isPlaying());
    // Going live again starts the clip through playOnEnable; with the one-shot below that makes
    // the two voices expected.
    source->object()->SetLive(true);
    source->PlayOnce(Flat(1.0f));
    EXPECT_EQ(audio().playingVoiceCount(), 2);
    // The voices are counted after a further frame. `source` must not be used from here on, since
    // its object is gone.
    rt->Destroy(source->object());
    rt.Step();
    EXPECT_EQ(audio().playingVoiceCount(), 0) << "destroying releases the voices";
}

TEST_F(SourceFixture, OneShotsOverlapAndFollowTheSource) {
    const AudioClipPtr blip = Flat(0.2f, 0.2f);
    source->Play();                   // 0.5
    source->PlayOnce(blip);        // + 0.2
    // The second argument scales this one-shot alone: 0.2 × 0.5 = 0.1.
    source->PlayOnce(blip, 0.5f);  // + 0.1
    EXPECT_EQ(audio().playingVoiceCount(), 3);
    EXPECT_NEAR(Peak(audio()), 0.5f + 1.5f * blip->level(0), 1e-5f) << "0.8, as the 16-bit level of 0.2 is";
    // Past the end of the 0.2 s blips but only about halfway through the 0.5 s clip.
    rt.StepSeconds(0.25);
    EXPECT_EQ(audio().playingVoiceCount(), 1) << "one-shots end on their own; the clip plays on";
    source->PlayOnce(blip);
    // Pausing holds the clip and the new one-shot together, and paused voices are not counted as
    // playing. Stop then drops them, so Resume finds nothing to go on with.
    source->Pause();
    EXPECT_EQ(audio().playingVoiceCount(), 0);
    source->Stop();
    source->Resume();
    EXPECT_FALSE(source->isPlaying()) << "Stop ends the one-shots too";
}

TEST(AudioMix, MasterVolumeScalesTheMix) {
    TestRuntime rt;
    AudioService& audio = AudioService::Of(rt.runtime());
    EXPECT_EQ(&audio, &AudioService::Of(rt.runtime())) << "one service per runtime";
    const AudioClipPtr clip = audio.Clip("countdown_go");
    // The synthesised clip's own peak is the yardstick, so the test does not depend on how loud
    // that clip was made.
    float clipPeak = 0;
    for (std::size_t i = 0; i < clip->samples.size(); ++i) clipPeak = std::max(clipPeak, std::fabs(clip->level(i)));

    for (float master : {1.0f, 0.5f, 0.0f}) {
        audio.SetMasterVolume(master);
        audio.Start(audio.NewOwner(), clip, {.volume = 0.8f}, false);
        // Mixes exactly as many frames as the clip has samples. The loudest sample is sure to be
        // included, and the voice is used up before the next master volume is tried, even at 0.
        const float peak = Peak(audio, static_cast<int>(clip->samples.size()));
        EXPECT_NEAR(peak, clipPeak * 0.8f * master, 1e-3f) << "master " << master;
    }
    EXPECT_EQ(audio.playingVoiceCount(), 0) << "mixing a whole clip plays it to its end";

    // The stored value and the applied gain differ: 3.0 reads back, yet the 0.5 clip comes out at
    // 0.5 and not 1.5.
    audio.SetMasterVolume(3.0f);
    EXPECT_EQ(audio.masterVolume(), 3.0f) << "kept as given";
    audio.Start(audio.NewOwner(), Flat(0.1f, 0.5f), {}, false);
    EXPECT_NEAR(Peak(audio), 0.5f, 1e-6f) << "applied at most at full volume";
    // Not a number is refused with a log line, and the earlier 3.0 stays.
    audio.SetMasterVolume(std::nanf(""));
    EXPECT_EQ(audio.masterVolume(), 3.0f);
    EXPECT_TRUE(rt.log().Contains("master volume is not a number"));
}

TEST(AudioClips, BuiltInClipsAreSaneAndLoopsAreSeamless) {
    TestRuntime rt;
    AudioClipLibrary& lib = AudioService::Of(rt.runtime()).clips();
    const char* names[] = {"tick", "hit", "win", "game_over", "reward", "unlock", "countdown_beep",
                           "countdown_go", "engine_hum", "skid", "impact", "click", "music"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        // Must hold before going on: an unknown name gives an empty clip, and the index of its
        // last sample, size() - 1, would wrap round.
        ASSERT_TRUE(lib.Has(name));
        const AudioClipPtr c = lib.Get(name);
        EXPECT_GT(c->length(), 0.02f);
        EXPECT_LT(c->length(), 10.0f);
        float peak = 0;
        for (std::size_t i = 0; i < c->samples.size(); ++i) peak = std::max(peak, std::fabs(c->level(i)));
        EXPECT_LE(peak, 1.0f);
        EXPECT_GT(peak, 0.1f);
        // Nothing clicks: every clip starts near silence; one-shots end there too.
        const float first = c->level(0), last = c->level(c->samples.size() - 1);
        EXPECT_LT(std::fabs(first), 0.05f);
        EXPECT_LT(std::fabs(last), 0.05f);
        // The flag has to match in both directions: set on these three and clear on the other
        // names.
        const bool loops = std::string_view(name) == "engine_hum" || std::string_view(name) == "skid" ||
                           std::string_view(name) == "music";
        EXPECT_EQ(c->seamlessLoop, loops);
        // A loop jumps from its last sample to its first, so a large step between them would be
        // heard as a click on every pass.
        if (loops) { EXPECT_LT(std::fabs(last - first), 0.05f) << "the seam"; }
    }
    EXPECT_LT(lib.Get("countdown_beep")->length(), lib.Get("countdown_go")->length());

    // An unknown name gives an empty clip and not a null pointer. The count covers every warning
    // in this log, so the built-in names above must not have caused one either.
    const AudioClipPtr none = lib.Get("kazoo");
    EXPECT_TRUE(none->empty());
    lib.Get("kazoo");
    EXPECT_EQ(rt.log().Count(LogLevel::Warning), 1u) << "an unknown name is reported once";
}

TEST(AudioClips, EmptyClipPlaysNothing) {
    TestRuntime rt;
    AudioSource* s = nullptr;
    rt.Build("Speaker", [&](SceneObject& o) { s = o.AddComponent<AudioSource>(); });
    s->SetClip("kazoo");
    // A loop has no end of its own, so an empty clip must be turned away at Play instead of
    // looping over nothing.
    s->loop = true;
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    rt.Step(3);
    EXPECT_FALSE(s->isPlaying());
}

}  // namespace

namespace {

// Every built-in clip the library gives, sample for sample.
std::vector<engine::AudioClipPtr> LibraryClips() {
    // A new library on every call, so clips that are equal by pointer between two calls must come
    // from storage outside the library.
    engine::AudioClipLibrary library;
    std::vector<engine::AudioClipPtr> out;
    for (std::string_view name : engine::BuiltInClipNames()) out.push_back(library.Get(name));
    return out;
}

}  // namespace

TEST(AudioClips, ClipsPreparedOnTheirOwnThreadAreTheSameSamples) {
    // Asked for at once after preparing starts: the library waits for the thread's clips.
    engine::PrepareBuiltInClips();
    engine::PrepareBuiltInClips();  // once a process
    const std::vector<engine::AudioClipPtr> prepared = LibraryClips();
    const std::vector<engine::AudioClipPtr> again = LibraryClips();
    const std::vector<std::string_view> names = engine::BuiltInClipNames();
    ASSERT_EQ(prepared.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(std::string(names[i]));
        // Synthesised here and now, without the library, as the reference for the prepared
        // samples.
        const std::optional<engine::AudioClip> fresh = engine::SynthesiseBuiltInClip(names[i]);
        ASSERT_TRUE(fresh);
        EXPECT_EQ(prepared[i]->name, fresh->name);
        EXPECT_EQ(prepared[i]->samples, fresh->samples);
        EXPECT_EQ(prepared[i]->seamlessLoop, fresh->seamlessLoop);
        // Compares the pointers, not the samples: both libraries must hand out the same object.
        EXPECT_EQ(prepared[i], again[i]) << "every library shares the prepared clip";
    }
}
