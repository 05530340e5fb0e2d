// The program's command line, with the race's options as main declares them: one argument a
// line. Parsing only applies options; nothing runs.
#include <vector>

#include "FuzzSupport.h"
#include "engine/app/Application.h"
#include "scenes/RaceCommandLine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args;
    const std::string text = fuzz::Text(data, size);
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        args.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    engine::Application app;
    scenes::AddRaceOptions(app);
    std::string error;
    if (!app.cli().Parse(args, error) && error.empty()) __builtin_trap();  // a refusal says why
    return 0;
}
