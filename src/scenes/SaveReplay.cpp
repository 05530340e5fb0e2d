/*
 * Ties a click on a button to the replay session: the click keeps the run, and the outcome is
 * written on the button itself. Session and scene name are looked up at the click, not when the
 * button is made.
 */
#include "scenes/SaveReplay.h"

#include <functional>

#include "engine/app/ReplaySession.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace scenes {

void MakeSaveReplay(engine::Button& button, engine::Component& owner, std::string label) {
    engine::Ref<engine::Button> ref(&button);
    button.onClick.Add(&owner, std::function<void()>([ref, label] {
        if (!ref) return;
        engine::Runtime& rt = ref->runtime();
        engine::ReplaySession* session = engine::ReplaySession::Of(rt);
        std::string said = "Not recorded";
        if (session && session->recording()) {
            std::string error;
            // An empty path is the sign of failure; the reason is then in error.
            const std::string path =
                session->KeepInReplays(label.empty() ? rt.scenes().activeName() : label, error);
            if (path.empty()) {
                rt.log().Warning("The replay was not saved: " + error);
                said = "Not saved";
            } else {
                rt.log().Info("Replay saved to " + path + ".");
                said = "Replay saved";
            }
        } else {
            rt.log().Warning("The replay was not saved: this run is not recorded.");
        }
        // A button without a text in its tree still keeps the replay and logs it.
        if (auto* text = ref->object()->FindInTree<engine::Text>(true)) text->text = said;
    }));
}

}  // namespace scenes
