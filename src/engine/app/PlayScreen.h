#pragma once
// Marks the scene it lives in as a game being played, not a menu. While a play screen is live
// the windowed loop keeps the screensaver away (a pad-only race touches no key or mouse), and a
// play screen that holds while unfocused stops the game's clock while the window has no focus:
// the frame stands still until the player comes back (a game without a pause page). Headless
// runs never lose the focus and have no screensaver, so nothing changes there.
#include "engine/core/Component.h"

namespace engine {

class Runtime;

class PlayScreen : public Component {
public:
    // Set before the component is enabled: game time stands still while the window has no focus.
    bool holdWhileUnfocused = false;

    // A play screen is live.
    static bool Showing(Runtime& runtime);
    // A live play screen holds while unfocused.
    static bool Holding(Runtime& runtime);

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    bool countedHold_ = false;  // what OnEnabled counted, so OnDisabled takes back the same
};

}  // namespace engine
