#pragma once
// What the benchmarks share: the process's peak memory.
#include <fstream>
#include <string>

namespace bench {

// Peak resident memory of this process so far, in megabytes (0 where /proc is missing).
inline double PeakMegabytes() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0.0;
}

}  // namespace bench
