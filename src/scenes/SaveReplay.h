#pragma once
// "Save replay" on the race's pause and end pages and the shot game's game-over screen: keeps
// the run so far in the data folder's replays/, named by the date and what was played.
#include <string>

namespace engine {
class Button;
class Component;
}  // namespace engine

namespace scenes {

// Makes `button` keep the run when clicked, labelled by `label` ("" for the active scene's
// name); its text then says "Replay saved" or why not, and the log names the file. A run that
// is not recorded (headless, without --record) says so.
void MakeSaveReplay(engine::Button& button, engine::Component& owner, std::string label = "");

}  // namespace scenes
