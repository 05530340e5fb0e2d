#pragma once
// The sound toggle's gamepad path: a pad cannot click the toggle, so the input checker's
// Validate on the widget named "Mute" comes here.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
class Toggle;
}  // namespace engine

namespace menus {

class AudioManager;

class ToggleSoundManager : public engine::Component {
public:
    engine::Ref<engine::AudioSource> clic;   // click feedback, may be empty
    engine::Ref<AudioManager> audioListener;
    engine::Ref<engine::Toggle> toggle;

    // Plays the click, flips the toggle and hands its new state to the audio manager.
    void GamePadMuteUnMuteSound();
};

}  // namespace menus
