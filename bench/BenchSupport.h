#pragma once
// What the benchmarks share: the process's peak memory and CPU time.
#include <ctime>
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

// CPU seconds this process has used so far, every thread counted: steadier than wall time on a
// shared machine.
inline double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace bench
