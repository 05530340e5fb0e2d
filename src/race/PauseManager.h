#pragma once
// Pauses and resumes a race by flipping the pause flag of every moving part (countdown and its
// sound, cars and their drivers, chase cameras, particle effects, the lap counter). One
// operation serves both ways: two calls leave everything as it was.
#include "engine/core/Component.h"

namespace race {

class PauseManager : public engine::Component {
public:
    void PauseGame();
};

}  // namespace race
