#pragma once
// A run's log on disk: every line with its time and level. Opening moves the previous run's
// file aside to "<file>.1", so one run back is kept; once the file reaches its cap, one last line
// says so and later lines are dropped, so a chatty run cannot fill the disk.
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/base/Log.h"

namespace engine {

class LogFile {
public:
    static constexpr std::size_t kDefaultCap = 4u << 20;  // bytes

    // Opens `file` (making its folder); null, with `error` saying why, when it cannot be written.
    static std::unique_ptr<LogFile> Open(const std::filesystem::path& file, std::string& error,
                                         std::size_t capBytes = kDefaultCap);
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    // Appends one line; warnings and errors reach the disk at once, info lines at the latest
    // when the file closes. Safe from any thread.
    void Write(LogLevel level, std::string_view text);
    const std::filesystem::path& path() const { return path_; }

private:
    LogFile(std::FILE* file, std::filesystem::path path, std::size_t cap);
    std::FILE* file_;
    std::filesystem::path path_;
    std::size_t cap_, written_ = 0;
    bool full_ = false;
    std::mutex mutex_;
};

// The folder for the log when no settings folder was named: $XDG_STATE_HOME/holeshot, else
// ~/.local/state/holeshot.
std::filesystem::path DefaultStateDir();

}  // namespace engine
