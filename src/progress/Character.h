#pragma once
// One selectable character, on its model: its place in the character list, its name, its price
// and whether it is free. Its unlock flag is an int setting under the upper-cased name (1 means
// unlocked); unlocking pays with the coin manager's coins.
#include <string>

#include "engine/core/Component.h"

namespace progress {

class Character : public engine::Component {
public:
    // Index in CharacterManager::characters; set by whoever creates the model.
    int characterSequenceNumber = 0;
    // Name; upper-cased at creation, and then the stored-settings key of the unlock flag.
    std::string characterName;
    // Coins needed to unlock.
    int price = 0;
    // Needs no unlocking.
    bool isFree = false;

    // Free, or its stored unlock flag is 1.
    bool IsUnlocked() const;
    // True if unlocked already or now. Otherwise, with enough coins, stores and flushes the flag
    // before taking `price` coins; false (nothing changes) when the coins do not suffice.
    bool Unlock();

protected:
    void OnCreate() override;
};

}  // namespace progress
