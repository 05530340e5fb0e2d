#include "progress/RewardUIController.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Animator.h"
#include "engine/settings/SettingsStore.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiVisual.h"
#include "platform/SoundManager.h"
#include "progress/CoinManager.h"

namespace progress {

namespace {

void Show(const engine::Ref<engine::SceneObject>& o, bool shown) {
    if (auto* p = o.get()) p->SetLive(shown);
}

}  // namespace

void RewardUIController::Reward(int rewardValue) {
    if (isRewarding_) return;
    if (!StartRoutine(CRReward(rewardValue)))
        log().Warning("[RewardUIController] the reward panel is inactive; the reward animation does not start");
}

void RewardUIController::Close() {
    if (isRewarding_) return;
    object()->SetLive(false);
}

engine::Routine RewardUIController::CRReward(int rewardValue) {
    // 1.
    isRewarding_ = true;
    credited_ = false;
    pending_ = rewardValue;
    if (const CoinManager* coins = CoinManager::Instance(runtime())) initialCoins_ = coins->initialCoins;
    Show(congratsText, false);
    Show(reward, false);
    Show(sunburst, false);
    Show(closeButton, false);
    Show(animatedGiftBox, true);
    SetGiftAlpha(1.0f);
    double start = time().time;

    // 2. Shake.
    while (time().time - start < 2.0) {
        if (auto* box = animatedGiftBox.get()) {
            engine::Transform* t = box->transform();
            t->SetLocalAngles({0.0f, 0.0f, random().FloatInclusive(-10.0f, 10.0f)});
            const float a = random().FloatInclusive(0.9f, 1.3f);
            const float b = random().FloatInclusive(0.9f, 1.3f);
            const float c = random().FloatInclusive(0.9f, 1.3f);
            t->SetLocalScale({a, b, c});
        }
        co_await engine::Seconds(0.07);
    }

    // 3, 4. Burst: three quarters of the way to 20 times, then the reward appears.
    start = time().time;
    const engine::vec3 s0 = animatedGiftBox ? animatedGiftBox->transform()->localScale() : engine::vec3(1.0f);
    while (time().time - start < 0.15) {
        const float f = std::clamp(static_cast<float>((time().time - start) / 0.2), 0.0f, 1.0f);
        if (auto* box = animatedGiftBox.get()) box->transform()->SetLocalScale(glm::mix(s0, engine::vec3(20.0f), f));
        SetGiftAlpha(1.0f - f);  // the box bursts into the light rather than filling the screen
        co_await engine::NextFrame();
    }
    Show(animatedGiftBox, false);
    Show(reward, true);

    // 5. Count.
    for (int i = 1; i <= rewardValue; ++i) {
        if (auto* t = rewardText.get()) t->text = std::to_string(i);
        PlaySound(/*tick=*/true);
        co_await engine::Seconds(0.03);
    }

    // 6. Credit.
    Credit(rewardValue);
    co_await engine::Seconds(0.2);

    // 7. Celebrate.
    PlaySound(/*tick=*/false);
    Show(congratsText, true);
    Show(sunburst, true);
    if (auto* r = reward.get())
        if (auto* anim = r->GetComponent<engine::Animator>()) anim->SetTrigger("Reward");
    co_await engine::Seconds(3.0);

    // 8.
    isRewarding_ = false;
    Show(closeButton, true);
}

void RewardUIController::Credit(int amount) {
    if (credited_) return;
    credited_ = true;
    if (auto* coins = CoinManager::Instance(runtime())) {
        coins->AddCoins(amount);
        return;
    }
    // No coin manager (the game is closing under the animation): the stored balance still
    // gets the coins, so a reward that was promised is never lost.
    CoinManager::AddToStored(settings(), amount, initialCoins_);
    log().Warning("[RewardUIController] no CoinManager; " + std::to_string(amount) +
                  " coins are added to the stored balance directly");
}

void RewardUIController::OnDisabled() {
    // The routine ends with the panel. Coins promised by a reward that was cut short (the scene
    // left mid-animation) are still credited, once.
    if (isRewarding_) {
        Credit(pending_);
        isRewarding_ = false;
    }
}

void RewardUIController::OnEnabled() {
    // A panel opened again after a cut-short animation must still be closable.
    if (!isRewarding_) Show(closeButton, true);
}

void RewardUIController::SetGiftAlpha(float alpha) {
    if (auto* box = animatedGiftBox.get())
        if (auto* g = box->GetComponent<engine::UiVisual>()) g->color.a = alpha;
}

void RewardUIController::PlaySound(bool tick) {
    platform::SoundManager* sound = platform::SoundManager::Instance(runtime());
    if (!sound) return;
    const engine::AudioClipPtr& clip = tick ? sound->tickSound : sound->rewardedSound;
    // Ordinary sound, automatic volume scaling, at most full volume.
    sound->StartRoutine(sound->CRPlaySound(clip, /*special=*/false, /*autoScale=*/true, 1.0f));
}

}  // namespace progress
