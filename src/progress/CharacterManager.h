#pragma once
// Remembers which character the player has chosen. The choice lives only in the stored settings;
// the manager holds the scene's list of character templates. One instance lives for the whole
// run and survives scene loads; a later duplicate destroys its own object at creation.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Runtime.h"
#include "platform/SingleInstance.h"
#include "platform/StoredKeys.h"

namespace progress {

class CharacterManager : public engine::Component {
public:
    // Stored-settings key of the chosen character's index (an int setting).
    static constexpr const char* CURRENT_CHARACTER_KEY = platform::keys::kCurrentCharacter;

    // The runtime's live instance: `Instance(runtime)`, null when there is none.
    static platform::SingleInstance<CharacterManager> Instance;

    // The selectable characters' templates, in order; set in the scene.
    std::vector<engine::TemplateRef> characters;

    // The stored index of the chosen character (0 when nothing is stored); may lie outside
    // `characters` if the list changed since it was stored.
    int CurrentCharacterIndex() const;
    // Stores `index` as the chosen character and flushes the stored settings to disk.
    void SetCurrentCharacterIndex(int index);
    // The stored index clamped to 0 … characters.size() − 1 (0 for an empty list); writes nothing.
    int ClampedCurrentCharacterIndex() const;

protected:
    void OnCreate() override;
};

}  // namespace progress
