#pragma once
// The start sequence on "Game_Manager": N texts, one a second, each with its sound; the last
// one releases the cars (the race manager's RaceStart), one second later the display clears.
// An entry whose second no frame lands in is skipped. Start lights, when given, light one more
// each entry and all turn to the go colour on the last; they show only while the count runs.
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Color.h"

namespace engine {
class AudioSource;
class SceneObject;
class Text;
class UiImage;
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
    engine::Ref<engine::SceneObject> lightsFrame;       // shown while the count runs (optional)
    std::vector<engine::Ref<engine::UiImage>> lights;   // left to right
    engine::Color lightOff{0.16f, 0.05f, 0.05f, 1.0f}, lightOn{1.0f, 0.16f, 0.12f, 1.0f}, lightGo{0.3f, 1.0f, 0.4f, 1.0f};

    // Toggles the pause, pausing or resuming the countdown's sound with it.
    void Pause();

protected:
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    void ShowLights(int entry);  // -1 hides them
};

}  // namespace race
