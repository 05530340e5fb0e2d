/*
 * Records log lines in memory and passes each on to the attached file and to stderr. While a
 * forward target is set, Write hands everything to it and touches nothing here.
 */
#include "engine/base/Log.h"

#include <cstdio>

#include "engine/base/LogFile.h"

namespace engine {

void Log::Write(LogLevel level, std::string_view text) {
    if (forward_) {
        forward_->Write(level, text);
        return;
    }
    counts_[static_cast<int>(level)]++;
    // Dropping the older half at once keeps erasing rare: at 10000 lines, 5000 go. The counts
    // still include the dropped lines.
    if (lines_.size() >= capacity_) lines_.erase(lines_.begin(), lines_.begin() + capacity_ / 2);
    lines_.push_back({level, std::string(text)});
    if (file_) file_->Write(level, text);
    if (echo_ && level >= echoLevel_) {
        static const char* prefix[] = {"", "warning: ", "error: "};
        std::fprintf(stderr, "%s%.*s\n", prefix[static_cast<int>(level)],
                     static_cast<int>(text.size()), text.data());
    }
}

std::string Quoted(std::string_view text, std::size_t keep) {
    if (text.size() <= keep) return "\"" + std::string(text) + "\"";
    while (keep > 0 && (static_cast<unsigned char>(text[keep]) & 0xC0) == 0x80) --keep;  // not mid-character
    return "\"" + std::string(text.substr(0, keep)) + "...\" (" + std::to_string(text.size()) + " bytes)";
}

bool Log::Contains(std::string_view fragment) const {
    for (const auto& line : lines_)
        if (line.text.find(fragment) != std::string::npos) return true;
    return false;
}

void Log::ForwardTo(Log* target) {
    if (target)
        for (const LogLine& line : lines_) target->Write(line.level, line.text);
    // Clearing after the replay leaves the lines and their counts with the target alone, so a
    // second ForwardTo does not send them twice.
    Clear();
    forward_ = target;
}

void Log::Clear() {
    lines_.clear();
    counts_[0] = counts_[1] = counts_[2] = 0;
}

}  // namespace engine
