#pragma once
// The replay file's tokens: text without spaces (escaped), and numbers that read back exactly.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Backslash escapes for '\\', space (\s), tab, newline, carriage return and other control
// bytes (\xHH); the empty text is "\e". The result holds no space and no line break.
std::string EscapeToken(std::string_view text);
// The text back; nothing for a bad escape.
std::optional<std::string> UnescapeToken(std::string_view token);
// The shortest decimal text that reads back as exactly `value`.
std::string FloatText(float value);
// A finite float, or a whole number in [min, max], spelled out in full; nothing otherwise.
std::optional<float> ParseFloat(std::string_view token);
std::optional<long long> ParseInteger(std::string_view token, long long min, long long max);

}  // namespace engine
