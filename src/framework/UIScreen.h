#pragma once
// One full-screen panel of a UIScreenController, known by its id. Its rect transform's
// anchored x is what slides; its world objects slide along in world x. Subclasses hook into
// the controller's start and into every show.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class LayoutRect;
class SceneObject;
}  // namespace engine

namespace framework {

class UIScreen : public engine::Component {
public:
    // The screen's id; set in the scene.
    std::string id;
    // Objects outside the user interface whose world x slides with the screen; set in the scene.
    std::vector<engine::Ref<engine::SceneObject>> worldObjects;

    // The rect transform of the screen's object (null when it has none).
    engine::LayoutRect* RectT() const;

    // Called once, at the controller's start.
    virtual void Initialize() {}
    // Called each time the screen is about to slide in, with the caller's data.
    virtual void OnShowing(const std::string& data) {}
};

}  // namespace framework
