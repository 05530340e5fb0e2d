#include "engine/input/Key.h"

#include <algorithm>
#include <array>

namespace engine {

namespace {
constexpr std::array<std::string_view, kKeyCount> kNames = {
#define HOLESHOT_KEY_NAME(name) #name,
    HOLESHOT_KEYS(HOLESHOT_KEY_NAME)
#undef HOLESHOT_KEY_NAME
};
}  // namespace

std::string_view KeyName(Key key) {
    const int i = static_cast<int>(key);
    return i >= 0 && i < kKeyCount ? kNames[static_cast<std::size_t>(i)] : kNames[0];
}

Key KeyFromName(std::string_view name) {
    // Asked every frame by menus and drivers with names from their bindings: the names sorted
    // once, equal names by key so that the first key wins.
    static const std::array<int, kKeyCount> byName = [] {
        std::array<int, kKeyCount> keys;
        for (int i = 0; i < kKeyCount; ++i) keys[static_cast<std::size_t>(i)] = i;
        std::stable_sort(keys.begin(), keys.end(), [](int a, int b) {
            return kNames[static_cast<std::size_t>(a)] < kNames[static_cast<std::size_t>(b)];
        });
        return keys;
    }();
    const auto it = std::lower_bound(byName.begin(), byName.end(), name,
                                     [](int key, std::string_view n) { return kNames[static_cast<std::size_t>(key)] < n; });
    if (it == byName.end() || kNames[static_cast<std::size_t>(*it)] != name) return Key::None;
    return static_cast<Key>(*it);
}

Key MouseButtonKey(int button) {
    if (button < 0 || button > 6) return Key::None;
    return static_cast<Key>(static_cast<int>(Key::Mouse0) + button);
}

}  // namespace engine
