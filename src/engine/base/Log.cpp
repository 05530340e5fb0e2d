#include "engine/base/Log.h"

#include <cstdio>

namespace engine {

void Log::Write(LogLevel level, std::string_view text) {
    counts_[static_cast<int>(level)]++;
    if (lines_.size() >= capacity_) lines_.erase(lines_.begin(), lines_.begin() + capacity_ / 2);
    lines_.push_back({level, std::string(text)});
    if (echo_ && level >= echoLevel_) {
        static const char* prefix[] = {"", "warning: ", "error: "};
        std::fprintf(stderr, "%s%.*s\n", prefix[static_cast<int>(level)],
                     static_cast<int>(text.size()), text.data());
    }
}

bool Log::Contains(std::string_view fragment) const {
    for (const auto& line : lines_)
        if (line.text.find(fragment) != std::string::npos) return true;
    return false;
}

void Log::Clear() {
    lines_.clear();
    counts_[0] = counts_[1] = counts_[2] = 0;
}

}  // namespace engine
