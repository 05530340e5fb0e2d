#pragma once
// Simple animation: clips of position, rotation (Euler degrees) and scale keys on the
// object's local transform, played as named states. Code plays a state by name; a trigger
// starts its state from the beginning once. A state that ends goes on to its next state when
// it has one; a looping state never ends.
//
//   auto spin = AnimationClip::Spin(vec3(0, 1, 0), 180.0f);     // "spin forever"
//   animator->AddState("Idle", spin);
//   animator->AddState("Pop", AnimationClip::Pop(1.3f, 0.25f), "Idle");
//   animator->AddTrigger("Reward", "Pop");                        // SetTrigger("Reward")
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Maths.h"

namespace engine {

struct Key3 {
    float time = 0.0f;  // seconds from the clip's start
    vec3 value{0.0f};
};

struct AnimationClip {
    float length = 1.0f;  // seconds
    bool loop = false;
    // Each track is optional (empty: that part of the transform is left alone); keys in time
    // order, interpolated linearly, held before the first and after the last.
    std::vector<Key3> position;  // local position
    std::vector<Key3> rotation;  // local Euler angles, degrees
    std::vector<Key3> scale;     // local scale

    // A looping turn about `axis` at `degreesPerSecond`.
    static std::shared_ptr<AnimationClip> Spin(const vec3& axis, float degreesPerSecond);
    // Scale 1 → `peak` → 1 over `seconds`, once.
    static std::shared_ptr<AnimationClip> Pop(float peak, float seconds);

    static vec3 Sample(const std::vector<Key3>& keys, float t);
};

class Animator : public Component {
public:
    float speed = 1.0f;          // clip seconds per second
    bool unscaledTime = false;   // run on real time (menus while the game is paused)

    // Adds a state (the first one added is the default, played when the animator starts).
    // `next`: the state that follows when this one ends; empty stays on the last pose.
    void AddState(std::string name, std::shared_ptr<const AnimationClip> clip, std::string next = "");
    // A trigger that plays `state` from its start once.
    void AddTrigger(std::string trigger, std::string state);

    // Plays a state by name. A state that is already playing goes on without restarting; one
    // that has ended starts again. Unknown names are reported once and ignored.
    void Play(std::string_view state);
    // Plays a state from its start, even when it is already playing.
    void Restart(std::string_view state);
    // Starts the trigger's state from its beginning. Unknown triggers are reported once.
    void SetTrigger(std::string_view trigger);

    const std::string& currentState() const;
    bool IsPlaying(std::string_view state) const;
    // Seconds into the current state's clip.
    float stateTime() const { return time_; }
    bool HasState(std::string_view state) const { return Find(state) >= 0; }

protected:
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    struct State {
        std::string name;
        std::shared_ptr<const AnimationClip> clip;
        std::string next;
    };
    int Find(std::string_view state) const;
    void Enter(int state);
    void Apply();
    void Unknown(std::string_view kind, std::string_view name);

    std::vector<State> states_;
    std::vector<std::pair<std::string, std::string>> triggers_;
    std::vector<std::string> reported_;
    int current_ = -1;
    float time_ = 0.0f;
    bool ended_ = false;
};

}  // namespace engine
