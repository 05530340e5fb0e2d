/*
 * Makes and removes scratch folders for tests, and reads back whole files.
 */
#include "engine/testing/TempFolder.h"

#include <stdlib.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <system_error>

namespace engine::testing {

TempFolder::TempFolder(std::string_view label) {
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(label) + "-XXXXXX")).string();
    // mkdtemp replaces the X's in the buffer itself, so `pattern` then holds the real path.
    if (!mkdtemp(pattern.data())) {
        // Saved first, because building the message may change errno.
        const int error = errno;
        throw std::system_error(error, std::generic_category(), "cannot make a scratch folder " + pattern);
    }
    path_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ignored;  // a folder that cannot go stays behind; the test's outcome stands
    std::filesystem::remove_all(path_, ignored);
}

std::string ReadText(const std::filesystem::path& file) {
    // Binary mode keeps line endings as they are.
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace engine::testing
