#pragma once
// Left and Right as the players bound them, for the menu pages that step through a list (cars,
// tracks): each player's keys (player 1 also the arrow keys while they are not bound to
// something else) and each pad's stick or d-pad axis, which steps once and waits for the centre.
#include <functional>
#include <string>
#include <vector>

namespace engine {
class Input;
class SettingsStore;
}  // namespace engine

namespace menus {

// The first key that went down this frame, by name, or "None".
std::string FirstKeyDownName(const engine::Input& input);

class SideSteps {
public:
    // Called with the slot (0: player 1 and the first pad, 1: player 2 and the second) and -1 or +1.
    using Step = std::function<void(int slot, int step)>;

    // One cleared latch per connected pad.
    void Reset(const engine::Input& input);
    // This frame's steps; keys count for the first `players` slots.
    void Read(const engine::Input& input, engine::SettingsStore& settings, int players, const Step& step);
    // This frame's Left/Right key by name, or "None".
    static std::string KeyName(const engine::Input& input, engine::SettingsStore& settings);

    std::vector<bool> latched;  // per pad: stepped, waits for the centre

private:
    void Sticks(const engine::Input& input, engine::SettingsStore& settings, const Step& step);
    static void Keys(const engine::Input& input, engine::SettingsStore& settings, int players, const Step& step);
};

}  // namespace menus
