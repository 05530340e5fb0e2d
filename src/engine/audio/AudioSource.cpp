/*
 * Connects a scene object's sound fields to voices held by the AudioService. The source keeps no
 * voices itself, only an owner id that it passes with its calls to start, pause, stop or query
 * them. ReadyToPlay must come before a start, as it obtains that id and records the parameters in
 * pushed_, which OnLateFrame later compares with the fields.
 */
#include "engine/audio/AudioSource.h"

#include "engine/base/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {

// Null while the source belongs to no object; callers check for it.
AudioService* AudioSource::Service() const {
    if (!object()) return nullptr;
    return &AudioService::Of(runtime());
}

AudioService::VoiceParams AudioSource::Params() const { return {volume, pitch, loop, mute}; }

void AudioSource::SetClip(std::string_view name) {
    if (AudioService* s = Service()) clip = s->Clip(name);
}

AudioService* AudioSource::ReadyToPlay() {
    AudioService* s = Service();
    if (!s) return nullptr;
    if (!isLiveAndEnabled()) {
        log().Warning("AudioSource on \"" + object()->name() + "\": cannot play while disabled or inactive.");
        return nullptr;
    }
    // Ids from NewOwner begin at 1, so 0 means this source has never been ready to play, and the
    // other methods then skip the service.
    if (!owner_) owner_ = s->NewOwner();
    pushed_ = Params();
    return s;
}

void AudioSource::Play() {
    AudioService* s = ReadyToPlay();
    if (!s) return;
    // Releases one-shots held by an earlier Pause; the voice started next begins unpaused anyway.
    s->SetPaused(owner_, false);
    s->Start(owner_, clip, pushed_, false);
}

void AudioSource::PlayOnce(const AudioClipPtr& oneShot, float volumeScale) {
    AudioService* s = ReadyToPlay();
    if (!s) return;
    s->Start(owner_, oneShot, pushed_, true, volumeScale);
}

void AudioSource::Pause() {
    if (AudioService* s = Service(); s && owner_) s->SetPaused(owner_, true);
}

void AudioSource::Resume() {
    if (AudioService* s = Service(); s && owner_) s->SetPaused(owner_, false);
}

void AudioSource::Stop() {
    if (AudioService* s = Service(); s && owner_) s->StopAll(owner_);
}

bool AudioSource::isPlaying() const {
    AudioService* s = Service();
    return s && owner_ && s->State(owner_).playing;
}

bool AudioSource::isPaused() const {
    AudioService* s = Service();
    return s && owner_ && s->State(owner_).paused;
}

float AudioSource::playbackTime() const {
    AudioService* s = Service();
    return s && owner_ ? static_cast<float>(s->State(owner_).time) : 0.0f;
}

void AudioSource::OnEnabled() {
    if (playOnEnable && clip) Play();
}

void AudioSource::OnDisabled() { Stop(); }

// Voices live in the service, so without this they could outlast the source.
void AudioSource::OnDestroyed() { Stop(); }

void AudioSource::OnLateFrame() {
    if (!owner_) return;
    const AudioService::VoiceParams p = Params();
    // Avoids taking the mixer's mutex on frames where nothing differs from pushed_.
    if (p.volume == pushed_.volume && p.pitch == pushed_.pitch && p.loop == pushed_.loop && p.mute == pushed_.mute) return;
    pushed_ = p;
    if (AudioService* s = Service()) s->SetParams(owner_, p);
}

}  // namespace engine
