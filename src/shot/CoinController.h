#pragma once
// A coin that bobs up and down by half a unit and spins about its own up axis for as long as
// it exists. GoUp() makes it fly up, vanish and hand itself over to the coin manager's object.
#include "engine/core/Component.h"

namespace shot {

class CoinController : public engine::Component {
public:
    bool stop = false;  // set by GoUp(); ends the bobbing

    // Ends the bobbing and flies the coin up 10 units in 0.5 s; then it is deactivated, put at
    // the world origin and parented to the coin manager's object.
    void GoUp();
    // The three routines: bob (1 s up and down, for ever), spin (2 degrees a frame), fly up.
    engine::Routine Bounce();
    engine::Routine Rotate();
    engine::Routine Up();

protected:
    void OnFirstFrame() override;
};

}  // namespace shot
