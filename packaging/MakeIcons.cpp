// Writes the game's icon as PNGs for the icon theme: OUT/<n>x<n>/apps/holeshot.png for each size
// given. Run by the build; the same picture is the window's icon.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/render/Pictures.h"
#include "engine/render/Screenshot.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUT SIZE...\n", argv[0]);
        return 2;
    }
    for (int i = 2; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size < 8 || size > 1024) {
            std::fprintf(stderr, "make-icons: %s is no icon size (8 to 1024)\n", argv[i]);
            return 2;
        }
        const std::string n = std::to_string(size);
        const std::filesystem::path folder = std::filesystem::path(argv[1]) / (n + "x" + n) / "apps";
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        std::string error;
        if (!engine::WritePng(*engine::pictures::GameIcon(size), (folder / "holeshot.png").string(), error)) {
            std::fprintf(stderr, "make-icons: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}
