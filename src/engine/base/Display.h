#pragma once
// The size of the screen (window or headless frame) in pixels. The windowed loop keeps it up
// to date; a headless run uses the size given on the command line.

namespace engine {

struct Display {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    float aspect() const { return height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f; }
};

}  // namespace engine
