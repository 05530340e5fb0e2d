// The utilities' text helpers: CSV splitting loses nothing (joining the pieces gives the input
// back), and the MD5 digest is always 32 hex digits.
#include "FuzzSupport.h"
#include "framework/Utilities.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const char delimiter = static_cast<char>(data[0]);
    const std::string text = fuzz::Text(data + 1, size - 1);
    const auto rows = framework::Utilities::ParseCSVFile(text, delimiter);
    std::string joined;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (r) joined += '\n';
        for (std::size_t f = 0; f < rows[r].size(); ++f) {
            if (f) joined += delimiter;
            joined += rows[r][f];
        }
    }
    if (delimiter != '\n' && joined != text) __builtin_trap();
    const std::string digest = framework::Utilities::CalculateMD5Hash(text);
    if (digest.size() != 32 || digest.find_first_not_of("0123456789abcdef") != std::string::npos) __builtin_trap();
    return 0;
}
