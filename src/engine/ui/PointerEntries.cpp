/*
 * Keeps a list of callbacks by pointer event type and runs the matching ones in the order they
 * were added.
 */
#include "engine/ui/PointerEntries.h"

#include <algorithm>

#include "engine/core/Runtime.h"

namespace engine {

void PointerEntries::Add(PointerEventType type, Callback callback) {
    // An empty callback is dropped, so Invoke never calls one.
    if (callback) entries_.push_back({type, std::move(callback)});
}

void PointerEntries::Clear() { entries_.clear(); }

void PointerEntries::Clear(PointerEventType type) {
    std::erase_if(entries_, [type](const Entry& e) { return e.type == type; });
}

std::size_t PointerEntries::Count(PointerEventType type) const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [type](const Entry& e) { return e.type == type; }));
}

void PointerEntries::Invoke(PointerEventType type, const PointerEventData& data) {
    // Entries added during the call wait for the next event, and entries cleared during it still
    // run this time.
    const auto snapshot = entries_;  // a callback may add or clear entries
    for (const Entry& e : snapshot)
        if (e.type == type) runtime().Guard(*this, "pointer entry", [&] { e.callback(data); });
}

}  // namespace engine
