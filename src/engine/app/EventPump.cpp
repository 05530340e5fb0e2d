/*
 * Drains the SDL event queue into the runtime's input and reports whether the window should stay
 * open. The input source is registered for the pump's whole life, so the runtime must outlive it.
 */
#include "engine/app/EventPump.h"

#include <SDL2/SDL.h>

#include "engine/app/Window.h"
#include "engine/audio/AudioService.h"
#include "engine/core/Runtime.h"
#include "engine/input/ControllerMappings.h"
#include "engine/input/SdlInput.h"

namespace engine {

EventPump::EventPump(Runtime& runtime, const Window& window)
    : runtime_(runtime), window_(window), input_(std::make_unique<SdlInput>(&runtime.log())) {
    input_->SetDisplay(&runtime.display());
    input_->SetMappingsFile(DefaultControllerMappingsFile().string());
    runtime.input().AddSource(input_.get());
}

// Unregisters the source while it still exists; input_ is destroyed only after this body.
EventPump::~EventPump() { runtime_.input().RemoveSource(input_.get()); }

bool EventPump::Pump() {
    bool open = true;
    // Read afresh on each call, before any event is handled, so the events use the window's
    // current scale.
    const Window::PointScale scale = window_.pixelsPerPoint();
    input_->SetPixelsPerPoint(scale.x, scale.y);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        input_->HandleEvent(e);
        if (e.type == SDL_AUDIODEVICEADDED || e.type == SDL_AUDIODEVICEREMOVED) AudioService::Of(runtime_).HandleEvent(e);
        // Closing doesn't end the loop, so the queued events after it are still handled. F11
        // ignores key repeats, or holding it would keep toggling.
        if (e.type == SDL_QUIT) open = false;
        else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE) open = false;
        else if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat)
            runtime_.display().fullscreen = !window_.fullscreen();
    }
    return open;
}

}  // namespace engine
