#pragma once
// The colour markup of texts: `<color=#RRGGBBAA>…</color>` (also #RRGGBB), nestable. Anything
// that is not a well-formed colour tag (unknown tags, bad colours, a closing tag with nothing
// open) is kept as plain text; a tag left open colours the rest of the text.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"

namespace engine {

// A stretch of text in one colour (UTF-8).
struct TextRun {
    std::string text;
    Color color;
    friend bool operator==(const TextRun&, const TextRun&) = default;
};

// Splits `text` into runs; `base` colours what no tag covers. Adjacent runs of one colour are
// merged and empty runs dropped.
std::vector<TextRun> ParseMarkup(std::string_view text, Color base);

// `text` with every '<' dropped, so outside text (a player's name) put into markup opens no tag.
std::string PlainText(std::string_view text);

}  // namespace engine
