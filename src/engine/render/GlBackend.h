#pragma once
// The OpenGL ES 3 drawing backend. It needs a current context (the window's); detach it from
// the render service before that context goes away.
#include <memory>
#include <string>

#include "engine/render/RenderFrame.h"

namespace engine {

class Log;

struct GlOptions {
    // Light single-sided, flat-faced meshes per vertex, which gives the picture of lighting them
    // per pixel at a fraction of the cost; off lights every pixel (the reference in tests).
    bool vertexLighting = true;
};

// Null, with `error` saying why, when the context lacks what the backend needs.
std::unique_ptr<RenderBackend> CreateGlBackend(Log& log, std::string& error, const GlOptions& options = {});

}  // namespace engine
