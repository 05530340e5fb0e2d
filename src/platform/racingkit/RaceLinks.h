#pragma once
// The few places where the racing kit calls into the race without knowing it. Each is a small
// component base that a race component derives from; the kit finds it on the scene object the
// race uses ("Game_Manager", "StartLine_lapCounter", the car, "Canvas_MobileButtons") and calls
// it, so the arrows still point from the race to the kit.
#include "engine/core/Component.h"

namespace engine {
class SceneObject;
}

namespace platform {

class PathFollower;

// The race manager's face to the cars, on the object named "Game_Manager".
class RaceHost : public engine::Component {
public:
    // Whether the race starts through the countdown; a car created while this is set starts
    // held (its b_CountdownActivate is copied from here when the car is created).
    bool b_UseCountdown = true;
};

// The lap counter's face to the path followers, on the object named "StartLine_lapCounter".
class LapListener : public engine::Component {
public:
    // Called by a car's path follower when it starts a new lap (iLapCounter has just risen).
    virtual void displayLap(PathFollower* carAddLap) {}
};

// The computer driver's face to its car, on the car's own object. The car is computer-driven
// exactly when this component is enabled.
class ComputerDriver : public engine::Component {
public:
    // Rolls the driver's random offsets (line, top speed, turning speed); the car calls it at
    // moments of its choosing (a new lap, after a respawn) while it is computer-driven.
    virtual void F_RandomCarValues() {}
    // Toggles the driver's pause flag (the pause toggle calls it through the car's driver).
    virtual void Pause() {}
};

// The on-screen button group's face to player 1's car, on the object "Canvas_MobileButtons".
class MobileButtonsHost : public engine::Component {
public:
    // Takes the car object and keeps its vehicle controller as the one the buttons drive.
    virtual void F_InitMobileButtons(engine::SceneObject* car) {}
};

}  // namespace platform
