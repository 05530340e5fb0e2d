#pragma once
// The shot game's part of the run's report (`--report json`, section "shot"). Owners write
// their values when they change, never once a frame, so the report costs nothing while a
// game simply runs. Counters (holes, resets, restarts, strokes_used) live in the report
// itself, which belongs to the runtime, so they add up across scene reloads.
#include <string_view>

namespace engine {
class Runtime;
}

namespace shot::report {

// Adds `by` to the counter `key` of the section.
void Count(engine::Runtime& runtime, std::string_view key, int by = 1);
// Sets `key` of the section to a number or a text.
void Set(engine::Runtime& runtime, std::string_view key, int value);
void Set(engine::Runtime& runtime, std::string_view key, float value);
void Set(engine::Runtime& runtime, std::string_view key, std::string_view value);
// Current value of a counter or integer (0 when missing); tests and the bot read it.
int Get(engine::Runtime& runtime, std::string_view key);

}  // namespace shot::report
