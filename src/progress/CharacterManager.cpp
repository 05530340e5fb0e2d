/*
 * Keeps the chosen character's index in the stored settings and lets one manager per runtime
 * survive scene loads.
 */
#include "progress/CharacterManager.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/settings/SettingsStore.h"

namespace progress {

platform::SingleInstance<CharacterManager> CharacterManager::Instance;

void CharacterManager::OnCreate() {
    if (!Instance.Register(*this, platform::OnDuplicate::DestroyNewcomerNow)) return;
    object()->KeepAcrossLoads();
}

int CharacterManager::CurrentCharacterIndex() const { return settings().GetInt(CURRENT_CHARACTER_KEY, 0); }

void CharacterManager::SetCurrentCharacterIndex(int index) {
    settings().SetInt(CURRENT_CHARACTER_KEY, index);
    settings().Flush();
}

int CharacterManager::ClampedCurrentCharacterIndex() const {
    const int last = static_cast<int>(characters.size()) - 1;
    // An empty list gives last = -1, which std::clamp must not get as its upper bound; a stored 5
    // with three characters gives 2.
    return last < 0 ? 0 : std::clamp(CurrentCharacterIndex(), 0, last);
}

}  // namespace progress
