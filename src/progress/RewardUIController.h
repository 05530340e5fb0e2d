#pragma once
// The reward panel's animation: a gift box shakes for 2 s and bursts (fading as it grows), the
// reward counts up coin by coin with a tick, the coins are credited once, then a
// congratulation with a sunburst shows for 3 s. Reward and Close are refused while it runs;
// the panel stays open after it until Close. All times are game seconds.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class SceneObject;
class Text;
}  // namespace engine

namespace progress {

class RewardUIController : public engine::Component {
public:
    engine::Ref<engine::SceneObject> animatedGiftBox;  // shakes and bursts
    engine::Ref<engine::SceneObject> congratsText;     // shown at the end
    engine::Ref<engine::SceneObject> sunburst;         // shown at the end, behind the reward
    engine::Ref<engine::SceneObject> reward;           // the shown reward; its animator has a "Reward" trigger
    engine::Ref<engine::Text> rewardText;              // the counted-up amount
    // Hidden while the animation runs (Close is refused then anyway); may be empty.
    engine::Ref<engine::SceneObject> closeButton;

    // True while the animation runs.
    bool isRewarding() const { return isRewarding_; }
    // Starts the animation for `rewardValue` coins; refused while one runs.
    void Reward(int rewardValue);
    // Deactivates the panel's object; refused while the animation runs.
    void Close();

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    engine::Routine CRReward(int rewardValue);
    void Credit(int amount);
    void PlaySound(bool tick);
    void SetGiftAlpha(float alpha);

    bool isRewarding_ = false;
    bool credited_ = true;  // the running animation's coins have been credited
    int pending_ = 0;       // the running animation's amount
    int initialCoins_ = 0;  // the coin manager's first balance, should it be gone at the credit
};

}  // namespace progress
