/*
 * Switches between pages by setting one live and the rest not, and remembers the index shown.
 */
#include "engine/ui/PageSet.h"

#include <string>

#include "engine/core/Runtime.h"

namespace engine {

void PageSet::Show(int index) {
    if (index < 0 || index >= static_cast<int>(pages.size())) {
        log().Warning("PageSet \"" + object()->name() + "\": no page " + std::to_string(index) + " (it has " +
                      std::to_string(pages.size()) + ").");
        return;
    }
    // The old pages go before the new one appears, and `current_` is set before the event, so
    // handlers already read the new index.
    for (int i = 0; i < static_cast<int>(pages.size()); ++i)
        if (i != index)
            if (SceneObject* p = pages[static_cast<std::size_t>(i)].get()) p->SetLive(false);
    if (SceneObject* p = pages[static_cast<std::size_t>(index)].get()) p->SetLive(true);
    current_ = index;
    onPageShown.Raise(index);
}

void PageSet::HideAll() {
    for (auto& p : pages)
        if (p) p->SetLive(false);
    current_ = -1;
}

}  // namespace engine
