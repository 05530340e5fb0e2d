#pragma once
// The start sequence on "Game_Manager": N texts, one a second, each with its sound; the last
// one releases the cars (the race manager's RaceStart), one second later the display clears.
// An entry whose second no frame lands in is skipped.
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Color.h"

namespace engine {
class AudioSource;
class Text;
}  // namespace engine

namespace race {

class Game_Manager;

class Countdown : public engine::Component {
public:
    bool b_Pause = false;
    bool b_ActivateCountdown = false;  // set by the race manager when the countdown is to run
    float Timer = 0.0f;                // seconds left; the number of entries on the first frame
    std::string LastTimer;             // the whole second shown last, as text
    engine::Ref<engine::Text> txt_Countdown;
    std::vector<std::string> list_Txt;              // first to last
    std::vector<engine::AudioClipPtr> list_Audio;   // same order; an entry may be empty
    std::vector<engine::Color> list_Color;          // same order; missing entries keep the text's colour
    engine::Ref<engine::AudioSource> _audio;        // the object's own source (first frame)
    engine::Ref<Game_Manager> gameManager;          // found on "Game_Manager" when unset

    // Toggles the pause, pausing or resuming the countdown's sound with it.
    void Pause();

protected:
    void OnFirstFrame() override;
    void OnFrame() override;
};

}  // namespace race
