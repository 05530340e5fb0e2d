/*
 * Scans for colour tags while keeping a stack of open colours. Text between tags is handed over in
 * the colour on top of the stack just before a tag changes it. PlainText stands apart and removes
 * the character that could open a tag.
 */
#include "engine/ui/TextMarkup.h"

#include <cctype>

#include "engine/core/Strings.h"

namespace engine {

namespace {

void Append(std::vector<TextRun>& runs, std::string_view text, const Color& color) {
    if (text.empty()) return;
    if (!runs.empty() && runs.back().color == color)
        runs.back().text.append(text);
    else
        runs.push_back({std::string(text), color});
}

}  // namespace

std::vector<TextRun> ParseMarkup(std::string_view text, Color base) {
    std::vector<TextRun> runs;
    // The base colour stays at the bottom, as a closing tag pops only while more than one colour
    // is left.
    std::vector<Color> stack{base};
    std::size_t plainStart = 0, i = 0;
    auto flush = [&](std::size_t end) { Append(runs, text.substr(plainStart, end - plainStart), stack.back()); };
    while (i < text.size()) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        const std::size_t close = text.find('>', i);
        if (close == std::string_view::npos) break;  // no tag can start here or later
        const std::string_view tag = text.substr(i + 1, close - i - 1);
        Color c;
        if (StartsWithNoCase(tag, "color=") && Color::Parse(tag.substr(6), c)) {
            flush(i);
            stack.push_back(c);
        } else if (StartsWithNoCase(tag, "/color") && tag.size() == 6 && stack.size() > 1) {
            flush(i);
            stack.pop_back();
        } else {
            // Steps over the '<' alone, since a real tag may begin before the '>' just found.
            ++i;  // not a tag of ours: its '<' is text
            continue;
        }
        i = close + 1;
        plainStart = i;
    }
    flush(text.size());
    return runs;
}

std::string PlainText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // Going byte by byte is enough: in UTF-8 no byte of a longer character equals '<'.
    for (char c : text)
        if (c != '<') out += c;
    return out;
}

}  // namespace engine
