/*
 * Shows one menu page at a time by setting it live and the others not, then slides it in if it has
 * a layout rectangle. GoToPage makes the switch and sets the page at its starting offset; OnFrame
 * moves it to rest over the following frames. The two share current_, sliding_, elapsed_ and
 * restX_, and restX_ counts only once a slide has started.
 */
#include "platform/racingkit/MenuPageManager.h"

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/LayoutRect.h"

namespace platform {

namespace {
engine::LayoutRect* RectOf(engine::SceneObject* page) {
    return page ? page->GetComponent<engine::LayoutRect>() : nullptr;
}
}  // namespace

void MenuPageManager::OnCreate() {
    if (firstPage >= 0) GoToPage(firstPage);
}

void MenuPageManager::GoToPage(int number) {
    if (number < 0 || number >= static_cast<int>(pages.size()) || !pages[static_cast<std::size_t>(number)]) {
        log().Warning("Zandrel : the menu has no page " + std::to_string(number));
        return;
    }
    // A slide still running ends at its resting place before the next one starts.
    if (sliding_ && current_ >= 0)
        if (auto* r = RectOf(pages[static_cast<std::size_t>(current_)].get())) r->anchorOffset.x = restX_;
    for (std::size_t i = 0; i < pages.size(); ++i)
        if (auto* p = pages[i].get()) p->SetLive(static_cast<int>(i) == number);
    current_ = number;
    sliding_ = false;
    if (auto* r = RectOf(pages[static_cast<std::size_t>(number)].get()); r && transitionSeconds > 0.0f) {
        // The resting place is read from the page itself, so the earlier slide must be ended
        // first: showing the same page again in mid-slide would otherwise take a displaced x as
        // its rest.
        restX_ = r->anchorOffset.x;
        r->anchorOffset.x = restX_ + slideDistance;
        elapsed_ = 0.0f;
        sliding_ = true;
    }
    // Scripted runs read where the menus ended from the report.
    runtime().report()["menu"] = {{"scene", scenes().activeName()}, {"object", object()->name()}, {"page", number}};
    onPageShown.Raise(number);
}

void MenuPageManager::OnFrame() {
    if (!sliding_ || current_ < 0) return;
    auto* r = RectOf(pages[static_cast<std::size_t>(current_)].get());
    if (!r) {
        sliding_ = false;
        return;
    }
    // Real time: menus also slide while a race is paused.
    elapsed_ += time().realFrameSeconds;
    const float t = elapsed_ / transitionSeconds;
    if (t >= 1.0f) {
        r->anchorOffset.x = restX_;
        sliding_ = false;
        return;
    }
    // Halfway through, t = 0.5 gives ease = 0.875, so with a slideDistance of 60 the page is 7.5
    // units from rest.
    const float ease = 1.0f - std::pow(1.0f - t, 3.0f);  // quick start, soft landing
    r->anchorOffset.x = restX_ + slideDistance * (1.0f - ease);
}

}  // namespace platform
