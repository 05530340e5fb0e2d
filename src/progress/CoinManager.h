#pragma once
// The player's coin balance, kept in the stored settings. One instance lives for the whole run
// and survives scene loads; a later duplicate destroys its own object at creation.
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace progress {

class CoinManager : public engine::Component {
public:
    // Stored-settings key of the balance (an int setting).
    static constexpr const char* PPK_COINS = "TOVRA_COINS";

    // The live instance, or null when there is none (or it was destroyed).
    static CoinManager* Instance();

    // Raised after every change with the new balance; starts with a no-op handler.
    static engine::Event<int> CoinsUpdated;

    // Balance used while nothing is stored yet (coins); set in the scene.
    int initialCoins = 0;

    // Current balance (coins).
    int Coins() const { return coins_; }

    // Balance from the stored settings, or `initialCoins` when nothing is stored; writes nothing.
    void Reset();
    // Adds `amount` coins, stores the balance (no flush) and raises CoinsUpdated.
    void AddCoins(int amount);
    // Takes `amount` coins without checking the balance (callers check), stores it (no flush)
    // and raises CoinsUpdated.
    void RemoveCoins(int amount);

protected:
    void OnCreate() override;
    void OnFirstFrame() override;

private:
    void Change(long long delta);

    int coins_ = 0;
};

}  // namespace progress
