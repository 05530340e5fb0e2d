#include "engine/app/Application.h"

namespace engine {

// The window comes with the rendering module; until then every run is headless.
bool RunWindowed(Runtime&, const AppOptions&, long long&) { return false; }

}  // namespace engine
