/*
 * Turns the live scene into a RenderFrame and hands it to the backend. Cameras and drawers
 * register through Add and Remove; OnRender and Capture both call BuildFrame, which gathers light
 * and overlays, fills one pass per live camera by asking each visible drawer for its surfaces,
 * sorts them, and lets the overlays draw last. The frame and its lists are members used again from
 * frame to frame, so what the previous frame left has to be reset during building. The flag
 * building_ guards against building a frame from inside another.
 */
#include "engine/render/RenderService.h"

#include <algorithm>

#include "engine/render/BlurEffect.h"
#include "engine/render/Camera.h"
#include "engine/render/Drawer.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"

namespace engine {

// Returns the height of the horizon in normalised device y, or -1, the bottom of the view, where
// there is none to use. A common perspective camera with a 60 degree vertical field, pitched down
// by 10 degrees, gives tan 10 / tan 30, about 0.31.
float SkyHorizon(const CameraView& view) {
    if (view.orthographic) return -1.0f;
    const vec3 level(view.forward.x, 0.0f, view.forward.z);
    // The level direction has almost no length here, and normalising it would divide by nearly
    // zero.
    if (glm::length(level) < 1e-4f) return -1.0f;  // looking straight up or down
    // The horizon is the level direction's vanishing point: a point at infinity (w = 0).
    const glm::vec4 clip = view.viewProjection * glm::vec4(glm::normalize(level), 0.0f);
    // The point is beside or behind the camera, so dividing by w would give a meaningless or
    // mirrored height.
    if (clip.w <= 1e-6f) return -1.0f;
    // The upper limit stays short of 1, the top of the view, so the gradient keeps some height to
    // run over.
    return std::clamp(clip.y / clip.w, -1.0f, 0.98f);
}

namespace {

// Takes the place of a real backend so that backend_ can be used without a null check.
class NullBackend final : public RenderBackend {
public:
    bool active() const override { return false; }
    void Render(const RenderFrame&) override {}
    bool ReadPixels(Image&, std::string& error) override {
        error = "nothing is drawn in a headless run, so there is no frame to read";
        return false;
    }
};

}  // namespace

RenderService::RenderService(Runtime& runtime) : runtime_(runtime), backend_(std::make_unique<NullBackend>()) {}

RenderService::~RenderService() = default;

RenderService& RenderService::Of(Runtime& runtime) {
    if (auto* s = runtime.GetService<RenderService>()) return *s;
    return *runtime.AddService<RenderService>(runtime);
}

// Kept between half and full size; BuildFrame copies it into the next frame.
void RenderService::SetViewScale(float scale) { viewScale_ = std::clamp(scale, 0.5f, 1.0f); }

// Passing null goes back to the inactive backend. The previous backend is destroyed by the
// assignment.
void RenderService::SetBackend(std::unique_ptr<RenderBackend> backend) {
    backend_ = backend ? std::move(backend) : std::make_unique<NullBackend>();
}

// Adding twice has no effect. The list holds plain pointers, so a camera must be removed before it
// is destroyed. The order of adding decides between cameras of equal depth.
void RenderService::Add(Camera* c) {
    if (std::find(cameras_.begin(), cameras_.end(), c) == cameras_.end()) cameras_.push_back(c);
}
void RenderService::Remove(Camera* c) { std::erase(cameras_, c); }
void RenderService::Add(Drawer* r) {
    if (std::find(renderers_.begin(), renderers_.end(), r) == renderers_.end()) renderers_.push_back(r);
}
void RenderService::Remove(Drawer* r) { std::erase(renderers_, r); }

// The first match in the order of adding wins, whatever its depth; the result is null when no live
// camera has the tag.
Camera* RenderService::mainCamera() const {
    for (Camera* c : cameras_)
        if (c->isLiveAndEnabled() && c->object()->HasTag("MainCamera")) return c;
    return nullptr;
}

void RenderService::CollectScene() {
    // Overlays and the light are found by walking the live objects: the user interface's
    // canvases implement Overlay without knowing the renderer.
    overlays_.clear();
    // Back to the default light first, so a light that has gone since the last frame leaves
    // nothing behind.
    frame_.light = SceneLight{};
    bool lightFound = false;
    for (const auto& o : runtime_.objects()) {
        if (o->destroying() || !o->liveInTree()) continue;
        for (const auto& c : o->components()) {
            if (!c->enabled() || !c->Alive()) continue;
            if (auto* overlay = dynamic_cast<Overlay*>(c.get())) overlays_.emplace_back(overlay->OverlayOrder(), overlay);
            // The first live light found sets the frame's light; further ones are ignored.
            if (!lightFound)
                if (auto* light = dynamic_cast<Light*>(c.get())) {
                    lightFound = true;
                    frame_.light.direction = light->transform()->forward();
                    frame_.light.color = light->color;
                    frame_.light.intensity = light->intensity;
                    frame_.light.ambient = light->ambient;
                }
        }
    }
    // Lower orders come first and so are drawn beneath. Being stable, the sort leaves equal orders
    // as the walk found them.
    std::stable_sort(overlays_.begin(), overlays_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
}

const RenderFrame& RenderService::BuildFrame() {
    if (building_) return frame_;  // a capture asked for from inside a renderer
    building_ = true;
    const Display& display = runtime_.display();
    frame_.width = display.width;
    frame_.height = display.height;
    frame_.frame = runtime_.time().frameCount;
    frame_.viewScale = viewScale_;
    // The vertex stream belongs to the whole frame and is shared by its passes, so it is emptied
    // once here and not per camera.
    frame_.vertices.clear();
    frame_.indices.clear();
    CollectScene();

    sortedCameras_.clear();
    for (Camera* c : cameras_)
        if (c->isLiveAndEnabled()) sortedCameras_.push_back(c);
    // Cameras of greater depth come later and draw over the earlier ones.
    std::stable_sort(sortedCameras_.begin(), sortedCameras_.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });

    // Resized and not cleared, so passes that remain keep the memory of their item lists. They
    // also keep old contents, which is why the loop empties the lists and resets the blur.
    frame_.passes.resize(sortedCameras_.size());
    scalableView_ = std::any_of(sortedCameras_.begin(), sortedCameras_.end(), [](const Camera* c) { return !c->orthographic; });
    renderersSnapshot_ = renderers_;  // a renderer may disable another while asked
    const std::vector<Drawer*>& renderers = renderersSnapshot_;
    for (std::size_t i = 0; i < sortedCameras_.size(); ++i) {
        Camera& cam = *sortedCameras_[i];
        CameraPass& pass = frame_.passes[i];
        pass.view = cam.MakeView();
        pass.clear = cam.clearWith;
        pass.clearColor = cam.backgroundColor;
        if (pass.clear == CameraClear::Sky) {
            if (cam.skyMaterial) {
                pass.skyBottom = cam.skyMaterial->GetColor("_Color");
                pass.skyTop = cam.skyMaterial->GetColor("_Color2");
                pass.skyHorizon = SkyHorizon(pass.view);
            } else {
                // A sky without a material has no colours to use, so the pass falls back to the
                // background colour set above.
                pass.clear = CameraClear::SolidColor;
            }
        }
        pass.blur = {};
        if (auto* blur = cam.object()->GetComponent<BlurEffect>(); blur && blur->enabled()) {
            pass.blur.enabled = true;
            pass.blur.radius = std::max(0.0f, blur->radius);
            // Clamped to usable values: a downsample of 0 becomes 1, which is full size, and 100
            // becomes 8.
            pass.blur.downsample = std::clamp(blur->downsample, 1, 8);
            pass.blur.iterations = std::clamp(blur->iterations, 1, 8);
        }
        pass.opaque.clear();
        pass.transparent.clear();
        FrameBuilder builder(frame_, pass);
        for (Drawer* r : renderers) {
            // Tested at the moment of asking, because a drawer earlier in the loop may have
            // switched this one off.
            if (!r->Alive() || !r->isLiveAndEnabled()) continue;
            if (!(Layers::Bit(r->object()->layer()) & cam.seenLayers)) continue;
            runtime_.Guard(*r, "Render", [&] { r->Collect(builder); });
        }
        // Asked after the loop, once all drawers have handed in their surfaces for this camera.
        pass.skyFloor = builder.CoveredFromBottom();
        // Opaque surfaces front layers first, each near to far, so hidden pixels fail the depth
        // test before they are shaded.
        std::stable_sort(pass.opaque.begin(), pass.opaque.end(), [](const DrawItem& a, const DrawItem& b) {
            if (a.drawOrder != b.drawOrder) return a.drawOrder > b.drawOrder;
            return a.viewDepth < b.viewDepth;
        });
        // The reverse of the opaque order: back layers first and, within a layer, far to near,
        // because blending needs what lies behind to be drawn already.
        std::stable_sort(pass.transparent.begin(), pass.transparent.end(), [](const DrawItem& a, const DrawItem& b) {
            if (a.drawOrder != b.drawOrder) return a.drawOrder < b.drawOrder;
            return a.viewDepth > b.viewDepth;
        });
    }

    frame_.overlay.Clear();
    // Runs in the sorted order into one shared list, so later overlays end up on top.
    for (auto& entry : overlays_) {
        auto* overlay = entry.second;  // a named copy: Clang 14 cannot capture a structured binding
        auto* component = dynamic_cast<Component*>(overlay);
        if (component) runtime_.Guard(*component, "DrawOverlay", [&] { overlay->DrawOverlay(frame_.overlay, frame_.width, frame_.height); });
        else overlay->DrawOverlay(frame_.overlay, frame_.width, frame_.height);
    }
    building_ = false;
    return frame_;
}

void RenderService::OnRender() {
    if (!drawing()) return;
    BuildFrame();
    backend_->Render(frame_);
}

bool RenderService::Capture(Image& out, std::string& error) {
    if (!drawing()) {
        error = "nothing is drawn in a headless run, so there is no frame to capture";
        return false;
    }
    // Must come before BuildFrame, which would return the half-filled frame at once and have it
    // drawn as if complete.
    if (building_) {
        error = "a frame cannot be captured while it is being built";
        return false;
    }
    // Builds and draws a new frame instead of reading the last one, so the picture shows the scene
    // as it is at this call.
    BuildFrame();
    backend_->Render(frame_);
    return backend_->ReadPixels(out, error);
}

}  // namespace engine
