#include "progress/Character.h"

#include <algorithm>
#include <cctype>

#include "engine/base/Log.h"
#include "engine/settings/SettingsStore.h"
#include "progress/CoinManager.h"

namespace progress {

void Character::OnCreate() {
    std::transform(characterName.begin(), characterName.end(), characterName.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
}

bool Character::IsUnlocked() const {
    if (isFree) return true;
    return !characterName.empty() && settings().GetInt(characterName, 0) == 1;
}

bool Character::Unlock() {
    if (IsUnlocked()) return true;
    if (characterName.empty()) {
        log().Warning("[Character] a character without a name cannot be unlocked");
        return false;
    }
    CoinManager* coins = CoinManager::Instance(runtime());
    if (!coins) {
        log().Warning("[Character] no coin manager: \"" + characterName + "\" stays locked");
        return false;
    }
    if (coins->Coins() < price) return false;
    // The flag reaches the disk before the coins go, so a crash in between never costs the
    // player coins without the character.
    settings().SetInt(characterName, 1);
    settings().Flush();
    coins->RemoveCoins(price);
    return true;
}

}  // namespace progress
