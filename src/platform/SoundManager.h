#pragma once
// The game's music and sounds: a looping background music, the named effect sounds, and the
// player's sound and music switches, kept in the stored settings. One instance lives for the
// whole run and survives scene loads; a later duplicate destroys its own object at creation.
//
// Ordinary sounds overlap one another. A special sound plays on a voice of its own and
// replaces the special sound before it, so a jingle is never cut by the effects around it.
// Automatic volume scaling lowers a new sound while others started shortly before still
// sound, so bursts (a reward's ticks) do not pile up into clipping; the scale never passes
// the caller's maximum.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "platform/SingleInstance.h"
#include "platform/StoredKeys.h"

namespace engine {
class AudioSource;
}

namespace platform {

class SoundManager : public engine::Component {
public:
    // Stored-settings keys (int 1 = off, missing or 0 = on).
    static constexpr const char* SOUND_OFF_KEY = platform::keys::kSoundOff;
    static constexpr const char* MUSIC_OFF_KEY = platform::keys::kMusicOff;

    // The runtime's live instance: `Instance(runtime)`, null when there is none.
    static SingleInstance<SoundManager> Instance;

    // Clips, taken from the clip library at creation unless the scene set them; empty: silent.
    engine::AudioClipPtr backgroundMusic;  // "music", looped
    engine::AudioClipPtr hitSound;         // "hit": a launch
    engine::AudioClipPtr winSound;         // "win": a completed hole
    engine::AudioClipPtr gameOverSound;    // "game_over"
    engine::AudioClipPtr tickSound;        // "tick": a counted coin
    engine::AudioClipPtr rewardedSound;    // "reward": a reward credited
    engine::AudioClipPtr unlockSound;      // "unlock": a character unlocked
    engine::AudioClipPtr clickSound;       // "click": a button

    float musicVolume = 0.45f;      // 0..1
    float soundVolume = 1.0f;       // 0..1, before the per-sound scale
    float autoScaleWindow = 0.25f;  // seconds: sounds started this recently count as still sounding
    float autoScaleStep = 0.35f;    // each such sound lowers a new one's scale by this share

    bool HasBackgroundMusic() const { return backgroundMusic && !backgroundMusic->empty(); }
    // Starts the music looping (from its start unless it already plays). While music is
    // switched off it is only remembered, and starts when music is switched on.
    void PlayMusic();
    // Stops the music and forgets that it was wanted.
    void StopMusic();
    bool IsMusicPlaying() const;

    // Plays `clip` once, unless sounds are off or the clip is empty. `special`: on the special
    // voice (see above). `autoScale`: scaled by AutoScale(maxScale), else by `maxScale`.
    void PlaySound(const engine::AudioClipPtr& clip, bool special = false, bool autoScale = true,
                   float maxScale = 1.0f);
    // PlaySound as a routine that ends when the clip has sounded to its end (game seconds);
    // start it on the sound manager (`StartRoutine`) or await it from another routine.
    engine::Routine CRPlaySound(engine::AudioClipPtr clip, bool special = false, bool autoScale = true,
                                float maxScale = 1.0f);
    // The volume scale a sound started now would get, at most `maxScale`.
    float AutoScale(float maxScale = 1.0f) const;
    // Sounds started since creation (ordinary and special), for tests and the report.
    int soundsPlayed() const { return played_; }

    bool IsSoundOff() const;
    bool IsMusicOff() const;
    // Switches, stored at once; switching music off stops it, on resumes wanted music.
    void SetSoundOff(bool off);
    void SetMusicOff(bool off);
    void ToggleSound() { SetSoundOff(!IsSoundOff()); }
    void ToggleMusic() { SetMusicOff(!IsMusicOff()); }

protected:
    void OnCreate() override;

private:
    void Forget(double now) const;

    engine::Ref<engine::AudioSource> music_, effects_, special_;
    mutable std::vector<double> recent_;  // start times (game seconds) of recent sounds
    bool musicWanted_ = false;
    int played_ = 0;
};

}  // namespace platform
