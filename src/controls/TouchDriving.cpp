/*
 * Each frame first settles the touch mode from new touches and key presses, then decides which
 * groups should show, and last places and switches them. The mode is remembered between frames, so
 * lifting the finger does not hide the buttons.
 */
#include "controls/TouchDriving.h"

#include "controls/InitMobileInputs.h"
#include "controls/MobileInitAfterPause.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "platform/racingkit/PlayerDriver.h"

namespace controls {

namespace {
// Relies on mouse buttons 0 to 6 having consecutive key values.
bool IsMouseButton(engine::Key k) {
    const int first = static_cast<int>(engine::MouseButtonKey(0)), last = static_cast<int>(engine::MouseButtonKey(6));
    return static_cast<int>(k) >= first && static_cast<int>(k) <= last;
}

void LetGo(platform::PlayerDriver& d) {
    d.ReleaseLeft();
    d.ReleaseRight();
    d.ReleaseAccelerate();
}
}  // namespace

bool TouchDriving::KeyOrPadWentDown() const {
    const engine::Input& in = input();
    if (!in.anyWentDown()) return false;
    for (int i = 1; i < engine::kKeyCount; ++i) {
        const auto k = static_cast<engine::Key>(i);
        if (!IsMouseButton(k) && in.KeyWentDown(k)) return true;
    }
    return false;
}

bool TouchDriving::RaceShowing() const {
    if (!racePage || !racePage->liveInTree()) return false;
    for (const auto& page : pagesOver)
        if (page && page->liveInTree()) return false;
    return true;
}

void TouchDriving::OnFrame() {
    bool fingerDown = false;
    for (const engine::Touch& t : input().touches()) fingerDown |= t.phase == engine::TouchPhase::Began;
    const bool showing = RaceShowing();
    // A new finger wins over a key pressed in the same frame, but only while the race shows;
    // otherwise the key check still runs.
    if (fingerDown && showing) touchMode_ = true;
    else if (KeyOrPadWentDown()) touchMode_ = false;
    if (restore) restore->b_MobileInputActivated = touchMode_;

    // The cars are looked up only while the buttons are wanted.
    std::vector<bool> driven(groups.size(), false);
    int people = 0;
    if (touchMode_ && showing)
        for (std::size_t i = 0; i < groups.size(); ++i) {
            platform::PlayerDriver* d = groups[i].buttons ? groups[i].buttons->driver() : nullptr;
            driven[i] = d && d->drives();
            people += driven[i];
        }
    for (std::size_t i = 0; i < groups.size(); ++i) {
        Group& g = groups[i];
        if (!g.buttons) continue;
        const bool want = driven[i];
        if (want && g.area) {  // one player: the whole screen; two: each player's half
            // With two groups and two people, group 1 spans 0.5 to 1.0; with one person, the shown
            // group spans 0.0 to 1.0.
            const float share = people > 1 ? 1.0f / static_cast<float>(groups.size()) : 1.0f;
            const float from = people > 1 ? share * static_cast<float>(i) : 0.0f;
            g.area->anchorMin = {from, 0.0f};
            g.area->anchorMax = {from + share, 1.0f};
        }
        engine::SceneObject* o = g.buttons->object();
        // Acting only on a change means the held buttons are let go once, on the frame the group
        // is hidden.
        if (o->live() == want) continue;
        o->SetLive(want);
        if (want) everShown_ = true;
        else if (platform::PlayerDriver* d = g.buttons->driver()) LetGo(*d);
    }
}

}  // namespace controls
