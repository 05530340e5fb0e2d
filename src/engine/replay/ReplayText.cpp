/*
 * Converts single values to and from the tokens of a replay line. EscapeToken and UnescapeToken
 * are each other's reverse, as are FloatText and ParseFloat for finite values. The parsers accept
 * a token only when all of it was used, and return nothing otherwise, so the caller can report it.
 */
#include "engine/replay/ReplayText.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace engine {

std::string EscapeToken(std::string_view text) {
    // An empty token would vanish when the line is split at spaces, so it gets a spelling of its
    // own.
    if (text.empty()) return "\\e";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
        case '\\': out += "\\\\"; break;
        case ' ': out += "\\s"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default:
            // Compared as unsigned, because bytes from 0x80 up may be negative as char and would
            // then pass for control bytes; they are kept as they are.
            if (u < 0x20 || u == 0x7f) {
                char hex[5];
                std::snprintf(hex, sizeof hex, "\\x%02x", u);
                out += hex;
            } else {
                out += c;
            }
        }
    }
    return out;
}

std::optional<std::string> UnescapeToken(std::string_view token) {
    if (token == "\\e") return std::string();
    std::string out;
    for (std::size_t i = 0; i < token.size(); ++i) {
        if (token[i] != '\\') {
            out += token[i];
            continue;
        }
        if (++i >= token.size()) return std::nullopt;
        switch (token[i]) {
        case '\\': out += '\\'; break;
        case 's': out += ' '; break;
        case 't': out += '\t'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 'x': {
            unsigned value = 0;
            // At this point i is on the "x", and both digits after it must lie inside the token.
            if (i + 2 >= token.size()) return std::nullopt;
            const char* first = token.data() + i + 1;
            const auto [end, ec] = std::from_chars(first, first + 2, value, 16);
            // Refuses "\x1g", where only one digit was read.
            if (ec != std::errc() || end != first + 2) return std::nullopt;
            out += static_cast<char>(value);
            // Skips the two digits; the loop's own step moves past the last one.
            i += 2;
            break;
        }
        default: return std::nullopt;
        }
    }
    return out;
}

std::string FloatText(float value) {
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : "0";
}

std::optional<float> ParseFloat(std::string_view token) {
    float value = 0.0f;
    const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
    // from_chars also reads "inf" and "nan", hence the check for a finite value; the end check
    // refuses a tail, as in "1.5x".
    if (ec != std::errc() || end != token.data() + token.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<long long> ParseInteger(std::string_view token, long long min, long long max) {
    long long value = 0;
    const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
    if (ec != std::errc() || end != token.data() + token.size() || value < min || value > max) return std::nullopt;
    return value;
}

}  // namespace engine
