/*
 * Finds clips by name from three sources in turn: the library's own list, the process-wide batch
 * started by PrepareBuiltInClips, and synthesis on the spot. What Find gets from the last two is
 * kept in clips_, so a name gives the same object until Add replaces it. The mutex guards only the
 * handle to the batch; readers copy the handle and wait outside the lock.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <future>
#include <mutex>
#include <system_error>

#include "engine/base/Log.h"

namespace engine {

namespace {

// The built-in clips made on PrepareBuiltInClips' thread, shared by every library: they are
// immutable. The future's shared state joins the thread at exit.
struct PreparedClips {
    std::mutex mutex;
    std::shared_future<std::vector<AudioClipPtr>> clips;
};

PreparedClips& Prepared() {
    static PreparedClips prepared;
    return prepared;
}

// The prepared clip of that name once preparing has started (waiting for it); null otherwise.
AudioClipPtr TakePrepared(std::string_view name) {
    std::shared_future<std::vector<AudioClipPtr>> clips;
    {
        std::lock_guard lock(Prepared().mutex);
        clips = Prepared().clips;
    }
    if (!clips.valid()) return nullptr;
    // get() waits for the whole batch, so even an unknown name blocks here until the thread is
    // done.
    for (const AudioClipPtr& c : clips.get())
        if (c->name == name) return c;
    return nullptr;
}

}  // namespace

void PrepareBuiltInClips() {
    std::lock_guard lock(Prepared().mutex);
    // The future stays valid after the batch is finished, so this also turns away calls that come
    // later.
    if (Prepared().clips.valid()) return;
    try {
        Prepared().clips = std::async(std::launch::async, [] {
            std::vector<AudioClipPtr> made;
            // The optional is dereferenced unchecked, so SynthesiseBuiltInClip must know each name
            // that BuiltInClipNames lists.
            for (std::string_view name : BuiltInClipNames())
                made.push_back(std::make_shared<const AudioClip>(std::move(*SynthesiseBuiltInClip(name))));
            return made;
        }).share();
    } catch (const std::system_error&) {
        // No thread to be had: each library makes its clips on the spot, as without this call.
    }
}

void FinishPreparingClips() {
    std::shared_future<std::vector<AudioClipPtr>> clips;
    {
        std::lock_guard lock(Prepared().mutex);
        clips = Prepared().clips;
    }
    if (clips.valid()) clips.wait();
}

// Level 0.5 becomes 16384 and -1.0 becomes -32768; 1.0 would give 32768, one past the 16-bit
// range, and is clamped to 32767.
std::vector<std::int16_t> AudioClip::Samples(const std::vector<float>& levels) {
    std::vector<std::int16_t> out(levels.size());
    for (std::size_t i = 0; i < levels.size(); ++i)
        out[i] = static_cast<std::int16_t>(std::clamp(std::lround(levels[i] * kSampleScale), -32768l, 32767l));
    return out;
}

AudioClipPtr AudioClipLibrary::Find(std::string_view name) const {
    for (const auto& c : clips_)
        if (c->name == name) return c;
    if (AudioClipPtr prepared = TakePrepared(name)) {
        clips_.push_back(prepared);
        return prepared;
    }
    if (std::optional<AudioClip> made = SynthesiseBuiltInClip(name)) {
        clips_.push_back(std::make_shared<const AudioClip>(std::move(*made)));
        return clips_.back();
    }
    return nullptr;
}

AudioClipPtr AudioClipLibrary::Get(std::string_view name) const {
    if (AudioClipPtr c = Find(name)) return c;
    if (std::find(reported_.begin(), reported_.end(), name) == reported_.end()) {
        reported_.emplace_back(name);
        if (log_) log_->Warning("Audio: no clip named \"" + std::string(name) + "\"; it plays silently.");
    }
    // The empty clip is not kept in clips_, so a clip added later under this name is found by the
    // next Get.
    auto empty = std::make_shared<AudioClip>();
    empty->name = std::string(name);
    return empty;
}

// Answers from the names alone, without synthesising a clip or waiting for the batch.
bool AudioClipLibrary::Has(std::string_view name) const {
    if (std::any_of(clips_.begin(), clips_.end(), [&](const AudioClipPtr& c) { return c->name == name; })) return true;
    const auto builtIn = BuiltInClipNames();
    return std::find(builtIn.begin(), builtIn.end(), name) != builtIn.end();
}

void AudioClipLibrary::Add(AudioClipPtr clip) {
    if (!clip) return;
    // Only the library's pointer changes; whoever holds the old clip keeps it alive. Find searches
    // this list first, so an added clip also takes the place of a built-in one.
    for (auto& c : clips_)
        if (c->name == clip->name) {
            c = std::move(clip);
            return;
        }
    clips_.push_back(std::move(clip));
}

void AudioClipLibrary::Preload() const {
    for (std::string_view name : BuiltInClipNames()) Find(name);
}

std::vector<std::string> AudioClipLibrary::names() const {
    std::vector<std::string> out;
    for (std::string_view n : BuiltInClipNames()) out.emplace_back(n);
    for (const auto& c : clips_)
        if (std::find(out.begin(), out.end(), c->name) == out.end()) out.push_back(c->name);
    return out;
}

}  // namespace engine
