/*
 * Holds one volume value and passes it between the stored setting, the audio service and two
 * optional widgets. Creation reads the setting or seeds it, and after that each widget handler
 * stores and applies its new value and updates the other widget silently. The static method works
 * from the setting alone, so it needs no manager in the scene.
 */
#include "menus/AudioManager.h"

#include <string>

#include "engine/audio/AudioService.h"
#include "engine/core/SceneManager.h"
#include "engine/settings/SettingsStore.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "platform/StoredKeys.h"

namespace menus {

namespace {
constexpr const char* kKey = platform::keys::kGlobalVolume;
}

void AudioManager::OnCreate() {
    if (settings().HasKey(kKey)) {
        volume = settings().GetFloat(kKey, 1.0f);
    } else {
        volume = 1.0f;
        settings().SetFloat(kKey, volume);
    }
    if (auto* s = tmpSliderVolume.get()) s->SetValueWithoutNotify(volume);
    Apply();
    if (auto* t = tmpToggleEnebleAudio.get(); t && volume != 0.0f) t->SetIsOnWithoutNotify(true);
}

void AudioManager::ChangeGlobalVolume(float newVolume) {
    volume = newVolume;
    settings().SetFloat(kKey, volume);
    Apply();
    if (auto* t = tmpToggleEnebleAudio.get()) {
        // Without notify: the toggle's own handler would overwrite the slider's volume.
        if (volume == 0.0f) t->SetIsOnWithoutNotify(false);
        else if (!t->isOn()) t->SetIsOnWithoutNotify(true);
    }
}

void AudioManager::MuteUnmuteAudio(bool newAudioState) {
    volume = newAudioState ? 0.5f : 0.0f;
    settings().SetFloat(kKey, volume);
    if (auto* s = tmpSliderVolume.get()) s->SetValueWithoutNotify(volume);
    Apply();
}

void AudioManager::ApplyStoredVolumeInEveryScene(engine::Runtime& runtime) {
    // The handler holds the runtime by reference and reads the setting anew at each build, so a
    // change made in one scene carries into the next.
    runtime.scenes().sceneBuilt.Add(&runtime, [&runtime](const std::string&) {
        engine::AudioService::Of(runtime).SetMasterVolume(runtime.settings().GetFloat(kKey, 1.0f));
    });
}

void AudioManager::Apply() { engine::AudioService::Of(runtime()).SetMasterVolume(volume); }

}  // namespace menus
