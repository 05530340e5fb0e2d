/*
 * Keeps a list of voices and turns them into sound, or only into elapsed time while no SDL device
 * is open. Start adds voices; then either the device callback pulls them through Mix, or
 * OnEndOfFrame moves them with Advance. Both go through AdvanceVoice, so a voice wraps or ends by
 * the same rule either way. It is only marked done there, and leaves the list in OnEndOfFrame at
 * the latest. The list, the master volume and the frame counter are shared with the callback's
 * thread under mutex_.
 */
#include "engine/audio/AudioService.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kMaxPitch = 4.0f;

// The finite test comes first because std::clamp lets NaN through. A pitch of 9 becomes 4, while a
// NaN or infinite pitch becomes the fallback, 1.
float Sane(float v, float lo, float hi, float fallback) { return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback; }
}  // namespace

AudioService::AudioService(Runtime& runtime) : runtime_(runtime), clips_(&runtime.log()) {}

// The callback holds a raw pointer to this object, so the device has to close before the members
// are destroyed.
AudioService::~AudioService() { CloseDevice(); }

AudioService& AudioService::Of(Runtime& runtime) {
    if (auto* s = runtime.GetService<AudioService>()) return *s;
    return *runtime.AddService<AudioService>(runtime);
}

bool AudioService::OpenDevice() {
    // Set before anything can fail, so that HandleEvent tries again when a playback device is
    // added.
    wanted_ = true;
    if (device_) return true;
    if (!subsystem_) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            SayOnce(std::string("Audio: no sound driver (") + SDL_GetError() + "); sounds play silently.");
            return false;
        }
        subsystem_ = true;  // kept while sound is wanted, so a device plugged in later is heard
    }
    SDL_AudioSpec want{}, have{};
    want.freq = kAudioSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = [](void* self, Uint8* stream, int bytes) { DeviceCallback(self, stream, bytes); };
    want.userdata = this;
    // No allowed changes: SDL converts to whatever the hardware wants.
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id == 0) {
        SayOnce(std::string("Audio: no sound device (") + SDL_GetError() + "); sounds play silently.");
        return false;
    }
    // Lets the next loss of sound be logged again.
    silenceSaid_ = false;
    deviceChannels_ = have.channels;
    device_ = id;
    // SDL opens a device paused, so the callback first runs after deviceChannels_ is set.
    SDL_PauseAudioDevice(id, 0);
    driver_ = SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?";
    runtime_.log().Info("Audio: playing on \"" + driver_ + "\".");
    return true;
}

void AudioService::SayOnce(const std::string& line) {
    if (!silenceSaid_) runtime_.log().Info(line);
    silenceSaid_ = true;
}

// Must not be called with mutex_ held: closing waits for the callback, which may itself be waiting
// for that mutex in Mix.
void AudioService::DropDevice() {
    if (!device_) return;
    SDL_CloseAudioDevice(device_);  // waits for a running callback
    device_ = 0;
    driver_.clear();
}

void AudioService::CloseDevice() {
    wanted_ = false;
    DropDevice();
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_ = false;
}

void AudioService::HandleEvent(const SDL_Event& e) {
    // On removal SDL puts the opened device's id in which; on addition it is a device index, so
    // the other branch does not compare it.
    if (e.type == SDL_AUDIODEVICEREMOVED && !e.adevice.iscapture && device_ && e.adevice.which == device_) {
        DropDevice();
        SayOnce("Audio: the sound device went away; sounds play silently until one comes back.");
    } else if (e.type == SDL_AUDIODEVICEADDED && !e.adevice.iscapture && wanted_ && !device_) {
        OpenDevice();
    }
}

void AudioService::DeviceCallback(void* self, std::uint8_t* stream, int bytes) {
    auto* s = static_cast<AudioService*>(self);
    const int channels = std::max(1, s->deviceChannels_);
    // With two channels, 8192 bytes are 2048 floats, or 1024 frames.
    s->Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float)) / channels, channels);
}

void AudioService::SetMasterVolume(float volume) {
    // NaN would survive the clamp in Mix and spoil the output.
    if (!std::isfinite(volume)) {
        runtime_.log().Warning("Audio: master volume is not a number; it stays as it was.");
        return;
    }
    std::lock_guard lock(mutex_);
    master_ = volume;
}

float AudioService::masterVolume() const {
    std::lock_guard lock(mutex_);
    return master_;
}

// Position counts clip samples, so pitch 2 covers two of them per output frame. The remainder
// keeps the overshoot: a looping clip of 100 samples at position 98 with pitch 4 reaches 102 and
// wraps to 2, and a long step over several loops works too. The clip must not be empty, which
// Start ensures. At pitch 0 the voice stays where it is and does not end by itself.
void AudioService::AdvanceVoice(Voice& v, double frames) {
    const double n = static_cast<double>(v.clip->samples.size());
    v.position += frames * v.pitch;
    if (v.position < n) return;
    if (v.loop && !v.oneShot) v.position = std::fmod(v.position, n);
    else v.done = true;
}

void AudioService::Mix(float* out, int frames, int channels) {
    if (!out || frames <= 0 || channels <= 0) return;
    std::fill(out, out + static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels), 0.0f);
    std::lock_guard lock(mutex_);
    const float master = std::clamp(master_, 0.0f, 1.0f);
    for (Voice& v : voices_) {
        if (v.done || v.paused) continue;
        // A muted voice still runs through the loop below, so its position moves on.
        const float gain = v.mute ? 0.0f : v.volume * v.scale * master;
        const AudioClip& clip = *v.clip;
        const std::size_t n = clip.samples.size();
        const bool wraps = v.loop && !v.oneShot;
        // mixed_ grows only after the voice loop, so this is the first frame of the current
        // buffer.
        if (v.heardAt < 0) v.heardAt = mixed_;
        for (int f = 0; f < frames; ++f) {
            const std::size_t i = static_cast<std::size_t>(v.position);
            const float frac = static_cast<float>(v.position - static_cast<double>(i));
            const float at = clip.level(i);
            // Linear interpolation: at position 2.25, between levels 0.4 and 0.8, the result is
            // 0.5 before gain. After the last sample a looping voice blends into its first one,
            // and others blend into silence.
            const float next = i + 1 < n ? clip.level(i + 1) : (wraps ? clip.level(0) : 0.0f);
            const float sample = gain * (at + (next - at) * frac);
            float* frame = out + static_cast<std::size_t>(f) * static_cast<std::size_t>(channels);
            for (int c = 0; c < channels; ++c) frame[c] += sample;
            AdvanceVoice(v, 1.0);
            if (v.done) break;
        }
    }
    mixed_ += frames;
    // Voices add up past full scale: 0.7 plus 0.6 is cut to 1.
    for (float* p = out, *e = out + static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels); p != e; ++p)
        *p = std::clamp(*p, -1.0f, 1.0f);
}

void AudioService::Advance(double seconds) {
    // Written as a negated test so that NaN is turned away too.
    if (!(seconds > 0)) return;
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_)
        if (!v.done && !v.paused) AdvanceVoice(v, seconds * kAudioSampleRate);
}

int AudioService::playingVoiceCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.done && !v.paused; }));
}

std::int64_t AudioService::mixedFrames() const {
    std::lock_guard lock(mutex_);
    return mixed_;
}

AudioService::OwnerId AudioService::NewOwner() { return nextOwner_++; }

void AudioService::Start(OwnerId owner, const AudioClipPtr& clip, const VoiceParams& p, bool oneShot, float volumeScale) {
    if (!oneShot) {
        std::lock_guard lock(mutex_);
        // Done before the empty-clip check, so starting an empty main clip still ends the previous
        // one.
        std::erase_if(voices_, [&](const Voice& v) { return v.owner == owner && !v.oneShot; });
    }
    if (!clip || clip->empty()) return;
    Voice v{owner, clip, 0.0,
            Sane(p.volume, 0, 1, 0), Sane(volumeScale, 0, 1, 0), Sane(p.pitch, 0, kMaxPitch, 1),
            p.loop, p.mute, false, oneShot};
    std::lock_guard lock(mutex_);
    voices_.push_back(std::move(v));
}

// One-shots are changed too, but scale is left alone, so each keeps the factor it was started
// with.
void AudioService::SetParams(OwnerId owner, const VoiceParams& p) {
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_)
        if (v.owner == owner) {
            v.volume = Sane(p.volume, 0, 1, 0);
            v.pitch = Sane(p.pitch, 0, kMaxPitch, 1);
            v.loop = p.loop;
            v.mute = p.mute;
        }
}

void AudioService::SetPaused(OwnerId owner, bool paused) {
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_)
        if (v.owner == owner) v.paused = paused;
}

void AudioService::StopAll(OwnerId owner) {
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [&](const Voice& v) { return v.owner == owner; });
}

// Both flags can be true at once, when a one-shot starts while the owner's other voices are
// paused.
AudioService::OwnerState AudioService::State(OwnerId owner) const {
    OwnerState s;
    std::lock_guard lock(mutex_);
    for (const Voice& v : voices_) {
        if (v.owner != owner || v.done) continue;
        s.playing = s.playing || !v.paused;
        s.paused = s.paused || v.paused;
        if (!v.oneShot) s.time = v.position / kAudioSampleRate;
    }
    return s;
}

void AudioService::OnEndOfFrame() {
    // With a device open the callback already moves the voices, and advancing here as well would
    // count the time twice.
    if (!device_) Advance(runtime_.time().realFrameSeconds);
    std::lock_guard lock(mutex_);
    // Has to come before the erase below, since a short sound can be first heard and finished
    // between two frames.
    for (Voice& v : voices_)
        if (v.heardAt >= 0 && !v.noted) {
            v.noted = true;
            if (heard_.size() < kHeardLimit) heard_.push_back({v.clip->name, v.heardAt});
        }
    std::erase_if(voices_, [](const Voice& v) { return v.done; });
}

}  // namespace engine
