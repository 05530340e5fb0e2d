#pragma once
// The on-screen hint for a person's car that gets nowhere: after `seconds` without progress
// along the track (the computer drivers' progress watch), `hint` reads "Press <key> to get back
// on the road", with the player's own keyboard binding for Respawn; it empties again as soon as
// the car gets going; while the player's on-screen buttons show, it names their BACK button
// instead. Cars the computer drives, held cars and finished cars show nothing.
// The scene puts each hint in its player's own view (engine::ViewFrame).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "race/ProgressWatch.h"

namespace engine {
class Text;
}
namespace platform {
class VehicleController;
}

namespace race {

class StuckHint : public engine::Component {
public:
    int player = 1;                   // the car's player number
    float seconds = 4.0f;             // without progress this long: the hint shows
    engine::Ref<engine::Text> hint;   // emptied while hidden
    engine::Ref<engine::SceneObject> touchButtons;  // the player's on-screen buttons (optional)
    ProgressWatch progress;

    bool shown() const { return shown_; }
    // "Press H to get back on the road", with the stored binding (the built-in one when none),
    // or "Tap BACK to get back on the road" while the on-screen buttons show.
    std::string HintText() const;

protected:
    void OnPhysicsStep() override;

private:
    platform::VehicleController* FindCar(int number);
    bool DrivenByPerson(const platform::VehicleController& car) const;
    void Show(bool show);

    engine::Ref<platform::VehicleController> car_;
    bool shown_ = false;
};

}  // namespace race
