#pragma once
// A camera: orthographic or perspective projection, a viewport rectangle in screen fractions
// (split screen), what it clears to, its depth order and the layers it sees. Conversions
// between world, viewport and screen points all use the same projection and respect the
// viewport rectangle:
//   viewport point: (0, 0) bottom-left and (1, 1) top-right of the camera's rectangle,
//                   z = world units in front of the camera along its forward;
//   screen point:   pixels of the whole screen, origin bottom-left, same z.
// The camera looks along its transform's +z with +y up; scale is ignored.
#include <memory>

#include <glm/mat4x4.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/render/BlurEffect.h"  // a camera's effect; here for those who reach it through the camera
#include "engine/render/Light.h"
#include "engine/render/Ray.h"
#include "engine/render/RenderFrame.h"

namespace engine {

class Material;
class Runtime;

// A rectangle in screen fractions, origin bottom-left.
struct ViewportRect {
    float x = 0.0f, y = 0.0f, width = 1.0f, height = 1.0f;
};

class Camera : public Component {
public:
    bool orthographic = false;
    float halfHeight = 5.0f;  // half the visible height, world units
    float fieldOfView = 60.0f;      // vertical, degrees
    // A perspective view narrower than this aspect (width over height) widens its vertical field
    // of view so that it shows as much across as a view of this aspect would: a scene framed for
    // a landscape window stays whole in a tall one. 0: the field of view stays as set.
    float keepWidthOfAspect = 0.0f;
    // The vertical field of view used, in degrees: fieldOfView, widened by keepWidthOfAspect.
    float usedFieldOfView() const;
    // The orthographic twin: the half height that shows as much across as a view `halfHeight`
    // high of aspect `keepAspect` would, for a view of `aspect` (taller when narrower, else the same).
    static float HalfHeightKeepingWidth(float halfHeight, float aspect, float keepAspect = 16.0f / 9.0f);
    float nearPlane = 0.3f;     // world units
    float farPlane = 1000.0f;   // world units
    ViewportRect rect;              // part of the screen drawn into
    CameraClear clearWith = CameraClear::SolidColor;
    Color backgroundColor = Color(0.16f, 0.18f, 0.22f);
    std::shared_ptr<Material> skyMaterial;  // its "_Color" (bottom) and "_Color2" (top) when clearing to Sky
    float depth = 0.0f;                     // cameras draw in ascending depth
    LayerMask seenLayers = kAllLayers;

    // Width over height of the camera's rectangle on the screen, unless set.
    float aspect() const;
    // Fixes the aspect ratio (conversions and projection use it) until ResetAspect.
    void SetAspect(float aspect) { aspectOverride_ = aspect; }
    void ResetAspect() { aspectOverride_ = 0.0f; }
    // The camera's rectangle in screen pixels.
    int pixelX() const;
    int pixelY() const;
    int pixelWidth() const;
    int pixelHeight() const;

    glm::mat4 viewMatrix() const;
    glm::mat4 projectionMatrix() const;

    vec3 WorldToView(const vec3& world) const;
    vec3 ViewToWorld(const vec3& viewport) const;
    vec3 WorldToPixel(const vec3& world) const;
    vec3 PixelToWorld(const vec3& screen) const;
    vec3 PixelToView(const vec3& screen) const;
    vec3 ViewToPixel(const vec3& viewport) const;
    // From the near plane through the point (z ignored), unit direction.
    Ray RayThroughView(const vec3& viewport) const;
    Ray RayThroughPixel(const vec3& screen) const;

    // The enabled camera tagged "MainCamera" (the first one enabled), or null.
    static Camera* main(Runtime& runtime);

    // The view the renderer draws with this frame.
    CameraView MakeView() const;

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    vec3 EyeToView(const vec3& viewSpace) const;
    vec3 ViewToEye(const vec3& viewport) const;
    float screenWidth() const;
    float screenHeight() const;
    float aspectOverride_ = 0.0f;
};

}  // namespace engine
