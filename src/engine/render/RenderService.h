#pragma once
// The renderer: knows the enabled cameras and renderers, builds each frame's RenderFrame
// (cameras in depth order, then the screen-space overlays) and hands it to a backend. The
// runtime gets one on first use by any camera or renderer. Headless it keeps the null
// backend: cameras, conversions and simulations all work, but no frame is built or drawn.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/render/RenderFrame.h"

namespace engine {

class Camera;
class Drawer;

// Where a camera's sky starts (normalised device y): see CameraPass::skyHorizon.
float SkyHorizon(const CameraView& view);

class RenderService : public Service {
public:
    explicit RenderService(Runtime& runtime);
    ~RenderService() override;

    // The runtime's renderer, created on first use.
    static RenderService& Of(Runtime& runtime);

    // Replaces the backend; null puts back the null backend. Backends holding GPU objects
    // must be detached while their context is still current.
    void SetBackend(std::unique_ptr<RenderBackend> backend);
    RenderBackend& backend() { return *backend_; }
    // A backend that really draws is attached.
    bool drawing() const { return backend_->active(); }

    // The share of width and height at which perspective views are drawn (0.5 to 1), the
    // overlay staying at full size; the windowed loop sets it from the frame times.
    float viewScale() const { return viewScale_; }
    void SetViewScale(float scale);
    // The last frame built had a view the scale applies to (a perspective one).
    bool scalableView() const { return scalableView_; }

    // Enabled cameras in the order they were enabled.
    const std::vector<Camera*>& cameras() const { return cameras_; }
    // The first enabled camera tagged "MainCamera", or null.
    Camera* mainCamera() const;

    // Builds the frame for the scene as it is now (no drawing); public for tests and tools.
    const RenderFrame& BuildFrame();
    const RenderFrame& lastFrame() const { return frame_; }

    // Renders the scene as it is now and reads the pixels back (rows bottom to top). False,
    // with `error` saying why, when nothing can be drawn (a headless run).
    bool Capture(Image& out, std::string& error);

    void OnRender() override;
    // After other services, so the user interface has laid itself out.
    int Order() const override { return 1000; }

private:
    friend class Camera;
    friend class Drawer;
    void Add(Camera* c);
    void Remove(Camera* c);
    void Add(Drawer* r);
    void Remove(Drawer* r);
    void CollectScene();

    Runtime& runtime_;
    std::unique_ptr<RenderBackend> backend_;
    std::vector<Camera*> cameras_;
    std::vector<Drawer*> renderers_;
    std::vector<Drawer*> renderersSnapshot_;
    std::vector<Camera*> sortedCameras_;
    std::vector<std::pair<int, Overlay*>> overlays_;
    RenderFrame frame_;
    float viewScale_ = 1.0f;
    bool scalableView_ = false;
    bool building_ = false;
};

}  // namespace engine
