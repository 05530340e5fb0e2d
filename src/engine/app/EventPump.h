#pragma once
// The window's events, once a frame: every event goes to the input backend (keys, pointer,
// touches, controllers coming and going), sound devices coming and going go to the audio
// service, closing the window ends the run, and F11 asks for
// the other of window and full screen through the display. Keeps the windowing library out of
// the header.
#include <memory>

namespace engine {

class Runtime;
class SdlInput;
class Window;

class EventPump {
public:
    // Adds the input backend to the runtime's input for as long as the pump lives.
    EventPump(Runtime& runtime, const Window& window);
    ~EventPump();
    EventPump(const EventPump&) = delete;
    EventPump& operator=(const EventPump&) = delete;

    // Handles the waiting events; false once the player has closed the window.
    bool Pump();

private:
    Runtime& runtime_;
    const Window& window_;
    std::unique_ptr<SdlInput> input_;
};

}  // namespace engine
