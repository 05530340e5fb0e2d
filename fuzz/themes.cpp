// The shot game's themes (data/shot_themes.json): never empty, whatever the file holds.
#include "FuzzSupport.h"
#include "shot/BackgroundGenerator.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto themes = shot::LoadThemes(fuzz::WriteScratch("themes.json", data, size), fuzz::QuietLog(), false);
    if (themes.empty()) __builtin_trap();
    return 0;
}
