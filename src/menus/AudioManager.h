#pragma once
// The game's master volume, kept in "GlobalVolume" (1 when absent) and applied to the audio
// service; the slider and the sound toggle mirror it. Turning the sound on restores half
// volume, not the volume used before it was turned off.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"

namespace engine {
class Slider;
class Toggle;
}  // namespace engine

namespace menus {

class AudioManager : public engine::Component {
public:
    float volume = 1.0f;                         // the master volume, 0..1 as stored
    engine::Ref<engine::Slider> tmpSliderVolume;       // may be empty
    engine::Ref<engine::Toggle> tmpToggleEnebleAudio;  // may be empty

    // Bound to the slider: stores and applies the volume; the toggle follows (off at 0).
    void ChangeGlobalVolume(float newVolume);
    // Bound to the toggle: on stores 0.5, off stores 0; the slider follows.
    void MuteUnmuteAudio(bool newAudioState);

    // Gives the audio service the stored volume after every scene is built, so a scene opened
    // straight from the command line plays at the player's volume too.
    static void ApplyStoredVolumeInEveryScene(engine::Runtime& runtime);

protected:
    void OnCreate() override;

private:
    void Apply();
};

}  // namespace menus
