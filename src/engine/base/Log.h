#pragma once
// The engine's log: info, warning and error lines to an in-memory sink that tests and the report
// read, to a log file when one is attached, and to stderr from a chosen level on. Texts are
// written exactly as given.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class LogFile;

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

// `text` in quotes for a log line, cut to its first `keep` bytes (whole characters) and its
// length when longer: a stored or outside value may be huge.
std::string Quoted(std::string_view text, std::size_t keep = 40);

class Log {
public:
    void Info(std::string_view text) { Write(LogLevel::Info, text); }
    void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    void Error(std::string_view text) { Write(LogLevel::Error, text); }
    void Write(LogLevel level, std::string_view text);

    // Lines kept in memory (the most recent `capacity` lines).
    const std::vector<LogLine>& Lines() const { return lines_; }
    // True when some kept line contains `fragment`.
    bool Contains(std::string_view fragment) const;
    std::size_t Count(LogLevel level) const { return counts_[static_cast<int>(level)]; }
    void Clear();

    // Echo to stderr (on by default; tests switch it off to keep their output readable).
    void SetEcho(bool echo) { echo_ = echo; }
    // Lowest level echoed to stderr.
    void SetEchoLevel(LogLevel level) { echoLevel_ = level; }
    // Every line also goes to `file` (null: none); the file must outlive its use here.
    void SetFile(LogFile* file) { file_ = file; }
    // Every line from now on is written to `target` instead (null: kept here again), after the
    // lines kept so far: for a part made on another thread before the runtime's log existed.
    void ForwardTo(Log* target);

private:
    std::vector<LogLine> lines_;
    std::size_t counts_[3] = {0, 0, 0};
    std::size_t capacity_ = 10000;
    bool echo_ = true;
    LogLevel echoLevel_ = LogLevel::Info;
    LogFile* file_ = nullptr;
    Log* forward_ = nullptr;
};

}  // namespace engine
