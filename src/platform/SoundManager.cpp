/*
 * Routes playback through three audio sources on its own object: one for looping music, one for
 * overlapping effects, one for the special sound. PlaySound adds each start time to recent_, and
 * AutoScale reads that list to lower later sounds. The off switches are read from the stored
 * settings at each play call, while musicWanted_ keeps a music request alive through a
 * switched-off spell. OnCreate must run first: until then the sources are null and the play calls
 * make no sound.
 */
#include "platform/SoundManager.h"

#include <algorithm>

#include "engine/audio/AudioService.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/settings/SettingsStore.h"

namespace platform {

SingleInstance<SoundManager> SoundManager::Instance;

void SoundManager::OnCreate() {
    // A refused duplicate leaves here, before it takes clips or adds sources.
    if (!Instance.Register(*this, OnDuplicate::DestroyNewcomerNow)) return;
    object()->KeepAcrossLoads();

    auto& clips = engine::AudioService::Of(runtime()).clips();
    auto take = [&](engine::AudioClipPtr& slot, const char* name) {
        if (!slot) slot = clips.Get(name);
    };
    take(backgroundMusic, "music");
    take(hitSound, "hit");
    take(winSound, "win");
    take(gameOverSound, "game_over");
    take(tickSound, "tick");
    take(rewardedSound, "reward");
    take(unlockSound, "unlock");
    take(clickSound, "click");

    music_ = object()->AddComponent<engine::AudioSource>();
    effects_ = object()->AddComponent<engine::AudioSource>();
    special_ = object()->AddComponent<engine::AudioSource>();
}

void SoundManager::PlayMusic() {
    musicWanted_ = true;
    auto* src = music_.get();
    if (!src || !HasBackgroundMusic() || IsMusicOff()) return;
    // A repeated call leaves running music alone; a different clip falls through and replaces it.
    if (src->isPlaying() && src->clip == backgroundMusic) return;
    src->clip = backgroundMusic;
    src->loop = true;
    src->volume = musicVolume;
    src->Play();
}

void SoundManager::StopMusic() {
    musicWanted_ = false;
    if (auto* src = music_.get()) src->Stop();
}

bool SoundManager::IsMusicPlaying() const {
    const auto* src = music_.get();
    return src && src->isPlaying();
}

void SoundManager::Forget(double now) const {
    // With a window of 0.25, a sound started at 10.0 still counts at 10.2 and is dropped at 10.25.
    std::erase_if(recent_, [&](double t) { return now - t >= autoScaleWindow; });
}

float SoundManager::AutoScale(float maxScale) const {
    Forget(time().time);
    // With a step of 0.35, two recent sounds give 1 / 1.7, about 0.59; none gives 1, so maxScale
    // decides.
    const float scale = 1.0f / (1.0f + autoScaleStep * static_cast<float>(recent_.size()));
    return std::min(scale, maxScale);
}

void SoundManager::PlaySound(const engine::AudioClipPtr& clip, bool special, bool autoScale, float maxScale) {
    if (!clip || clip->empty() || IsSoundOff()) return;
    // Worked out before the start time is added, so a sound never lowers itself.
    const float scale = autoScale ? AutoScale(maxScale) : maxScale;
    recent_.push_back(time().time);
    ++played_;
    if (special) {
        if (auto* src = special_.get()) {
            src->clip = clip;
            src->loop = false;
            src->volume = std::clamp(soundVolume * scale, 0.0f, 1.0f);
            src->Play();
        }
    } else if (auto* src = effects_.get()) {
        src->volume = soundVolume;
        src->PlayOnce(clip, scale);
    }
}

engine::Routine SoundManager::CRPlaySound(engine::AudioClipPtr clip, bool special, bool autoScale, float maxScale) {
    PlaySound(clip, special, autoScale, maxScale);
    // The wait depends on the clip alone, so a waiting routine keeps its timing even when sounds
    // are off.
    if (clip && !clip->empty()) co_await engine::Seconds(clip->length());
}

bool SoundManager::IsSoundOff() const { return settings().GetInt(SOUND_OFF_KEY, 0) == 1; }
bool SoundManager::IsMusicOff() const { return settings().GetInt(MUSIC_OFF_KEY, 0) == 1; }

void SoundManager::SetSoundOff(bool off) {
    settings().SetInt(SOUND_OFF_KEY, off ? 1 : 0);
    if (off) {
        if (auto* s = effects_.get()) s->Stop();
        if (auto* s = special_.get()) s->Stop();
    }
}

void SoundManager::SetMusicOff(bool off) {
    // Stored before PlayMusic runs, because PlayMusic reads the switch again and would return
    // early.
    settings().SetInt(MUSIC_OFF_KEY, off ? 1 : 0);
    if (off) {
        // Stops the source directly; StopMusic would also clear musicWanted_, and switching on
        // again would stay silent.
        if (auto* src = music_.get()) src->Stop();
    } else if (musicWanted_) {
        PlayMusic();
    }
}

}  // namespace platform
