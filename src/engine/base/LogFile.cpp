/*
 * Writes log lines to a file on disk, up to a byte cap. Open prepares the path and hands the open
 * stream to a LogFile, which owns it and closes it on destruction. Write formats the time on its
 * own stack, then takes the mutex that guards the stream, the running size and the full flag.
 */
#include "engine/base/LogFile.h"

#include <cstdlib>
#include <ctime>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

std::unique_ptr<LogFile> LogFile::Open(const fs::path& file, std::string& error, std::size_t capBytes) {
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    // Must come before fopen, whose "w" mode would empty the previous run's file.
    if (fs::exists(file, ec)) fs::rename(file, fs::path(file.string() + ".1"), ec);
    std::FILE* f = std::fopen(file.c_str(), "w");
    if (!f) {
        error = file.string() + ": cannot be written";
        return nullptr;
    }
    return std::unique_ptr<LogFile>(new LogFile(f, file, capBytes));
}

LogFile::LogFile(std::FILE* file, fs::path path, std::size_t cap) : file_(file), path_(std::move(path)), cap_(cap) {}

LogFile::~LogFile() { std::fclose(file_); }

void LogFile::Write(LogLevel level, std::string_view text) {
    static const char* names[] = {"info", "warning", "error"};
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);

    std::lock_guard<std::mutex> lock(mutex_);
    if (full_) return;
    // 40 covers what surrounds the text: a 19-character stamp, the level of at most 7, separators
    // and newline come to 30.
    const std::size_t size = text.size() + 40;
    if (written_ + size > cap_) {
        // Set once and not reset, so the closing notice is written a single time.
        full_ = true;
        std::fprintf(file_, "%s error: the log file is full (%zu bytes); later lines are not written\n", stamp, cap_);
        std::fflush(file_);
        return;
    }
    written_ += size;
    std::fprintf(file_, "%s %s: %.*s\n", stamp, names[static_cast<int>(level)], static_cast<int>(text.size()),
                 text.data());
    if (level != LogLevel::Info) std::fflush(file_);
}

fs::path DefaultStateDir() {
    if (const char* xdg = std::getenv("XDG_STATE_HOME"); xdg && *xdg) return fs::path(xdg) / "holeshot";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local" / "state" / "holeshot";
    return fs::current_path() / "holeshot-state";
}

}  // namespace engine
