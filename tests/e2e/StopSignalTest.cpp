// SIGINT and SIGTERM end a run cleanly at any moment: after the current frame, with the
// stored settings flushed into the file, and the exit code 128 + the signal's number.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <string>

#include "engine/testing/RunProgram.h"
#include "engine/testing/TempFolder.h"

namespace {

// The stored text of `key` in the settings file, or "(absent)".
std::string StoredText(const std::filesystem::path& file, const std::string& key) {
    sqlite3* db = nullptr;
    std::string value = "(absent)";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = ?", -1, &st, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(st) == SQLITE_ROW) value = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return value;
}

TEST(StopSignal, EndsTheRunSoonWithTheSettingsFlushed) {
    for (const auto& [name, number] : {std::pair{"TERM", 15}, std::pair{"INT", 2}}) {
        const engine::testing::TempFolder folder{"holeshot-signal"};
        // A run without --frames that would go on for many seconds (600 simulated seconds in
        // steps of a millisecond); the signal comes a second in, once the menus wrote their
        // bindings. "running" is printed when the run has not ended two seconds after it.
        const std::string command = std::string(HOLESHOT_BINARY) + " --headless --dt 0.001 --data-dir " +
                                    folder.string() + " >/dev/null 2>&1 & p=$!; sleep 1; kill -" + name +
                                    " $p; for i in $(seq 40); do kill -0 $p 2>/dev/null || break; sleep 0.05; done;"
                                    " kill -0 $p 2>/dev/null && echo running && kill -9 $p; wait $p; echo $?";
        const std::string out = engine::testing::RunProgram(command).out;
        EXPECT_EQ(out, std::to_string(128 + number) + "\n") << "SIG" << name;
        const std::filesystem::path file = folder.path() / "settings.db";
        EXPECT_FALSE(std::filesystem::exists(file.string() + "-wal")) << "SIG" << name << ": the log went into the file";
        EXPECT_EQ(StoredText(file, "PP_1_Desktop_Left"), "LeftArrow") << "SIG" << name;
    }
}

}  // namespace
