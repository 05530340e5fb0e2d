#pragma once
// The character selection's screen, which its test scene builds over a carousel of its own.
#include "engine/core/Runtime.h"

namespace progress {
class CharacterScroller;
}

namespace scenes {

// The screen over the carousel on a canvas of its own: back, title, the coin balance, the steps
// for the pointer, the centre character's name, state and price, and the select / unlock /
// locked button, wired to `scroller`.
void BuildCharacterInterface(engine::Runtime& rt, progress::CharacterScroller& scroller);

}  // namespace scenes
