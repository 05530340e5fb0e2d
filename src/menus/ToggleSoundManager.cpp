#include "menus/ToggleSoundManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/ui/Toggle.h"
#include "menus/AudioManager.h"

namespace menus {

void ToggleSoundManager::GamePadMuteUnMuteSound() {
    if (auto* c = clic.get()) c->Play();
    auto* a = audioListener.get();
    auto* t = toggle.get();
    if (!a || !t) return;
    // Without notify: the toggle's click handler is the same call, it must run once.
    t->SetIsOnWithoutNotify(!t->isOn());
    a->MuteUnmuteAudio(t->isOn());
}

}  // namespace menus
