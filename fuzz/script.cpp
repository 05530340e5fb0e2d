// The input-script parser (--input-script): any text gives a script or a line-numbered error.
#include "FuzzSupport.h"
#include "engine/input/ScriptedInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const auto script = engine::ScriptedInput::Parse(fuzz::Text(data, size), error);
    if (!script && error.rfind("line ", 0) != 0) __builtin_trap();  // every refusal names its line
    return 0;
}
