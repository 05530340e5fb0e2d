#pragma once
// SDL events as the desktop backends receive them, made up by tests.
#include <SDL2/SDL.h>

namespace sdltest {

// A window event such as SDL_WINDOWEVENT_FOCUS_LOST.
inline SDL_Event WindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

// A controller plugged in (SDL_CONTROLLERDEVICEADDED, `which` a device index) or unplugged
// (SDL_CONTROLLERDEVICEREMOVED, `which` a joystick instance id).
inline SDL_Event ControllerEvent(Uint32 type, Sint32 which) {
    SDL_Event e{};
    e.type = type;
    e.cdevice.which = which;
    return e;
}

}  // namespace sdltest
