/*
 * Loads one JSON file and hands out its fields by type, with range checks. The constructor parses
 * the whole file; after that the typed readers go through Member to find a key, check type and
 * bounds, and return either the value or a stand-by one. A reader never throws for a bad field: it
 * calls Fail, which keeps the first problem in error_, and returns something in range so that the
 * caller can carry on. Callers therefore read everything first and then look at ok().
 */
#include "scenes/tracks/DataFile.h"

#include <cmath>
#include <fstream>
#include <sstream>

namespace scenes::data {

namespace {
// Both ends are part of the range, as the checks refuse only values below min or above max: 6 and
// 30 give "6 to 30".
std::string Range(float min, float max) {
    std::ostringstream s;
    s << min << " to " << max;
    return s.str();
}
}  // namespace

DataFile::DataFile(std::string path) : path_(std::move(path)) {
    // If the file can't be opened root_ stays a JSON null, so later reads find no object and
    // return their fallbacks.
    std::ifstream in(path_);
    if (!in) {
        error_ = path_ + ": cannot be read";
        return;
    }
    // The last argument turns parse exceptions off; bad text gives a discarded value instead,
    // which the next line turns into a fault.
    root_ = Json::parse(in, nullptr, false);
    if (root_.is_discarded()) error_ = path_ + ": is not valid JSON";
    else if (!root_.is_object()) error_ = path_ + ": should hold a JSON object";
}

// Later faults are often just results of the first, so they are dropped. An empty field name
// stands for the top of the file and is shown as "(root)".
void DataFile::Fail(std::string_view field, std::string_view problem) {
    if (!error_.empty()) return;
    error_ = path_ + ": " + std::string(field.empty() ? "(root)" : field) + ": " + std::string(problem);
}

// "road" and "width" give "road.width"; with an empty `at` the result is "width", without a
// leading dot.
std::string DataFile::Join(std::string_view at, std::string_view key) {
    return at.empty() ? std::string(key) : std::string(at) + "." + std::string(key);
}

std::string DataFile::Index(std::string_view at, std::size_t i) { return std::string(at) + "[" + std::to_string(i) + "]"; }

// Finds a key for the typed readers. A node that is no object is a fault even when the key is
// optional; a missing key is one only when `required` is set. The pointer returned points into the
// parsed tree, so it must not outlive the DataFile.
const Json* DataFile::Member(const Json& node, std::string_view at, const char* key, bool required) {
    if (!node.is_object()) {
        Fail(at, "should be an object");
        return nullptr;
    }
    const auto it = node.find(key);
    if (it == node.end()) {
        if (required) Fail(Join(at, key), "is missing");
        return nullptr;
    }
    return &*it;
}

// Having no fallback is what makes a field required. After a fault the result is the fallback, or
// `min` without one; the fallback itself is not checked against the range.
float DataFile::Number(const Json& node, std::string_view at, const char* key, std::optional<float> fallback,
                       float min, float max) {
    const Json* v = Member(node, at, key, !fallback.has_value());
    if (!v) return fallback.value_or(min);
    // The bounds are tested on the double, before it is narrowed to float. NaN needs the isfinite
    // test, as it would pass both comparisons.
    if (!v->is_number() || !std::isfinite(v->get<double>()) || v->get<double>() < min || v->get<double>() > max) {
        Fail(Join(at, key), "should be a number from " + Range(min, max));
        return fallback.value_or(min);
    }
    return v->get<float>();
}

int DataFile::Integer(const Json& node, std::string_view at, const char* key, std::optional<int> fallback, int min,
                      int max) {
    const Json* v = Member(node, at, key, !fallback.has_value());
    if (!v) return fallback.value_or(min);
    // A number written 3.0 is refused, since the parser holds it as floating point. Comparing as
    // long long keeps a value too big for int from wrapping into the range.
    if (!v->is_number_integer() || v->get<long long>() < min || v->get<long long>() > max) {
        Fail(Join(at, key), "should be a whole number from " + std::to_string(min) + " to " + std::to_string(max));
        return fallback.value_or(min);
    }
    return v->get<int>();
}

bool DataFile::Bool(const Json& node, std::string_view at, const char* key, std::optional<bool> fallback) {
    const Json* v = Member(node, at, key, !fallback.has_value());
    if (!v) return fallback.value_or(false);
    if (!v->is_boolean()) {
        Fail(Join(at, key), "should be true or false");
        return fallback.value_or(false);
    }
    return v->get<bool>();
}

// An empty text counts as a fault, even for an optional field; leave the key out to get the
// fallback.
std::string DataFile::String(const Json& node, std::string_view at, const char* key,
                             std::optional<std::string> fallback) {
    const Json* v = Member(node, at, key, !fallback.has_value());
    if (!v) return fallback.value_or("");
    if (!v->is_string() || v->get_ref<const std::string&>().empty()) {
        Fail(Join(at, key), "should be a text that is not empty");
        return fallback.value_or("");
    }
    return v->get<std::string>();
}

engine::Color DataFile::Colour(const Json& node, std::string_view at, const char* key,
                               std::optional<engine::Color> fallback) {
    const Json* v = Member(node, at, key, !fallback.has_value());
    if (!v) return fallback.value_or(engine::Color::White());
    engine::Color c;
    if (!v->is_string() || !engine::Color::Parse(v->get_ref<const std::string&>(), c)) {
        Fail(Join(at, key), "should be a colour written \"#RRGGBB\"");
        return fallback.value_or(engine::Color::White());
    }
    return c;
}

// Null can mean absent or faulty; ok() tells the two apart. Both size limits are inclusive.
const Json* DataFile::Array(const Json& node, std::string_view at, const char* key, bool required,
                            std::size_t minSize, std::size_t maxSize) {
    const Json* v = Member(node, at, key, required);
    if (!v) return nullptr;
    if (!v->is_array() || v->size() < minSize || v->size() > maxSize) {
        Fail(Join(at, key), "should be a list of " + std::to_string(minSize) + " to " + std::to_string(maxSize) +
                                " entries");
        return nullptr;
    }
    return v;
}

const Json* DataFile::Object(const Json& node, std::string_view at, const char* key, bool required) {
    const Json* v = Member(node, at, key, required);
    if (v && !v->is_object()) {
        Fail(Join(at, key), "should be an object");
        return nullptr;
    }
    return v;
}

// The result has `count` entries even after a fault, so callers may index it without looking at
// its size. Entries from the faulty one onwards keep `min`.
std::vector<float> DataFile::Numbers(const Json& node, std::string_view at, const char* key, std::size_t count,
                                     float min, float max) {
    std::vector<float> out(count, min);
    const Json* a = Array(node, at, key, true, count, count);
    if (!a) return out;
    for (std::size_t i = 0; i < count; ++i) {
        const Json& v = (*a)[i];
        if (!v.is_number() || v.get<double>() < min || v.get<double>() > max) {
            Fail(Index(Join(at, key), i), "should be a number from " + Range(min, max));
            return out;
        }
        out[i] = v.get<float>();
    }
    return out;
}

// Works like Numbers: the list must have exactly `count` entries, and those not reached because of
// a fault stay false.
std::vector<bool> DataFile::Bools(const Json& node, std::string_view at, const char* key, std::size_t count) {
    std::vector<bool> out(count, false);
    const Json* a = Array(node, at, key, true, count, count);
    if (!a) return out;
    for (std::size_t i = 0; i < count; ++i) {
        if (!(*a)[i].is_boolean()) {
            Fail(Index(Join(at, key), i), "should be true or false");
            return out;
        }
        out[i] = (*a)[i].get<bool>();
    }
    return out;
}

std::vector<int> DataFile::Integers(const Json& node, std::string_view at, const char* key, std::size_t count,
                                    int min, int max) {
    std::vector<int> out(count, min);
    const Json* a = Array(node, at, key, true, count, count);
    if (!a) return out;
    for (std::size_t i = 0; i < count; ++i) {
        const Json& v = (*a)[i];
        if (!v.is_number_integer() || v.get<long long>() < min || v.get<long long>() > max) {
            Fail(Index(Join(at, key), i),
                 "should be a whole number from " + std::to_string(min) + " to " + std::to_string(max));
            return out;
        }
        out[i] = v.get<int>();
    }
    return out;
}

}  // namespace scenes::data
