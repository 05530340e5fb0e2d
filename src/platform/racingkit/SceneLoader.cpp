/*
 * Passes scene requests to the scene manager, checking a number against the build list first so
 * that an unknown one loads nothing.
 */
#include "platform/racingkit/SceneLoader.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/core/SceneManager.h"

namespace platform {

void SceneLoader::ReloadScene() { scenes().Reload(); }

void SceneLoader::LoadSceneNumber(int number) {
    if (number < 0 || number >= scenes().count()) {
        log().Warning("Zandrel : no scene number " + std::to_string(number) + " in the build list");
        return;
    }
    scenes().Load(number);
}

}  // namespace platform
