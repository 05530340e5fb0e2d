// Recording a run and playing it back, inside one process: the input a replay feeds, its frame
// times, the frame a background load becomes active on, a file read back while it is written,
// and the reader's refusals.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "engine/app/FrameLoop.h"
#include "engine/app/ReplaySession.h"
#include "engine/replay/ReplayFile.h"
#include "engine/replay/ReplayText.h"
#include "engine/testing/TempFolder.h"
#include "engine/testing/TestRuntime.h"

using namespace engine;

namespace {

// Frame seconds that differ from frame to frame, as a window's do.
class UnevenHost final : public FrameHost {
public:
    // The callback is optional and gets the frame number as the frame begins; tests use it to act
    // in the middle of a run.
    explicit UnevenHost(std::function<void(long long)> before = nullptr) : before_(std::move(before)) {}
    // Keeps the number that NextFrameSeconds works from, so it has to be called first. The host
    // never ends the loop itself; the frame limit or the session does.
    bool BeginFrame(long long frame) override {
        frame_ = frame;
        if (before_) before_(frame);
        return true;
    }
    FrameSeconds NextFrameSeconds() override {
        // Repeats every seven frames: frame 3 gives 0.013, frame 6 gives 0.016 and frame 7 is back
        // at 0.01.
        const float s = 0.01f + 0.001f * static_cast<float>(frame_ % 7);
        // The two values differ so that a swap of game and real seconds would show in the text
        // Seen writes.
        return {s, s * 1.5f};
    }

private:
    std::function<void(long long)> before_;
    long long frame_ = 0;
};

// What the game saw of its input and clocks at one frame.
std::string Seen(Runtime& rt) {
    // One string per frame lets a whole frame be compared at once. Floats pass through the
    // stream's default six significant digits, so equality holds to that precision.
    const Input& in = rt.input();
    std::ostringstream out;
    out << rt.time().frameSeconds << " " << rt.time().realFrameSeconds << " | " << in.KeyHeld(Key::Mouse0)
        << in.KeyHeld(Key::LeftArrow) << in.KeyHeld(Key::Return) << in.KeyHeld(JoystickButtonKey(1, 3)) << " | "
        << in.RawAxis("Joystick1Axis6") << " " << in.pointerPosition().x << "," << in.pointerPosition().y << " "
        << in.pointerPresent() << " | " << in.joystickNames().size();
    for (const Touch& t : in.touches())
        out << " t" << t.fingerId << ":" << t.position.x << "," << t.position.y << "/" << static_cast<int>(t.phase);
    return out.str();
}

// A component that notes what it sees every frame.
class Watcher final : public Component {
public:
    // Not owned. It must be set before the first frame, and the vector must outlive the runtime
    // that drives this component.
    std::vector<std::string>* seen = nullptr;
    void OnFrame() override { seen->push_back(Seen(runtime())); }
};

ScriptedInput EveryKindOfInput() {
    // The last entry is for frame 44, well inside the 60 frames recorded. The axis moves at 12,
    // before the pad connects at 14, and returns to zero at 44, after it is unplugged at 40.
    ScriptedInput s;
    s.Tap(2, Key::Return);
    s.Hold(4, Key::LeftArrow, 20);
    s.Drag(10, {100, 100}, {300, 200}, 15);
    s.Axis(12, 1, 6, 0.75f);
    s.Connect(14, "Pad One");
    s.Press(16, JoystickButtonKey(1, 3));
    s.Finger(30, 0, {50, 60}, true);
    s.Finger(33, 0, {55, 66}, true);
    s.Finger(36, 0, {55, 66}, false);
    s.Unplug(40, 1);
    s.Axis(44, 1, 6, 0.0f);
    return s;
}

std::string ReadAll(const std::filesystem::path& path) {
    // Binary mode keeps line ends as they are on disk, so the reader gets the same bytes. A file
    // that cannot be opened reads as empty text.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

ReplayHeader Header() {
    ReplayHeader h;
    h.version = "test";
    h.dataDigest = "digest";
    h.seed = 4;
    h.args = {"--scene", "Two words"};
    // One value each of a whole number, a float and a string. The string holds a space, a
    // backslash and a newline, which would break a line of the file unless escaped.
    h.settings = {{"Coins", 30}, {"Volume", 0.3f}, {"Name", std::string("a b\\c\n")}};
    return h;
}

TEST(Replay, PlayingBackFeedsTheGameTheRecordedInputAndFrameTimes) {
    const engine::testing::TempFolder folder("holeshot-replay");
    const auto file = folder / "run.replay";
    // Declared outside both runtimes, because their watchers write here through pointers.
    std::vector<std::string> recorded, played;
    {
        engine::testing::TestRuntime rt;
        ScriptedInput script = EveryKindOfInput();
        rt.input().AddSource(&script);
        rt.Build("watch", [&](SceneObject& o) { o.AddComponent<Watcher>()->seen = &recorded; });
        std::string error;
        ReplaySession* session = ReplaySession::Record(rt.runtime(), file.string(), Header(), error);
        ASSERT_NE(session, nullptr) << error;
        UnevenHost host;
        EXPECT_EQ(RunFrameLoop(rt.runtime(), host, 60, session), 60);
        // Ends the recording. Until then the file has no end line and would load as incomplete.
        session->Finish();
        // The script was handed over by address and, being declared later, is destroyed before the
        // runtime, so it has to be taken out first.
        rt.input().RemoveSource(&script);
    }
    std::string error;
    auto run = LoadReplay(file.string(), error);
    ASSERT_TRUE(run) << error;
    EXPECT_TRUE(run->complete);
    EXPECT_EQ(run->frames, 60);
    EXPECT_EQ(run->header.args, Header().args);
    EXPECT_EQ(run->header.settings, Header().settings);

    engine::testing::TestRuntime rt(99, 0.5f);  // its own frame time and no script: the file decides
    rt.Build("watch", [&](SceneObject& o) { o.AddComponent<Watcher>()->seen = &played; });
    // The loaded run is moved into the session, so run must not be read after this.
    ReplaySession* session = ReplaySession::Play(rt.runtime(), std::move(*run));
    UnevenHost other;
    // The -1 sets no limit of its own, so the 60 shows that the session stopped the loop.
    EXPECT_EQ(RunFrameLoop(rt.runtime(), other, -1, session), 60) << "ends with the recorded frames";
    EXPECT_TRUE(session->playedAll());
    // The loop below indexes both lists by the length of one, so unequal lengths have to stop the
    // test here.
    ASSERT_EQ(played.size(), recorded.size());
    for (std::size_t i = 0; i < recorded.size(); ++i) EXPECT_EQ(played[i], recorded[i]) << "frame " << i;
}

TEST(Replay, ABackgroundLoadBecomesActiveOnTheRecordedFrameWhateverTheWorkerTakes) {
    const engine::testing::TempFolder folder("holeshot-replay");
    const auto file = folder / "load.replay";
    // Runs with a preparation taking `prepareMs`; the frame the loaded scene was built on.
    const auto run = [&](int prepareMs, bool record) {
        engine::testing::TestRuntime rt;
        rt->scenes().Register("First", [](Runtime&) {});
        // The third argument is the slow part, run on a worker; its sleep stands for loading of
        // any length.
        rt->scenes().Register("Second", [](Runtime&) {}, [prepareMs](PrepareProgress&) {
            std::this_thread::sleep_for(std::chrono::milliseconds(prepareMs));
            return PreparedData();
        });
        rt->scenes().LoadNow("First");
        // Stays -1 if the second scene is never built, which the check on the recorded frame would
        // catch.
        long long builtAt = -1;
        rt->scenes().sceneBuilt.Add(&builtAt, [&](const std::string& name) {
            if (name == "Second") builtAt = rt->time().frameCount;
        });
        rt->scenes().waitForPreparations = false;  // as in a window: the worker takes what it takes
        std::string error;
        ReplaySession* session = nullptr;
        if (record) {
            session = ReplaySession::Record(rt.runtime(), file.string(), Header(), error);
        } else {
            auto loaded = LoadReplay(file.string(), error);
            if (loaded) session = ReplaySession::Play(rt.runtime(), std::move(*loaded));
        }
        EXPECT_NE(session, nullptr) << error;
        UnevenHost host([&](long long frame) {
            if (frame == 3) rt->scenes().LoadInBackground("Second");
            std::this_thread::sleep_for(std::chrono::milliseconds(2));  // a window's frame takes time
        });
        RunFrameLoop(rt.runtime(), host, 80, session);
        // The check above does not stop the lambda, so a session that failed to open is still null
        // here.
        if (session) session->Finish();
        return builtAt;
    };
    // Requested on frame 3 and taking 40 ms against frames of at least 2 ms, the load spans
    // several frames. The 80 frames last 160 ms or more, which leaves it time to finish.
    const long long recorded = run(40, true);
    ASSERT_GT(recorded, 4) << "the worker took some frames";
    // The preparation is now ready almost at once, yet the scene must still wait for the frame in
    // the file.
    EXPECT_EQ(run(0, false), recorded);
}

TEST(Replay, EveryFrameWithChangesIsOnTheDiskBeforeTheNextFrameAndACopyIsComplete) {
    const engine::testing::TempFolder folder("holeshot-replay");
    engine::testing::TestRuntime rt;
    ScriptedInput script;
    // The pointer moves on each of the 40 frames, so each has a change to write.
    for (int f = 0; f < 40; ++f) script.Pointer(f, {f * 3.0f, 10});
    rt.input().AddSource(&script);
    std::string error;
    ReplaySession* session = ReplaySession::Record(rt.runtime(), (folder / "live.replay").string(), Header(), error);
    ASSERT_NE(session, nullptr) << error;
    UnevenHost host([&](long long frame) {
        // Looks at frames 10, 20 and 30. Frame 0 is passed over because no frame has been
        // completed yet.
        if (frame == 0 || frame % 10 != 0) return;
        // As a crash would leave it: no end line, every whole frame there.
        const auto now = ParseReplay(ReadAll(folder / "live.replay"), error);
        ASSERT_TRUE(now) << error;
        EXPECT_FALSE(now->complete);
        // The callback runs as a frame begins: at frame 10 the frames 0 to 9 are complete, which
        // makes ten.
        EXPECT_EQ(now->frames, frame);
        // The copy gets its end line in the middle of the run, while the recording itself stays
        // open and goes on.
        ASSERT_TRUE(session->SaveCopy((folder / "copy.replay").string(), error)) << error;
        const auto copy = ParseReplay(ReadAll(folder / "copy.replay"), error);
        ASSERT_TRUE(copy) << error;
        EXPECT_TRUE(copy->complete);
        EXPECT_EQ(copy->frames, frame);
    });
    RunFrameLoop(rt.runtime(), host, 40, session);
    rt.input().RemoveSource(&script);
}

TEST(ReplayFile, TokensAndNumbersReadBackExactly) {
    std::string every;
    // Counts in an int, as a char could not reach 256 to end the loop. The text holds all byte
    // values, zero included.
    for (int c = 0; c < 256; ++c) every += static_cast<char>(c);
    // The third text has backslashes that could be taken for escapes, one of them at the very end.
    for (const std::string& text : {std::string(), std::string("plain"), std::string(" \\s\\"), every}) {
        const std::string token = EscapeToken(text);
        // Lines are split at spaces and line ends, so a token must contain neither.
        EXPECT_EQ(token.find_first_of(" \n\r\t"), std::string::npos);
        EXPECT_EQ(UnescapeToken(token), text);
    }
    // Compared exactly: the text needs enough digits to give back the same float, even for 1/60,
    // which has no finite decimal form.
    for (const float f : {0.0f, 1.0f / 60.0f, -3.25e-7f, 12345.678f, 0.1f})
        EXPECT_EQ(ParseFloat(FloatText(f)), f) << FloatText(f);
}

TEST(ReplayFile, DamagedFilesAreRefusedWithTheirLineAndByte) {
    const std::string head = "holeshot-replay 1\nversion v\ndata d\nseed 1\nbegin\n";
    const struct {
        std::string text, says;
    } cases[] = {
        {"something else\n", "line 1, byte 1: not a replay file"},
        {"holeshot-replay 2\nbegin\n", "line 1, byte 17: replay format 2"},
        {"holeshot-replay 1\nversion v\nbegin\n", "line 3, byte 29: the header lacks"},
        {"holeshot-replay 1\nvolume 3\n", "line 2, byte 19: unknown header line \"volume\""},
        {"holeshot-replay 1\nseed -4\n", "line 2, byte 24: expects a whole number"},
        {"holeshot-replay 1\nsetting x K 1\n", "line 2, byte 27: a setting's type is i, f or s"},
        {"holeshot-replay 1\narg a\\q\n", "line 2, byte 23: bad escape"},
        {"holeshot-replay 1\nversion v\n", "line 3, byte 29: the file ends before its first frame"},
        {head + "a 1 6 1.5\n", "line 6, byte 55: an axis reads from -1 to 1"},
        {head + "a 9 6 0\n", "line 6, byte 51: expects a whole number from 1 to 8"},
        {head + "k Mouse0 2\n", "line 6, byte 58: expects a whole number from 0 to 1"},
        {head + "p nan 3\n", "line 6, byte 51: expects a finite number"},
        {head + "f 65\n", "line 6, byte 51: expects a whole number from 0 to 64"},
        {head + "f 1 0 1 2\n", "line 6, byte 49: \"f\" expects 5 values, not 4"},
        {head + "n 0\n", "line 6, byte 51: expects a whole number from 1"},
        {head + "n 3\nend 4\n", "line 7, byte 57: the end line counts 4 frames, the file holds 3"},
        {head + "k Mouse0 1\nend 0\n", "line 7, byte 60: changes of a frame that never ended"},
        {head + "n\nend 1\nn\n", "line 8, byte 57: text after the end line"},
        {head + "\n", "line 6, byte 49: empty line"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseReplay(c.text, error)) << c.says;
        // Compares just the opening of the message, so its wording may go on after the part
        // listed.
        EXPECT_EQ(error.substr(0, c.says.size()), c.says) << error;
    }
    std::string error;
    // The count in "n 2" closes two frames and the later "n" a third. The last line has no line
    // end, so it is dropped as cut off instead of being refused as damage.
    const auto cut = ParseReplay(head + "t 0.5\nn 2\nk Mouse0 1\nn\nk Mou", error);
    ASSERT_TRUE(cut) << error;
    EXPECT_FALSE(cut->complete);
    EXPECT_EQ(cut->frames, 3) << "the whole frames; the cut line is not read";
}

}  // namespace
