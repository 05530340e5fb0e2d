/*
 * Runs the start sequence down from the number of texts and turns each new whole second into one
 * entry. OnFrame lowers Timer, and LastTimer holds back text, colour, lights and sound until that
 * second changes. Once Timer has gone below zero the display is cleared and later frames return
 * early.
 */
#include "race/Countdown.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "race/Game_Manager.h"

namespace race {

void Countdown::OnFirstFrame() {
    Timer = static_cast<float>(list_Txt.size());
    if (auto* a = object()->GetComponent<engine::AudioSource>()) _audio = a;
    if (!gameManager)
        if (auto* gm = runtime().Find("Game_Manager"))
            if (auto* m = gm->GetComponent<Game_Manager>()) gameManager = m;
}

void Countdown::OnFrame() {
    if (b_Pause || !b_ActivateCountdown || Timer <= 0.0f) return;
    Timer -= time().frameSeconds;
    const int whole = static_cast<int>(std::floor(std::fmod(static_cast<double>(Timer), 60.0)));
    // Below zero fmod keeps the sign, so the last second reads -1 as the display expects.
    const int s = Timer < 0.0f ? -1 : whole;
    const std::string text = std::to_string(s);
    if (txt_Countdown && text != LastTimer && Timer >= 0.0f) {
        // Turns seconds left into a list index: with four texts, Timer 3.98 gives s = 3 and k = 0,
        // and s = 0 gives k = 3, the last entry.
        const int k = static_cast<int>(list_Txt.size()) - 1 - s;
        if (k >= 0 && k < static_cast<int>(list_Txt.size())) {
            txt_Countdown->text = list_Txt[static_cast<std::size_t>(k)];
            ShowLights(k);
            if (k < static_cast<int>(list_Color.size())) txt_Countdown->color = list_Color[static_cast<std::size_t>(k)];
            if (_audio && k < static_cast<int>(list_Audio.size()) && list_Audio[static_cast<std::size_t>(k)]) {
                _audio->clip = list_Audio[static_cast<std::size_t>(k)];
                _audio->Play();
            }
        }
        // LastTimer already reads "0" on the later frames of this second, so the start is not sent
        // again.
        if (gameManager && s == 0) gameManager->RaceStart();
    } else if (txt_Countdown && text != LastTimer) {
        txt_Countdown->text.clear();
        ShowLights(-1);
    }
    LastTimer = text;
}

void Countdown::ShowLights(int entry) {
    if (lightsFrame) lightsFrame->SetLive(entry >= 0);
    const int last = static_cast<int>(list_Txt.size()) - 1;
    for (std::size_t i = 0; i < lights.size(); ++i) {
        if (!lights[i]) continue;
        const bool lit = static_cast<int>(i) <= entry;
        // With four texts, entry 1 lights images 0 and 1; entry 3 is the last and turns them all
        // to lightGo.
        lights[i]->color = entry == last ? lightGo : (lit ? lightOn : lightOff);
    }
}

void Countdown::Pause() {
    if (b_Pause) {
        b_Pause = false;
        if (_audio) _audio->Resume();
    } else {
        if (_audio) _audio->Pause();
        b_Pause = true;
    }
}

}  // namespace race
