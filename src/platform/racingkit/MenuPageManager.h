#pragma once
// Shows the pages of a menu one at a time by number, with a short slide-in of the page shown.
// Page numbers are indices into `pages`; empty entries are numbers no page uses.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace platform {

class MenuPageManager : public engine::Component {
public:
    std::vector<engine::Ref<engine::SceneObject>> pages;  // by page number
    float transitionSeconds = 0.22f;  // length of the slide-in, real seconds
    float slideDistance = 60.0f;      // how far the page slides in from the right, canvas units
    int firstPage = -1;               // shown at creation; -1 shows none
    engine::Event<int> onPageShown;   // the page number, after the switch

    // Shows page `number` and hides every other page; a number without a page is logged
    // and changes nothing.
    void GoToPage(int number);
    // The page shown last, or -1.
    int currentPage() const { return current_; }
    // True while the slide-in runs.
    bool transitioning() const { return sliding_; }

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    int current_ = -1;
    bool sliding_ = false;
    float elapsed_ = 0.0f;
    float restX_ = 0.0f;  // the shown page's resting anchored x
};

}  // namespace platform
