// The computer drivers' difficulty table (data/difficulty.json).
#include "FuzzSupport.h"
#include "race/DifficultyManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)race::DifficultyManager::Parse(fuzz::Text(data, size), "fuzz", fuzz::QuietLog());
    return 0;
}
