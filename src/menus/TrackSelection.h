#pragma once
// The way back from the track page to car selection: the opponents' displays and player 2's
// furniture follow the stored mode and number of players, and slots that lost their car
// model are shown again from the stored choices. Unset references are skipped. It also steps
// through the tracks with Left/Right while the track page shows.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "menus/SideSteps.h"

namespace engine {
class Text;
}

namespace menus {

class CarSelection;

class TrackSelection : public engine::Component {
public:
    engine::Ref<engine::SceneObject> J2, J3, J4;  // displays of slots 2, 3 and 4
    engine::Ref<CarSelection> carSelection;
    engine::Ref<engine::SceneObject> button_Trial;        // the time-trial mode button
    engine::Ref<engine::Text> TextPlayer2;                // names slot 2: "CPU" or "P2"
    engine::Ref<engine::SceneObject> Buttons_Choose_Car;  // player 2's car arrows

    void BackFromTrackSelection();

    // While the track page shows, Left/Right (keys and pads, read as on the car page) raise
    // browse with -1 or +1.
    engine::Ref<engine::SceneObject> tracksPage;
    engine::Event<int> browse;

protected:
    void OnFrame() override;

private:
    SideSteps steps_;
};

}  // namespace menus
