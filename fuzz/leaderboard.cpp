// A stored time-trial board: parsed, then sorted the way the menu shows it. The sort's order
// must be a strict weak one, or std::sort may run past the records.
#include <algorithm>

#include "FuzzSupport.h"
#include "race/LeaderboardSystem.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto records = race::ParseBoard(fuzz::Text(data, size), &fuzz::QuietLog());
    auto before = [](const race::PlayerScoreCompare& a, const race::PlayerScoreCompare& b) {
        return a.CompareTo(&b) < 0;
    };
    std::sort(records.begin(), records.end(), before);
    for (std::size_t i = 1; i < records.size(); ++i)
        if (before(records[i], records[i - 1])) __builtin_trap();  // not sorted: the order is inconsistent
    for (const auto& r : records) (void)race::LeaderboardTimeTextMs(r.total);
    return 0;
}
