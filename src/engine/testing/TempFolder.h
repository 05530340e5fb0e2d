#pragma once
// A scratch folder for one test or benchmark: a fresh folder with a unique name under the
// system's temporary directory, removed with everything in it when the helper goes.
#include <filesystem>
#include <string>
#include <string_view>

namespace engine::testing {

class TempFolder {
public:
    // `label` starts the folder's name, so that one left behind by a crash says who made it.
    // Throws when no folder can be made.
    explicit TempFolder(std::string_view label = "holeshot");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string string() const { return path_.string(); }
    // A path inside the folder; nothing is created.
    std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// The whole text of `file`; empty when it cannot be read.
std::string ReadText(const std::filesystem::path& file);

}  // namespace engine::testing
