// The character catalog (data/characters.json): never empty, whatever the text.
#include "FuzzSupport.h"
#include "progress/CharacterCatalog.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto catalog = progress::CharacterCatalog::Parse(fuzz::Text(data, size), "fuzz", fuzz::QuietLog());
    if (catalog.characters.empty()) __builtin_trap();
    return 0;
}
