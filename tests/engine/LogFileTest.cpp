// The log on disk: every line with its level, the previous run kept beside it, a cap that a
// chatty run cannot pass, and the in-memory lines untouched by any of it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/base/Log.h"
#include "engine/base/LogFile.h"
#include "engine/testing/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using engine::testing::ReadText;

// Writes through a real log file in a temporary folder and compares the text on disk with the
// lines held in memory. The fixture gives a test its own path, and its Open turns the engine's
// error text into a test failure. File and log live in an inner block, so the file is closed
// before it is read as a finished run. The forwarding test at the end needs no disk: it joins two
// in-memory logs and follows lines from one to the other.
class LogToFile : public ::testing::Test {
protected:
    std::unique_ptr<engine::LogFile> Open(std::size_t cap = engine::LogFile::kDefaultCap) {
        std::string error;
        auto file = engine::LogFile::Open(path, error, cap);
        EXPECT_TRUE(file) << error;
        return file;
    }
    const engine::testing::TempFolder folder{"holeshot-logfile"};
    // Built from folder, so it must stay declared after it. Nothing here makes the two inner
    // directories; opening the file has to.
    const fs::path path = folder / "state" / "holeshot" / "holeshot.log";
};

TEST_F(LogToFile, EveryLineKeepsItsLevelAndTheLastRunIsKept) {
    {
        // Declared before the log, which holds a bare pointer to it, so the log is destroyed
        // first.
        auto file = Open();
        engine::Log log;
        log.SetEcho(false);
        log.SetFile(file.get());
        log.Info("Car need to go Backward");
        log.Warning("Score Inside UpdateHighScore 1 1 1");
        log.Error("no car can be raced");
        ASSERT_EQ(log.Lines().size(), 3u) << "the test sink sees every line too";
        // A line is on the disk as soon as it is a warning or an error.
        EXPECT_NE(ReadText(path).find(" error: no car can be raced\n"), std::string::npos) << ReadText(path);
    }
    const std::string first = ReadText(path);
    EXPECT_NE(first.find(" info: Car need to go Backward\n"), std::string::npos) << first;
    EXPECT_NE(first.find(" warning: Score Inside UpdateHighScore 1 1 1\n"), std::string::npos) << first;

    {
        auto file = Open();
        file->Write(engine::LogLevel::Info, "second run");
    }
    // The suffix is added to the whole name, giving holeshot.log.1, and the text must match byte
    // for byte.
    EXPECT_EQ(ReadText(fs::path(path.string() + ".1")), first);
    EXPECT_NE(ReadText(path).find("second run"), std::string::npos);
    EXPECT_EQ(ReadText(path).find("Backward"), std::string::npos);
}

TEST_F(LogToFile, AFullFileSaysSoOnceAndTakesNoMore) {
    {
        auto file = Open(4096);
        engine::Log log;
        log.SetEcho(false);
        log.SetFile(file.get());
        // A line takes at least 16 bytes, so 1000 of them are far more than 4096.
        for (int i = 0; i < 1000; ++i) log.Warning("line " + std::to_string(i));
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1000u);
    }
    const std::string text = ReadText(path);
    // The 200 bytes leave room for the closing notice, which may land past the cap.
    EXPECT_LE(text.size(), 4096u + 200u);
    EXPECT_NE(text.find("warning: line 0\n"), std::string::npos);
    EXPECT_EQ(text.find("warning: line 999\n"), std::string::npos);
    std::size_t full = 0;
    for (std::size_t at = text.find("the log file is full"); at != std::string::npos; at = text.find("the log file is full", at + 1))
        ++full;
    EXPECT_EQ(full, 1u) << text;
}

TEST_F(LogToFile, AFolderThatCannotBeMadeIsAClearError) {
    // A plain file now holds the name that the path needs as a directory.
    std::ofstream(folder / "state") << "a file where the folder should be";
    std::string error;
    EXPECT_FALSE(engine::LogFile::Open(path, error));
    EXPECT_NE(error.find(path.string()), std::string::npos) << error;
}

}  // namespace

namespace {

// A part made on another thread writes to a log of its own until the runtime's log exists.
TEST(LogForwarding, KeptLinesAndLaterOnesReachTheTargetInOrder) {
    engine::Log relay, target;
    relay.SetEcho(false);
    target.SetEcho(false);
    relay.Warning("made before");
    target.Info("the target's own");
    // Joining hands over the kept line at once, behind the target's own, hence index 1 below.
    relay.ForwardTo(&target);
    relay.Error("written after");
    ASSERT_EQ(target.Lines().size(), 3u);
    EXPECT_EQ(target.Lines()[1].text, "made before");
    EXPECT_EQ(target.Lines()[1].level, engine::LogLevel::Warning);
    EXPECT_EQ(target.Lines()[2].text, "written after");
    EXPECT_EQ(target.Count(engine::LogLevel::Warning), 1u);
    EXPECT_EQ(target.Count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(relay.Lines().empty()) << "nothing is counted twice";
    // A null target ends the forwarding, and the relay keeps its lines itself again.
    relay.ForwardTo(nullptr);
    relay.Info("kept again");
    EXPECT_EQ(relay.Lines().size(), 1u);
    EXPECT_EQ(target.Lines().size(), 3u);
}

}  // namespace
