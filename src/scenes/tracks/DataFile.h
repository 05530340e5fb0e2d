#pragma once
// Reading the game's data files (tracks, cars, difficulty) with errors that name the file and
// the field: "data/tracks/meadow.json: road.width: should be a number from 6 to 30". The first
// fault is kept; later reads are still safe and leave their defaults, so a loader can read the
// whole file and check ok() once.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Color.h"
#include "engine/core/Maths.h"

namespace scenes::data {

using Json = nlohmann::json;

class DataFile {
public:
    // Reads and parses `path`; a missing file or bad JSON is the first fault.
    explicit DataFile(std::string path);

    const Json& root() const { return root_; }
    const std::string& path() const { return path_; }
    bool ok() const { return error_.empty(); }
    // "<path>: <field>: <problem>", or empty.
    const std::string& error() const { return error_; }
    // Records a fault at `field` (the first one is kept).
    void Fail(std::string_view field, std::string_view problem);

    // Member `key` of the object `node`, whose own field name is `at` ("" for the root).
    // Required fields record a fault when missing; optional ones return the fallback.
    float Number(const Json& node, std::string_view at, const char* key, std::optional<float> fallback,
                 float min, float max);
    int Integer(const Json& node, std::string_view at, const char* key, std::optional<int> fallback, int min, int max);
    bool Bool(const Json& node, std::string_view at, const char* key, std::optional<bool> fallback);
    std::string String(const Json& node, std::string_view at, const char* key, std::optional<std::string> fallback);
    engine::Color Colour(const Json& node, std::string_view at, const char* key, std::optional<engine::Color> fallback);
    // An array member (required: a fault when missing or not an array); null when absent.
    const Json* Array(const Json& node, std::string_view at, const char* key, bool required,
                      std::size_t minSize = 0, std::size_t maxSize = 100000);
    // An object member; null when absent (a fault if required, or when not an object).
    const Json* Object(const Json& node, std::string_view at, const char* key, bool required);
    // A list of exactly `count` numbers, booleans or integers.
    std::vector<float> Numbers(const Json& node, std::string_view at, const char* key, std::size_t count,
                               float min, float max);
    std::vector<bool> Bools(const Json& node, std::string_view at, const char* key, std::size_t count);
    std::vector<int> Integers(const Json& node, std::string_view at, const char* key, std::size_t count, int min,
                              int max);

    // "at.key" (or "key" at the root) and "at[i]".
    static std::string Join(std::string_view at, std::string_view key);
    static std::string Index(std::string_view at, std::size_t i);

private:
    const Json* Member(const Json& node, std::string_view at, const char* key, bool required);

    std::string path_;
    Json root_;
    std::string error_;
};

}  // namespace scenes::data
