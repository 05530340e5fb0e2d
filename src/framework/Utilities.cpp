/*
 * Static helpers that keep no state between calls. The measures and the pointer-over-interface
 * test ask the runtime's ViewQueries, whose hooks may be unset, so each is tested before it is
 * called. Both ConvertToJsonString overloads run through the recursive WriteJson. CalculateMD5Hash
 * passes its text through ToAscii, feeds the bytes to a local Md5 and prints the digest as hex.
 */
#include "framework/Utilities.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/input/Input.h"
#include "platform/ViewQueries.h"

namespace framework {

// --- Measures ---------------------------------------------------------------------------------

double Utilities::SystemTimeInMilliseconds() {
    using namespace std::chrono;
    // This is wall-clock time with a fractional part. A change of the system clock shifts it, so
    // the difference of two readings can even be negative.
    return duration<double, std::milli>(system_clock::now().time_since_epoch()).count();
}

float Utilities::WorldHeight(engine::Runtime& runtime) {
    const auto& view = platform::ViewQueries::Of(runtime);
    // An unset hook and a hook that finds no value both end as an empty optional, which gives
    // height 0 and so width 0 as well. A half height of 5 gives 10.
    const std::optional<float> size = view.mainCameraHalfHeight ? view.mainCameraHalfHeight() : std::nullopt;
    return size ? 2.0f * *size : 0.0f;
}

float Utilities::WorldWidth(engine::Runtime& runtime) {
    const auto& view = platform::ViewQueries::Of(runtime);
    // Without a camera aspect the display's own is used. A height of 10 and an aspect of 0.5 give
    // a width of 5.
    const float aspect = view.mainCameraAspect ? view.mainCameraAspect() : runtime.display().aspect();
    return WorldHeight(runtime) * aspect;
}

// --- Small maths ------------------------------------------------------------------------------

int Utilities::GCD(int a, int b) {
    // Counting down from the smaller number makes the first common divisor the greatest: 12 and 18
    // fail from 12 to 7 and return 6.
    for (int n = std::min(a, b); n >= 2; --n)
        if (a % n == 0 && b % n == 0) return n;
    return 1;
}

// --- Pointer ----------------------------------------------------------------------------------

glm::vec2 Utilities::MousePosition(const engine::Input& input) {
    return input.touchCount() > 0 ? input.touches().front().position : glm::vec2(0.0f);
}

bool Utilities::MouseDown(const engine::Input& input) {
    // Only the first touch is looked at, so a second finger landing while the first is held does
    // not count as a press.
    return input.KeyWentDown(engine::Key::Mouse0) ||
           (input.touchCount() > 0 && input.touches().front().phase == engine::TouchPhase::Began);
}

bool Utilities::MouseUp(const engine::Input& input) {
    return input.KeyWentUp(engine::Key::Mouse0) ||
           (input.touchCount() > 0 && input.touches().front().phase == engine::TouchPhase::Ended);
}

bool Utilities::MouseNone(const engine::Input& input) {
    return !input.KeyHeld(engine::Key::Mouse0) && input.touchCount() == 0;
}

bool Utilities::IsPointerOverUserInterface(engine::Runtime& runtime) {
    const auto& view = platform::ViewQueries::Of(runtime);
    // Reads as false when the hook is unset.
    return view.pointerOverUserInterface && view.pointerOverUserInterface();
}

// --- Scene objects ----------------------------------------------------------------------------

void Utilities::SetLayer(engine::SceneObject* object, int layer, bool applyToChildren) {
    if (!object) return;
    object->SetLayer(layer);
    if (!applyToChildren) return;
    // The recursion passes true, so the layer reaches the whole subtree and not just direct
    // children.
    for (engine::Transform* child : object->transform()->children()) SetLayer(child->object(), layer, true);
}

void Utilities::DestroyAllChildren(engine::Transform* parent) {
    if (!parent) return;
    engine::Runtime& runtime = parent->object()->runtime();
    // The list is copied, so the loop does not depend on what Destroy does to the parent's own
    // list.
    const std::vector<engine::Transform*> children = parent->children();
    // Testing before decrementing keeps the unsigned index from wrapping: three children go 2, 1,
    // 0, and an empty list skips the loop.
    for (std::size_t i = children.size(); i-- > 0;) runtime.Destroy(children[i]->object());
}

// --- JSON-style text --------------------------------------------------------------------------

namespace {

// A template because json and ordered_json are distinct types: the first walks its keys sorted,
// the second in insertion order. The quote is passed in so that the same walk can write plain
// quotes or backslash-quote pairs, for text to be embedded in another string literal. No spaces
// are written: {"a":[1,true]}.
template <class Json>
void WriteJson(const Json& data, std::string_view quote, std::string& out) {
    switch (data.type()) {
    case nlohmann::json::value_t::object: {
        out += '{';
        bool first = true;
        for (auto it = data.begin(); it != data.end(); ++it) {
            if (!first) out += ',';
            first = false;
            out += quote;
            out += it.key();
            out += quote;
            out += ':';
            WriteJson(it.value(), quote, out);
        }
        out += '}';
        break;
    }
    case nlohmann::json::value_t::array: {
        out += '[';
        for (std::size_t i = 0; i < data.size(); ++i) {
            if (i) out += ',';
            WriteJson(data[i], quote, out);
        }
        out += ']';
        break;
    }
    case nlohmann::json::value_t::string:
        out += quote;
        out += data.template get_ref<const std::string&>();
        out += quote;
        break;
    case nlohmann::json::value_t::boolean:
        out += data.template get<bool>() ? "true" : "false";
        break;
    case nlohmann::json::value_t::number_float: {
        char buffer[64];
        // Writes the shortest digits that read back to the same double, whatever the locale, so
        // 2.0 becomes 2. The buffer is more than long enough for that form.
        auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, data.template get<double>());
        out.append(buffer, ec == std::errc() ? end : buffer);
        break;
    }
    case nlohmann::json::value_t::number_integer:
        out += std::to_string(data.template get<std::int64_t>());
        break;
    // Kept apart from the signed case because values above the int64 maximum would turn negative
    // there.
    case nlohmann::json::value_t::number_unsigned:
        out += std::to_string(data.template get<std::uint64_t>());
        break;
    default:  // null, binary, discarded: no form of their own
        out += "null";
        break;
    }
}

}  // namespace

std::string Utilities::ConvertToJsonString(const nlohmann::ordered_json& data, bool addQuoteEscapes) {
    std::string out;
    WriteJson(data, addQuoteEscapes ? "\\\"" : "\"", out);
    return out;
}

std::string Utilities::ConvertToJsonString(const nlohmann::json& data, bool addQuoteEscapes) {
    std::string out;
    WriteJson(data, addQuoteEscapes ? "\\\"" : "\"", out);
    return out;
}

// --- CSV --------------------------------------------------------------------------------------

std::vector<std::vector<std::string>> Utilities::ParseCSVFile(std::string_view text, char delimiter) {
    std::vector<std::vector<std::string>> rows;
    std::size_t lineStart = 0;
    while (true) {
        // The clamp turns "not found" into the end of the text, so the last line needs no newline.
        // A text ending in a newline yields one more row holding a single empty field, and so does
        // an empty text.
        const std::size_t lineEnd = std::min(text.find('\n', lineStart), text.size());
        const std::string_view line = text.substr(lineStart, lineEnd - lineStart);
        std::vector<std::string>& row = rows.emplace_back();
        std::size_t fieldStart = 0;
        while (true) {
            // The same clamp ends the last field. Adjacent delimiters keep their empty field:
            // "1,,2" gives "1", "" and "2". Quotes have no special meaning.
            const std::size_t fieldEnd = std::min(line.find(delimiter, fieldStart), line.size());
            row.emplace_back(line.substr(fieldStart, fieldEnd - fieldStart));
            if (fieldEnd == line.size()) break;
            fieldStart = fieldEnd + 1;
        }
        if (lineEnd == text.size()) break;
        lineStart = lineEnd + 1;
    }
    return rows;
}

// --- Files ------------------------------------------------------------------------------------

std::optional<std::string> Utilities::FindFile(const std::string& fileName, const std::string& directory) {
    namespace fs = std::filesystem;
    // Subdirectories wait until every file here has been checked, so a match in this directory
    // wins over a deeper one.
    std::vector<fs::path> subdirectories;
    for (const fs::directory_entry& entry : fs::directory_iterator(directory)) {
        if (entry.is_regular_file()) {
            // The stem has no extension, so "level" finds "level.json". Among several matches the
            // directory's iteration order decides, and that order is unspecified.
            if (entry.path().stem().string() == fileName) return fs::absolute(entry.path()).string();
        } else if (entry.is_directory() && !entry.is_symlink()) {
            subdirectories.push_back(entry.path());
        }
    }
    for (const fs::path& sub : subdirectories)
        if (auto found = FindFile(fileName, sub.string()); found && !found->empty()) return found;
    return std::nullopt;
}

// --- MD5 (RFC 1321) ---------------------------------------------------------------------------

namespace {

// Takes bytes in pieces of any size, then gives the digest once. Finish pads through Update and so
// changes the state: an object serves one message.
class Md5 {
public:
    void Update(const std::uint8_t* data, std::size_t size) {
        length_ += size;
        while (size > 0) {
            // Fills the block up to 64 bytes and transforms it as soon as it is full, so used_ is
            // below 64 between calls. A first call with 100 bytes transforms 64 and keeps 36.
            const std::size_t take = std::min(size, block_.size() - used_);
            std::memcpy(block_.data() + used_, data, take);
            used_ += take;
            data += take;
            size -= take;
            if (used_ == block_.size()) {
                Transform(block_.data());
                used_ = 0;
            }
        }
    }

    std::array<std::uint8_t, 16> Finish() {
        // Taken before the padding, because Update adds the padding bytes to length_ too.
        const std::uint64_t bits = length_ * 8;
        const std::uint8_t one = 0x80, zero = 0;
        // Padding leaves exactly 8 bytes for the length. A 3-byte message gets this byte and 52
        // zeros to reach 56; a 60-byte one fills its block first and reaches 56 in the next.
        Update(&one, 1);
        while (used_ != 56) Update(&zero, 1);
        std::uint8_t tail[8];
        for (int i = 0; i < 8; ++i) tail[i] = static_cast<std::uint8_t>(bits >> (8 * i));
        // These 8 bytes complete the block, so the last Transform has run before state_ is read.
        Update(tail, 8);
        std::array<std::uint8_t, 16> digest{};
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) digest[4 * i + j] = static_cast<std::uint8_t>(state_[i] >> (8 * j));
        return digest;
    }

private:
    // The count must stay within 1 to 31, since shifting by 32 is undefined; the table S uses 4 to
    // 23.
    static std::uint32_t Rotl(std::uint32_t x, int c) { return (x << c) | (x >> (32 - c)); }

    void Transform(const std::uint8_t* block) {
        static constexpr std::uint32_t K[64] = {
            0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
            0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
            0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
            0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
            0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
            0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
            0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
            0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};
        static constexpr int S[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                                      5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                                      4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                                      6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};
        // Words are put together byte by byte, lowest first, so the result depends on neither the
        // machine's byte order nor the block's alignment.
        std::uint32_t m[16];
        for (int i = 0; i < 16; ++i)
            m[i] = static_cast<std::uint32_t>(block[4 * i]) | static_cast<std::uint32_t>(block[4 * i + 1]) << 8 |
                   static_cast<std::uint32_t>(block[4 * i + 2]) << 16 | static_cast<std::uint32_t>(block[4 * i + 3]) << 24;
        std::uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];
        // Four rounds of 16 steps, each with its own mixing function and its own order of the
        // message words. Step 17, for example, reads word (5 * 17 + 1) % 16 = 6.
        for (int i = 0; i < 64; ++i) {
            std::uint32_t f;
            int g;
            if (i < 16) {
                f = (b & c) | (~b & d);
                g = i;
            } else if (i < 32) {
                f = (d & b) | (~d & c);
                g = (5 * i + 1) % 16;
            } else if (i < 48) {
                f = b ^ c ^ d;
                g = (3 * i + 5) % 16;
            } else {
                f = c ^ (b | ~d);
                g = (7 * i) % 16;
            }
            // Computed before the shift below overwrites a and b. The sums are meant to wrap at 32
            // bits, which unsigned arithmetic guarantees.
            const std::uint32_t next = b + Rotl(a + f + K[i] + m[g], S[i]);
            a = d;
            d = c;
            c = b;
            b = next;
        }
        // Adding to the old state, not replacing it, chains each block to those before it.
        state_[0] += a;
        state_[1] += b;
        state_[2] += c;
        state_[3] += d;
    }

    std::uint32_t state_[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
    std::array<std::uint8_t, 64> block_{};
    std::size_t used_ = 0;
    std::uint64_t length_ = 0;
};

// ASCII bytes as they are; each UTF-8 sequence of a character outside ASCII becomes one '?'.
std::string ToAscii(std::string_view input) {
    std::string out;
    out.reserve(input.size());
    for (std::size_t i = 0; i < input.size();) {
        const auto byte = static_cast<unsigned char>(input[i]);
        if (byte < 0x80) {
            out += static_cast<char>(byte);
            ++i;
            continue;
        }
        // One mark per character: the two bytes of "é" give a single '?'. A continuation byte
        // without a lead byte skips nothing and gets a '?' of its own.
        out += '?';
        ++i;
        if (byte >= 0xC0)  // a lead byte: skip its continuation bytes
            while (i < input.size() && (static_cast<unsigned char>(input[i]) & 0xC0) == 0x80) ++i;
    }
    return out;
}

}  // namespace

std::string Utilities::CalculateMD5Hash(std::string_view input) {
    // The digest covers the ASCII form, so "é" hashes like "?".
    const std::string ascii = ToAscii(input);
    Md5 md5;
    md5.Update(reinterpret_cast<const std::uint8_t*>(ascii.data()), ascii.size());
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(32);
    for (std::uint8_t byte : md5.Finish()) {
        // High half first, with leading zeros kept: 0x0f becomes "0f", so the result is always 32
        // lowercase digits.
        hex += kHex[byte >> 4];
        hex += kHex[byte & 15];
    }
    return hex;
}

// --- Android ----------------------------------------------------------------------------------

void Utilities::CallExternalAndroid(engine::Runtime& runtime, std::string_view methodName,
                                    const platform::AndroidArgs& args) {
    platform::AndroidBridge::Of(runtime).Call(methodName, args);
}

}  // namespace framework
