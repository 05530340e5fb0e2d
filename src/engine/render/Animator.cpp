/*
 * Plays keyframed clips on the object's local transform as a small state machine. Playback lives
 * in three fields: the index of the current state, the seconds into its clip and whether it has
 * ended. Play, Restart and SetTrigger look a name up and go through Enter, which resets those
 * fields and shows the first pose at once. OnFrame then moves the clock, wraps or ends the clip,
 * and writes the pose through Apply. Names are looked up when used, so a state may refer to a next
 * state that is added later.
 */
#include "engine/render/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"

namespace engine {

std::shared_ptr<AnimationClip> AnimationClip::Spin(const vec3& axis, float degreesPerSecond) {
    auto c = std::make_shared<AnimationClip>();
    const float period = std::abs(degreesPerSecond) > 1e-6f ? 360.0f / std::abs(degreesPerSecond) : 1.0f;
    c->length = period;
    c->loop = true;
    const vec3 dir = glm::length(axis) > 0.0f ? glm::normalize(axis) : vec3(0, 1, 0);
    // The period comes from the absolute speed, so the direction has to go into the key angles. At
    // -90 degrees per second about y, the clip lasts 4 seconds with keys 0, -90, -180, -270 and
    // -360; the last pose equals the first, so the loop has no jump.
    const float sign = degreesPerSecond < 0.0f ? -1.0f : 1.0f;
    // Quarter turns keep every key step well below 180 degrees.
    for (int i = 0; i <= 4; ++i) c->rotation.push_back({period * i / 4.0f, dir * (sign * 90.0f * i)});
    return c;
}

std::shared_ptr<AnimationClip> AnimationClip::Pop(float peak, float seconds) {
    auto c = std::make_shared<AnimationClip>();
    c->length = seconds;
    // With peak 1.3 over 0.25 seconds, the scale reaches 1.3 at 0.1 and is back to 1 at 0.25.
    c->scale = {{0.0f, vec3(1.0f)}, {seconds * 0.4f, vec3(peak)}, {seconds, vec3(1.0f)}};
    return c;
}

vec3 AnimationClip::Sample(const std::vector<Key3>& keys, float t) {
    // Zero would collapse the object if used as a scale, so Apply skips empty tracks before
    // sampling.
    if (keys.empty()) return vec3(0.0f);
    if (t <= keys.front().time) return keys.front().value;
    // The first key later than t closes the interval, and the key before it opens it. Keys of 10
    // at 0 s and 20 at 2 s give 12.5 at 0.5 s.
    for (std::size_t i = 1; i < keys.size(); ++i)
        if (t < keys[i].time) {
            const Key3& a = keys[i - 1];
            const Key3& b = keys[i];
            const float span = b.time - a.time;
            return span > 0.0f ? a.value + (b.value - a.value) * ((t - a.time) / span) : b.value;
        }
    return keys.back().value;
}

// Adding a name again replaces its clip and next state in place. Indices never shift, so current_
// stays valid even while that state plays.
void Animator::AddState(std::string name, std::shared_ptr<const AnimationClip> clip, std::string next) {
    for (auto& s : states_)
        if (s.name == name) {
            s.clip = std::move(clip);
            s.next = std::move(next);
            return;
        }
    states_.push_back({std::move(name), std::move(clip), std::move(next)});
}

void Animator::AddTrigger(std::string trigger, std::string state) {
    for (auto& t : triggers_)
        if (t.first == trigger) {
            t.second = std::move(state);
            return;
        }
    triggers_.emplace_back(std::move(trigger), std::move(state));
}

int Animator::Find(std::string_view state) const {
    for (std::size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == state) return static_cast<int>(i);
    return -1;
}

void Animator::Unknown(std::string_view kind, std::string_view name) {
    // The kind is part of the key, so a state and a trigger of the same name are each reported
    // once.
    const std::string key = std::string(kind) + ":" + std::string(name);
    if (std::find(reported_.begin(), reported_.end(), key) != reported_.end()) return;
    reported_.push_back(key);
    log().Warning("Animator on \"" + object()->name() + "\" has no " + std::string(kind) + " \"" + std::string(name) +
                  "\".");
}

void Animator::Enter(int state) {
    current_ = state;
    time_ = 0.0f;
    ended_ = false;
    Apply();
}

void Animator::Play(std::string_view state) {
    const int i = Find(state);
    if (i < 0) return Unknown("state", state);
    if (i == current_ && !ended_) return;
    Enter(i);
}

void Animator::Restart(std::string_view state) {
    const int i = Find(state);
    if (i < 0) return Unknown("state", state);
    Enter(i);
}

void Animator::SetTrigger(std::string_view trigger) {
    // The target state is looked up only now; if it is absent, the warning names the state and not
    // the trigger.
    for (const auto& [name, state] : triggers_)
        if (name == trigger) return Restart(state);
    Unknown("trigger", trigger);
}

// The reference points into states_, so adding a new state can invalidate it.
const std::string& Animator::currentState() const {
    static const std::string none;
    return current_ >= 0 ? states_[static_cast<std::size_t>(current_)].name : none;
}

bool Animator::IsPlaying(std::string_view state) const {
    return current_ >= 0 && !ended_ && states_[static_cast<std::size_t>(current_)].name == state;
}

void Animator::OnFirstFrame() {
    // A state played before the first frame is kept; the default fills in only when none was
    // chosen.
    if (current_ < 0 && !states_.empty()) Enter(0);
}

void Animator::Apply() {
    if (current_ < 0) return;
    const auto& clip = states_[static_cast<std::size_t>(current_)].clip;
    if (!clip) return;
    Transform* t = transform();
    if (!clip->position.empty()) t->SetLocalPosition(AnimationClip::Sample(clip->position, time_));
    if (!clip->rotation.empty()) t->SetLocalAngles(AnimationClip::Sample(clip->rotation, time_));
    if (!clip->scale.empty()) t->SetLocalScale(AnimationClip::Sample(clip->scale, time_));
}

void Animator::OnFrame() {
    if (current_ < 0 || ended_) return;
    const auto& state = states_[static_cast<std::size_t>(current_)];
    const float dt = (unscaledTime ? time().realFrameSeconds : time().frameSeconds) * speed;
    // The floor keeps the divisor of fmod above zero. A state without a clip has length 0, so it
    // ends on its first frame and passes to its next state.
    const float length = state.clip ? std::max(state.clip->length, 1e-4f) : 0.0f;
    time_ += dt;
    if (state.clip && state.clip->loop) {
        time_ = std::fmod(time_, length);
        // fmod keeps the sign, so playing backwards can give -0.5 in a clip of 2 seconds, which
        // becomes 1.5.
        if (time_ < 0.0f) time_ += length;
    } else if (time_ >= length) {
        // Time past the end is dropped, not carried into the next state.
        time_ = length;
        Apply();  // land exactly on the last pose
        // Set before Enter, which clears it again; the other way round, the next state would be
        // frozen at its start.
        ended_ = true;
        if (!state.next.empty()) {
            const int next = Find(state.next);
            if (next >= 0) Enter(next);
            else Unknown("state", state.next);
        }
        return;
    }
    Apply();
}

}  // namespace engine
