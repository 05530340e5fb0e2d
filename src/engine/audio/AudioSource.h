#pragma once
// A sound source on a scene object: plays its clip (once or looping) and one-shots beside it,
// through the runtime's AudioService. Field changes (volume, pitch, loop, mute) reach playing
// voices at once on Play and after every frame.
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioService.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSource : public Component {
public:
    AudioClipPtr clip;          // what Play plays; empty plays nothing
    float volume = 1.0f;        // 0..1, scaled by the master volume
    float pitch = 1.0f;         // playback rate: 1 as made, 2 an octave up and twice as fast (0..4)
    bool loop = false;          // the clip repeats until stopped
    bool mute = false;          // silences the source; playback still advances
    bool playOnEnable = false;  // plays the clip whenever the source becomes enabled
    float spatialBlend = 0.0f;  // 0 flat (2D); sounds are not positioned yet, so only 0 is heard as meant

    // Sets `clip` from the library by name (an unknown name logs once and gives silence).
    void SetClip(std::string_view name);

    // Plays `clip` from its start (restarting it, and un-pausing). Refused with a warning while
    // the source is disabled or its object inactive.
    void Play();
    // Plays `oneShot` to its end beside whatever plays, at volume × `volumeScale`; several
    // overlap. Stop, Pause and mute apply to it too.
    void PlayOnce(const AudioClipPtr& oneShot, float volumeScale = 1.0f);
    // Holds every voice of the source where it is until Resume (or Play, or Stop).
    void Pause();
    void Resume();
    // Ends every voice and rewinds: the next Play starts from 0.
    void Stop();

    // Something of this source plays and is not paused.
    bool isPlaying() const;
    bool isPaused() const;
    // Seconds into the clip (as made, not scaled by pitch); 0 once stopped or ended.
    float playbackTime() const;

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;
    void OnLateFrame() override;

private:
    AudioService::VoiceParams Params() const;
    AudioService* Service() const;
    // The service, with an owner id for this source, when a sound may start now; null (and a
    // warning while the source is disabled or inactive) otherwise.
    AudioService* ReadyToPlay();

    AudioService::OwnerId owner_ = 0;
    AudioService::VoiceParams pushed_;  // what the voices were last given
};

}  // namespace engine
