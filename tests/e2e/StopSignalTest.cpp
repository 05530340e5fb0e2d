// SIGINT and SIGTERM end a run cleanly at any moment: after the current frame, with the
// stored settings flushed into the file, and the exit code 128 + the signal's number.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/testing/TempFolder.h"

extern char** environ;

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

// Starts the game headless on `folder` with no frame limit (600 simulated seconds in steps of
// a millisecond: many seconds of work); its output goes nowhere.
pid_t StartLongRun(const std::filesystem::path& folder) {
    const std::string data = folder.string();
    std::vector<std::string> args = {HOLESHOT_BINARY, "--headless", "--dt", "0.001", "--data-dir", data};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t io;
    posix_spawn_file_actions_init(&io);
    posix_spawn_file_actions_addopen(&io, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&io, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &io, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&io);
    return pid;
}

// The exit status once `pid` ends within `seconds`; -1 (after killing it) when it does not.
int WaitFor(pid_t pid, double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int status = 0;
    while (std::chrono::steady_clock::now() < until) {
        if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
}

TEST(StopSignal, EndsTheRunSoonWithTheSettingsFlushed) {
    for (const auto& [name, number] : {std::pair{"TERM", SIGTERM}, std::pair{"INT", SIGINT}}) {
        const engine::testing::TempFolder folder{"holeshot-signal"};
        const std::filesystem::path file = folder.path() / "settings.db";
        const pid_t pid = StartLongRun(folder.path());
        ASSERT_GT(pid, 0);
        // The signal comes once the menus have written their bindings (however slow the build).
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (StoredText(file, "PP_1_Desktop_Left") != "LeftArrow" && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        kill(pid, number);
        EXPECT_EQ(WaitFor(pid, 5.0), 128 + number) << "SIG" << name << " ends the run soon, with 128 + its number";
        EXPECT_FALSE(std::filesystem::exists(file.string() + "-wal")) << "SIG" << name << ": the log went into the file";
        EXPECT_EQ(StoredText(file, "PP_1_Desktop_Left"), "LeftArrow") << "SIG" << name;
    }
}

}  // namespace
