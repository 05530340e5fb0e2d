#pragma once
// A set of pages of which one is shown at a time (menu pages, tabs).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {

class PageSet : public Component {
public:
    std::vector<Ref<SceneObject>> pages;  // empty entries are skipped
    Event<int> onPageShown;               // the index shown, after the switch

    // Index of the page shown last, or -1.
    int current() const { return current_; }
    // Shows page `index` and hides the others; an index outside the list is logged and
    // changes nothing.
    void Show(int index);
    // Hides every page; current() becomes -1.
    void HideAll();

private:
    int current_ = -1;
};

}  // namespace engine
