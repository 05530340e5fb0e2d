#include "progress/CoinManager.h"

#include <algorithm>
#include <climits>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/settings/SettingsStore.h"
#include "platform/GameServices.h"
#include "platform/StoredKeys.h"

namespace progress {

namespace {

engine::Event<int> WithNoOpHandler() {
    engine::Event<int> e;
    e.Add(+[](int) {});
    return e;
}

}  // namespace

platform::SingleInstance<CoinManager> CoinManager::Instance;
platform::PerRuntime<engine::Event<int>> CoinManager::CoinsUpdated(WithNoOpHandler);

void CoinManager::OnCreate() {
    if (!Instance.Register(*this, platform::OnDuplicate::DestroyNewcomerNow)) return;
    object()->KeepAcrossLoads();
    // Read the balance now as well: a change made before the first frame would otherwise start
    // from 0 and overwrite the stored balance.
    Reset();
}

void CoinManager::OnFirstFrame() { Reset(); }

void CoinManager::Reset() { coins_ = settings().GetInt(PPK_COINS, initialCoins); }

void CoinManager::AddCoins(int amount) {
    Change(amount);
    if (amount > 0) platform::GameServices::Of(runtime()).ReportProgress(platform::keys::kCoinsCollected, amount);
}

void CoinManager::RemoveCoins(int amount) { Change(-static_cast<long long>(amount)); }

int CoinManager::SaturatedSum(int coins, long long delta) {
    // Saturate rather than wrap: a wrapped balance would turn a fortune into a debt.
    return static_cast<int>(std::clamp<long long>(coins + delta, INT_MIN, INT_MAX));
}

void CoinManager::AddToStored(engine::SettingsStore& settings, int amount, int initialCoins) {
    settings.SetInt(PPK_COINS, SaturatedSum(settings.GetInt(PPK_COINS, initialCoins), amount));
}

void CoinManager::Change(long long delta) {
    coins_ = SaturatedSum(coins_, delta);
    settings().SetInt(PPK_COINS, coins_);
    CoinsUpdated.Of(runtime()).Raise(coins_);
}

}  // namespace progress
