#pragma once
// The desktop input backend: SDL keyboard, mouse, touch and game controllers feeding the
// engine's input model. The windowed loop hands every SDL event to HandleEvent; Poll applies
// what was collected at the start of the next frame. Only what this backend changed is written
// to the feed, so a scripted source can run beside it.
//
// Controllers go through SDL's game controller API, so every known pad reads alike. Joysticks
// are numbered 1.. in connection order; unplugging one shifts the later ones down. Sticks,
// triggers and buttons map to the engine's axis numbers 1..10 and button numbers 0..19 by the
// fixed table of SdlInput.cpp (ControllerAxisTable / ControllerButtonTable):
//   axis 1 left stick x (right +)    axis 2 left stick y (up +)
//   axis 3 right stick x (right +)   axis 4 right stick y (up +)
//   axis 5 left trigger (0..1)       axis 6 right trigger (0..1)
//   axis 7 d-pad x (right +)         axis 8 d-pad y (up +)          axes 9, 10 unused (0)
//   buttons 0-3 d-pad up, down, left, right   4, 5 left, right shoulder   6 back   7 guide
//   8 left stick click   9 start   10 right stick click   11 misc   12-15 paddles 1-4
//   16 south (A)   17 east (B)   18 west (X)   19 north (Y)
// Full deflection of a stick or trigger reads exactly ±1 and the centre 0.
#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/base/Display.h"
#include "engine/input/Input.h"

union SDL_Event;

namespace engine {

// One row of the controller mapping: an SDL controller axis (SDL_GameControllerAxis value)
// to an engine axis number.
struct ControllerAxisMapping {
    int sdlAxis;
    int axis;          // 1..10
    bool flipped;      // SDL's y axes grow downwards; ours grow upwards
    const char* what;
};
// An SDL controller button (SDL_GameControllerButton value) to an engine button number.
struct ControllerButtonMapping {
    int sdlButton;
    int button;        // 0..19
    const char* what;
};
constexpr int kDpadAxisX = 7;  // derived from the d-pad buttons: right +1, left -1
constexpr int kDpadAxisY = 8;  // up +1, down -1

std::span<const ControllerAxisMapping> ControllerAxisTable();
std::span<const ControllerButtonMapping> ControllerButtonTable();
// SDL's signed 16-bit axis value as -1..1: both ends reach exactly ±1, 0 reads 0.
float ControllerAxisValue(int raw);

class SdlInput final : public InputSource {
public:
    // A controller that SDL opened: its joystick instance id (what later events carry), its
    // name and the SDL handle (null for test doubles).
    struct OpenedController {
        std::int32_t instanceId;
        std::string name;
        void* handle = nullptr;
    };
    // Opens the controller at an SDL device index; nothing when it cannot be opened.
    using ControllerOpener = std::function<std::optional<OpenedController>(int deviceIndex)>;
    // Names the joystick at an SDL device index when SDL has no controller mapping for it (its
    // name and GUID); nothing when it is mapped.
    using MappingCheck = std::function<std::optional<std::string>(int deviceIndex)>;

    // `log` (may be null) hears about controllers connecting and failing to open.
    explicit SdlInput(Log* log = nullptr);
    ~SdlInput() override;
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // Takes one SDL event; others than input events are ignored. Never throws.
    void HandleEvent(const SDL_Event& e);
    // The screen whose height flips SDL's top-left pixel coordinates to bottom-left ones and
    // whose size scales touch positions. Null uses a 1280×720 screen.
    void SetDisplay(Display* display) { display_ = display; }
    // Screen pixels per window point (high-density screens): SDL gives mouse positions in points.
    void SetPixelsPerPoint(float x, float y) { pointScale_ = {x, y}; }
    // Replaces how controllers are opened (tests feed synthetic device events without pads).
    void SetControllerOpener(ControllerOpener opener) { opener_ = std::move(opener); }
    void SetMappingCheck(MappingCheck check) { mappingCheck_ = std::move(check); }
    // The player's mapping file, named in the line about a pad without a mapping.
    void SetMappingsFile(std::string path) { mappingsFile_ = std::move(path); }

    void Poll(InputFeed& feed, std::int64_t frame) override;

    // Connected controllers, in joystick-number order.
    int controllerCount() const { return static_cast<int>(pads_.size()); }

private:
    // Held state that keeps a press seen by at least one poll: a release arriving before the
    // press was polled takes effect at the next poll.
    template <std::size_t N>
    struct Latch {
        std::bitset<N> held, pressed, deferred;
        void Set(std::size_t i, bool down);
        void AfterPoll();
    };
    struct Pad {
        OpenedController info;
        Latch<kJoystickButtons> buttons;
        std::array<float, kJoystickAxes> axes{};
    };

    Pad* FindPad(std::int32_t instanceId);
    void AddController(int deviceIndex);
    void NoteUnmapped(int deviceIndex);
    void RemoveController(std::int32_t instanceId);
    void ReleaseKeysAndButtons();
    glm::vec2 ToScreen(float x, float y) const;  // SDL window points → engine pixels
    int FingerSlot(std::int64_t sdlFinger, bool create);
    const Display& display() const { return display_ ? *display_ : fallbackDisplay_; }

    Log* log_;
    Display* display_ = nullptr;
    glm::vec2 pointScale_{1.0f, 1.0f};
    Display fallbackDisplay_;
    ControllerOpener opener_;
    MappingCheck mappingCheck_;
    std::string mappingsFile_;

    Latch<kKeyCount> keys_;
    std::bitset<kKeyCount> appliedKeys_;
    std::array<Key, 512> scancodeKeys_{};  // the key each held scancode pressed
    glm::vec2 pointer_{0.0f};
    bool pointerMoved_ = false;
    glm::vec2 scroll_{0.0f};
    struct FingerEvent {
        int slot;
        glm::vec2 position;
        bool down;
    };
    std::vector<FingerEvent> fingerEvents_;
    std::vector<std::int64_t> fingerSlots_;  // SDL finger id per slot; -1 free

    std::vector<Pad> pads_;
    std::vector<int> padsLost_;    // joystick numbers unplugged since the last poll
    bool focused_ = true;
    bool padsChanged_ = false;
    std::size_t appliedPads_ = 0;  // joystick numbers written at the last poll
};

}  // namespace engine
