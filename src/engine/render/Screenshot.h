#pragma once
// Screenshots: the game's current frame as a picture, or as a PNG file. They need a window;
// a headless run has no drawn frame and every call fails with a clear reason.
#include <string>

#include "engine/render/Draw2D.h"

namespace engine {

class Runtime;

// Draws the scene as it is now and reads it back (rows bottom to top, opaque).
bool CaptureScreenshot(Runtime& runtime, Image& out, std::string& error);
// The same, written to `path` as a PNG.
bool SaveScreenshot(Runtime& runtime, const std::string& path, std::string& error);
// Writes a picture as a PNG (top row first, as image files are); false and `error` on failure.
bool WritePng(const Image& image, const std::string& path, std::string& error);

}  // namespace engine
