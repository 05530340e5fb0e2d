#pragma once
// The layout check from the command line:
//   holeshot --headless --check-layout WxH
// opens every scene of the build list at a window of WxH pixels, shows each of its pages
// (menu pages, screens, page sets) and each hidden panel of its canvases (dialogs, the pause
// page), lets each settle, and prints one line per clipped text, widget off the screen and
// pair of overlapping widgets (engine/ui/LayoutAudit.h). Menus are seen with an arcade race
// and a time trial chosen, track scenes with one player, and the first track also with two
// players and as a time trial. Exits 1 when it found anything, 0 when every screen is clean. It runs on
// scratch stored settings, so the player's progress neither changes nor changes what it sees.
namespace engine {
class Application;
}

namespace scenes {

// Declares --check-layout; `useScratchSettings` is called when it is given (before the run's
// stored settings are opened).
void AddLayoutCheck(engine::Application& app, void (*useScratchSettings)(engine::Application&));

}  // namespace scenes
