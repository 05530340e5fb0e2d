#pragma once
// The player's coin balance, kept in the stored settings. One instance lives for the whole run
// and survives scene loads; a later duplicate destroys its own object at creation.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "platform/PerRuntime.h"
#include "platform/SingleInstance.h"
#include "platform/StoredKeys.h"

namespace engine {
class SettingsStore;
}  // namespace engine

namespace progress {

class CoinManager : public engine::Component {
public:
    // Stored-settings key of the balance (an int setting).
    static constexpr const char* PPK_COINS = platform::keys::kCoins;

    // The runtime's live instance: `Instance(runtime)`, null when there is none.
    static platform::SingleInstance<CoinManager> Instance;

    // Raised after every change with the new balance (`CoinsUpdated.Of(runtime)`); each
    // runtime's starts with a no-op handler.
    static platform::PerRuntime<engine::Event<int>> CoinsUpdated;

    // Balance used while nothing is stored yet (coins); set in the scene.
    int initialCoins = 0;

    // Current balance (coins).
    int Coins() const { return coins_; }

    // Balance from the stored settings, or `initialCoins` when nothing is stored; writes nothing.
    void Reset();
    // Adds `amount` coins, stores the balance (no flush) and raises CoinsUpdated; coins gained
    // count towards the achievements (GameServices::ReportProgress).
    void AddCoins(int amount);
    // Takes `amount` coins without checking the balance (callers check), stores it (no flush)
    // and raises CoinsUpdated.
    void RemoveCoins(int amount);
    // Adds `amount` to the stored balance directly, saturating, when no instance is there.
    static void AddToStored(engine::SettingsStore& settings, int amount, int initialCoins);
    // `coins + delta` held within the range of an int.
    static int SaturatedSum(int coins, long long delta);

protected:
    void OnCreate() override;
    void OnFirstFrame() override;

private:
    void Change(long long delta);

    int coins_ = 0;
};

}  // namespace progress
