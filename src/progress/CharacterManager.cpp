#include "progress/CharacterManager.h"

#include <algorithm>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/settings/SettingsStore.h"

namespace progress {

namespace {
engine::Ref<CharacterManager> instance;
}

CharacterManager* CharacterManager::Instance() { return instance.get(); }

void CharacterManager::OnCreate() {
    if (instance && instance.get() != this) {
        runtime().DestroyNow(object());
        return;
    }
    instance = this;
    object()->KeepAcrossLoads();
}

int CharacterManager::CurrentCharacterIndex() const { return settings().GetInt(CURRENT_CHARACTER_KEY, 0); }

void CharacterManager::SetCurrentCharacterIndex(int index) {
    settings().SetInt(CURRENT_CHARACTER_KEY, index);
    settings().Flush();
}

int CharacterManager::ClampedCurrentCharacterIndex() const {
    const int last = static_cast<int>(characters.size()) - 1;
    return last < 0 ? 0 : std::clamp(CurrentCharacterIndex(), 0, last);
}

}  // namespace progress
