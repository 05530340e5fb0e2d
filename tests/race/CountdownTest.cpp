/*
 * Runs the race countdown in a small simulated scene and checks what it shows, when the race clock
 * starts and what a pause holds back. The scene puts the countdown, its sound source, its text and
 * the race manager on one object, with the lap counter on another. Tests adjust colours, lamps or
 * clips on the finished scene and then call Run, which steps frame by frame and notes the text
 * changes. Such adjustments belong before the first Run, because the first frame already starts
 * the count. Four entries of one second put the last text at 3 s and the end at 4 s.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/testing/TestRuntime.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "race/Countdown.h"
#include "race/Game_Manager.h"
#include "race/LapCounter.h"

namespace {

// "Game_Manager" with a countdown of four entries and a lap counter whose clock RaceStart starts.
struct CountdownScene {
    engine::testing::TestRuntime tr;
    race::Countdown* cd = nullptr;
    race::LapCounter* lap = nullptr;
    engine::AudioSource* audio = nullptr;
    std::vector<std::pair<double, std::string>> shown;  // (time, text) at each change

    explicit CountdownScene(float frameTime = 1.0f / 60.0f, bool display = true) : tr(1, frameTime) {
        tr.log().SetEcho(false);
        // Lies above 1.2 s, the longest frame used in these tests, so that such a frame counts
        // with its full length.
        tr->time().longestCatchUp = 2.0f;
        tr.Build("StartLine_lapCounter", [&](engine::SceneObject& o) { lap = o.AddComponent<race::LapCounter>(); });
        tr.Build("Game_Manager", [&](engine::SceneObject& o) {
            audio = o.AddComponent<engine::AudioSource>();
            cd = o.AddComponent<race::Countdown>();
            cd->list_Txt = {"3", "2", "1", "GO!"};
            // One empty clip per text keeps the two lists the same length; a test can put a real
            // clip into a slot.
            cd->list_Audio = {engine::AudioClipPtr{}, engine::AudioClipPtr{}, engine::AudioClipPtr{}, engine::AudioClipPtr{}};
            // Without a display the countdown's text pointer stays null, which is why Run checks
            // it before reading.
            if (display) cd->txt_Countdown = o.AddComponent<engine::Text>();
            o.AddComponent<race::Game_Manager>();
        });
        // The race manager arms the countdown on its first frame (no race mode is stored, so
        // it creates no car).
    }
    // Steps whole frames until the given time has passed, so the last frame may overshoot: 6 s in
    // frames of 1.2 s takes five. Comparison starts from the text already shown, so an entry that
    // carries over from an earlier Run is not recorded twice.
    void Run(double seconds) {
        const double end = tr->time().time + seconds;
        std::string last = cd->txt_Countdown ? cd->txt_Countdown->text : "";
        // The small margin keeps rounding in the summed frame times from adding one more frame at
        // the end.
        while (tr->time().time + 1e-9 < end) {
            tr.Step();
            const std::string now = cd->txt_Countdown ? cd->txt_Countdown->text : "";
            if (now != last) shown.emplace_back(tr->time().time - start, now);
            last = now;
        }
    }
    double start = 0.0;
};

TEST(Countdown, OneEntryASecondRaceStartOnTheLastAndClearedASecondLater) {
    CountdownScene s;
    // The checks lie on either side of 3 s, at 2.9 and 3.1, where the last entry appears. The
    // further 1.5 s lead past 4 s, where the text is cleared; that empty text is the fifth change.
    s.Run(2.9);
    EXPECT_FALSE(s.lap->startTimer);
    s.Run(0.2);
    EXPECT_TRUE(s.lap->startTimer);
    s.Run(1.5);
    ASSERT_EQ(s.shown.size(), 5u);
    const char* texts[] = {"3", "2", "1", "GO!", ""};
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(s.shown[static_cast<std::size_t>(k)].second, texts[k]);
        // The tolerance of 0.02 s is a little more than one frame of 1/60 s, so a change may come
        // one frame off but not two.
        EXPECT_NEAR(s.shown[static_cast<std::size_t>(k)].first, k + 1.0 / 60.0, 0.02) << k;  // first frame at 1/60 s
    }
    EXPECT_LE(s.cd->Timer, 0.0f);
}

TEST(Countdown, EachEntryTakesItsColourAndMissingColoursKeepTheText) {
    CountdownScene s;
    const engine::Color go(0.0f, 1.0f, 0.0f, 1.0f);
    s.cd->list_Color = {engine::Color::White(), engine::Color::White(), engine::Color::White(), go};
    // Starts with a colour that is not in the list, so white at 0.5 s can only have come from the
    // first entry.
    s.cd->txt_Countdown->color = engine::Color::Black();
    s.Run(0.5);
    EXPECT_EQ(s.cd->txt_Countdown->text, "3");
    EXPECT_EQ(s.cd->txt_Countdown->color, engine::Color::White());
    s.Run(3.0);
    EXPECT_EQ(s.cd->txt_Countdown->text, "GO!");
    EXPECT_EQ(s.cd->txt_Countdown->color, go);
}

TEST(Countdown, StartLightsLightOneMoreEachEntryTurnGreenOnGoAndThenHide) {
    CountdownScene s;
    std::vector<engine::UiImage*> lamps;
    engine::SceneObject* frame = s.tr.Build("Lights", [&](engine::SceneObject& o) {
        // The lamps are children of the frame object, so hiding the frame takes them off the
        // screen together.
        for (int i = 0; i < 3; ++i) lamps.push_back(s.tr.Create("Lamp", o.transform())->AddComponent<engine::UiImage>());
    });
    s.cd->lightsFrame = frame;
    for (auto* lamp : lamps) s.cd->lights.emplace_back(lamp);
    const engine::Color off = s.cd->lightOff, on = s.cd->lightOn, go = s.cd->lightGo;
    // The times count from the start of the scene and lie in the middle of each entry, away from
    // the change itself. Three lamps go with the first three entries; the fourth lights no further
    // lamp but turns all three to the go colour.
    struct Step {
        double until;
        std::vector<engine::Color> lamps;
    } steps[] = {{0.5, {on, off, off}}, {1.5, {on, on, off}}, {2.5, {on, on, on}}, {3.5, {go, go, go}}};
    double at = 0.0;
    for (const Step& step : steps) {
        // Run takes a duration, so the time already passed is subtracted: 1.5 - 0.5 gives 1 s for
        // the second step.
        s.Run(step.until - at);
        at = step.until;
        EXPECT_TRUE(frame->live()) << "at " << at;
        for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(lamps[i]->color, step.lamps[i]) << "lamp " << i << " at " << at;
    }
    // Leads to 4.5 s, half a second after the count has ended.
    s.Run(1.0);
    EXPECT_FALSE(frame->live()) << "the lights go once the count is over";
}

// The text follows the time left. The first frame takes 4 s down to 2.8 s, which already belongs
// to the second entry. The start of the race must therefore depend on reaching the last entry, not
// on a frame landing exactly on it.
TEST(Countdown, LongFramesSkipEntriesButStillStartTheRace) {
    CountdownScene s(1.2f);
    s.Run(6.0);
    std::vector<std::string> texts;
    for (const auto& e : s.shown) texts.push_back(e.second);
    EXPECT_EQ(texts, (std::vector<std::string>{"2", "1", "GO!", ""}));  // 2.8, 1.6, 0.4, -0.8 s left: "3" is skipped
    EXPECT_TRUE(s.lap->startTimer);
}

// The text display is needed for more than showing: without it the count does not get to the race
// start, even after 5 s.
TEST(Countdown, WithoutADisplayTheRaceNeverStarts) {
    CountdownScene s(1.0f / 60.0f, false);
    s.Run(5.0);
    EXPECT_FALSE(s.lap->startTimer);
}

TEST(Countdown, PauseFreezesTheCountdownAndItsSound) {
    CountdownScene s;
    auto beep = std::make_shared<engine::AudioClip>();
    // The clip lasts longer than the 0.1 s before the pause, so it is still playing when Pause is
    // called.
    beep->samples = engine::AudioClip::Samples(std::vector<float>(engine::kAudioSampleRate, 0.1f));  // one second
    s.cd->list_Audio[0] = beep;
    s.Run(0.1);
    EXPECT_EQ(s.cd->txt_Countdown->text, "3");
    s.cd->Pause();
    EXPECT_TRUE(s.audio->isPaused());
    const float left = s.cd->Timer;
    // 3 s more would reach the race start if the count were still running, so an unchanged Timer
    // shows a real stop.
    s.Run(3.0);
    EXPECT_FLOAT_EQ(s.cd->Timer, left);
    EXPECT_FALSE(s.lap->startTimer);
    // The same call switches the pause off again. With 0.1 s counted before it, 3 s more make 3.1
    // s and pass the race start.
    s.cd->Pause();
    EXPECT_FALSE(s.audio->isPaused());
    s.Run(3.0);
    EXPECT_TRUE(s.lap->startTimer);
}

}  // namespace
