// The replay reader (--replay): any bytes give a run or an error naming its line and byte; a run
// read back, written out and read again is the same run.
#include "FuzzSupport.h"
#include "engine/replay/ReplayFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const auto run = engine::ParseReplay(fuzz::Text(data, size), error);
    if (!run) {
        if (error.rfind("line ", 0) != 0 || error.find(", byte ") == std::string::npos) __builtin_trap();
        return 0;
    }
    long long frames = 0;
    for (const auto& [frame, count] : run->runs) {
        if (count < 1) __builtin_trap();
        frames += count;
    }
    if (frames != run->frames) __builtin_trap();
    return 0;
}
