#pragma once
// The audio module: the clip library, the master volume and the mixer of every playing voice.
//
// Output. Silent by default: playback still advances by the frame's unscaled time at the end
// of each frame, so sources end on time and tests can check their states without a sound
// device. OpenDevice switches to the SDL output (the windowed loop asks for it); then the
// device's callback pulls the mix and advances playback in real time. A device that goes away
// (unplugged headphones, a stopped sound server) drops back to the silent output, where every
// voice goes on in time; when a device comes back it is opened again and the music goes on
// from where it is.
//
// Threads. The voices and the master volume live behind one mutex. The main thread takes it
// to start, change, pause, stop and query voices; the device's callback takes it for one
// buffer (about 21 ms of sound, well under a millisecond of mixing). The callback never
// allocates or releases anything: it reads clips, advances positions and marks voices done;
// the main thread drops done voices at the end of the frame.
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Runtime.h"

union SDL_Event;

namespace engine {

class AudioService final : public Service {
public:
    explicit AudioService(Runtime& runtime);
    ~AudioService() override;

    // The runtime's audio service, created (silent) on first use.
    static AudioService& Of(Runtime& runtime);

    // Opens the SDL sound device; when none opens, logs one line and stays silent. True when a
    // device plays.
    bool OpenDevice();
    // Back to the silent output; a device coming back is no longer opened.
    void CloseDevice();
    bool deviceOpen() const { return device_ != 0; }
    // The SDL id of the open device (0: silent), to match device events.
    std::uint32_t deviceId() const { return device_; }
    // Takes SDL's audio device events (others are ignored): the open device removed drops to
    // the silent output; a playback device added reopens one while the game wants sound.
    void HandleEvent(const SDL_Event& e);
    // The sound driver that plays ("pulseaudio", "alsa", "disk", ...); empty while silent.
    const std::string& driver() const { return driver_; }

    // Scales every voice, like the listener's volume: 0 silent, 1 full. Kept as given; the mix
    // applies it clamped to 0..1.
    void SetMasterVolume(float volume);
    float masterVolume() const;

    AudioClipLibrary& clips() { return clips_; }
    // The library's clip of that name (an unknown name logs once and gives an empty clip).
    AudioClipPtr Clip(std::string_view name) const { return clips_.Get(name); }

    // Mixes `frames` frames of every playing voice into `out` (interleaved, `channels` samples
    // a frame, overwritten, clamped to -1..1) and advances them. The device callback uses it;
    // tests call it on the silent output.
    void Mix(float* out, int frames, int channels);
    // Advances every playing voice by `seconds` without making sound (the silent output).
    void Advance(double seconds);
    // Voices playing and not paused.
    int playingVoiceCount() const;

    // Where each sound was first heard in the output: its clip and the output frame (frames
    // mixed since the service began) its first sample went to. Kept for the first kHeardLimit
    // voices, so a recording of the output can be checked against the game's moments.
    struct HeardSound {
        std::string clip;
        std::int64_t frame;
    };
    static constexpr std::size_t kHeardLimit = 1000;
    const std::vector<HeardSound>& heardSounds() const { return heard_; }
    // Frames mixed so far (the output's length in frames).
    std::int64_t mixedFrames() const;

    // --- Voices, as AudioSource uses them --------------------------------------------------
    using OwnerId = std::uint64_t;
    struct VoiceParams {
        float volume = 1.0f;  // 0..1
        float pitch = 1.0f;   // playback rate, 0..4
        bool loop = false;    // applies to the owner's main voice only
        bool mute = false;    // silent, still advancing
    };
    struct OwnerState {
        bool playing = false;  // some voice of the owner plays and is not paused
        bool paused = false;   // some voice of the owner is paused
        double time = 0.0;     // seconds into the main voice's clip; 0 when it is not playing
    };
    // A fresh id for a source's voices.
    OwnerId NewOwner();
    // Starts `clip` for `owner`: the main voice replaces the owner's previous one; a one-shot
    // is added beside it, its volume scaled by `volumeScale`. An empty clip starts nothing.
    void Start(OwnerId owner, const AudioClipPtr& clip, const VoiceParams& params, bool oneShot, float volumeScale = 1.0f);
    void SetParams(OwnerId owner, const VoiceParams& params);
    void SetPaused(OwnerId owner, bool paused);
    // Ends every voice of the owner at once.
    void StopAll(OwnerId owner);
    OwnerState State(OwnerId owner) const;

    void OnEndOfFrame() override;

private:
    struct Voice {
        OwnerId owner;
        AudioClipPtr clip;
        double position;  // in clip samples
        float volume, scale, pitch;
        bool loop, mute, paused, oneShot;
        bool done = false;
        std::int64_t heardAt = -1;  // output frame of its first mixed sample; -1: not yet
        bool noted = false;         // heardAt copied into heard_
    };
    void AdvanceVoice(Voice& v, double frames);
    void DropDevice();  // closes the SDL device, keeping the wish for one
    // Logs why sounds play silently, once until a device plays again: devices announced one by
    // one may each fail to open.
    void SayOnce(const std::string& line);
    static void DeviceCallback(void* self, std::uint8_t* stream, int bytes);

    Runtime& runtime_;
    AudioClipLibrary clips_;
    mutable std::mutex mutex_;    // guards voices_ and master_
    std::vector<Voice> voices_;
    float master_ = 1.0f;
    std::int64_t mixed_ = 0;      // frames mixed, guarded by mutex_
    std::vector<HeardSound> heard_;  // main thread only
    OwnerId nextOwner_ = 1;
    std::uint32_t device_ = 0;    // SDL audio device id; 0: silent
    bool wanted_ = false;         // OpenDevice was asked for and CloseDevice not since
    bool subsystem_ = false;      // SDL's audio is started (it then reports devices coming and going)
    bool silenceSaid_ = false;
    int deviceChannels_ = 2;
    std::string driver_;
};

}  // namespace engine
