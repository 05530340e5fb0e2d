#pragma once
// What the fuzz targets share: the input as text, a log that keeps quiet, and a scratch file
// for readers that take a path.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "engine/base/Log.h"
#include "engine/testing/TempFolder.h"

namespace fuzz {

inline std::string Text(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// Millions of inputs would otherwise flood stderr with the readers' complaints.
inline engine::Log& QuietLog() {
    static engine::Log log = [] {
        engine::Log l;
        l.SetEcho(false);
        return l;
    }();
    log.Clear();
    return log;
}

// The process's scratch folder, removed when the fuzzer exits normally.
inline const engine::testing::TempFolder& Scratch() {
    static engine::testing::TempFolder folder("holeshot-fuzz");
    return folder;
}

// Writes the input to `name` in the scratch folder and returns its path.
inline std::string WriteScratch(const std::string& name, const std::uint8_t* data, std::size_t size) {
    const std::string path = (Scratch() / name).string();
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                  static_cast<std::streamsize>(size));
    return path;
}

}  // namespace fuzz
