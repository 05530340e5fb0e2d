/*
 * Maps points between world space, fractions of the camera's rectangle and screen pixels, and
 * gives the renderer its matrices. World points first become eye-space points by undoing the
 * camera's position and rotation, then are divided by the half extents of the view at their depth,
 * and last are placed in the rectangle; the inverse path runs backwards. The point conversions do
 * not use the matrices but share aspect and usedFieldOfView with them, so a change to the
 * projection must be made in both. Enabling adds the camera to the RenderService and disabling
 * removes it.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Runtime.h"
#include "engine/render/RenderService.h"

namespace engine {

float Camera::screenWidth() const { return static_cast<float>(runtime().display().width); }
float Camera::screenHeight() const { return static_cast<float>(runtime().display().height); }

float Camera::aspect() const {
    if (aspectOverride_ > 0.0f) return aspectOverride_;
    const float w = rect.width * screenWidth(), h = rect.height * screenHeight();
    // An empty rectangle or screen answers 1, so later divisions by the aspect stay finite.
    return h > 0.0f && w > 0.0f ? w / h : 1.0f;
}

int Camera::pixelX() const { return static_cast<int>(std::lround(rect.x * screenWidth())); }
int Camera::pixelY() const { return static_cast<int>(std::lround(rect.y * screenHeight())); }
int Camera::pixelWidth() const {
    // Rounding both edges and subtracting makes neighbouring rectangles meet. Two halves of a
    // screen 101 pixels wide come to 51 and 50, with no gap or overlap.
    return static_cast<int>(std::lround((rect.x + rect.width) * screenWidth())) - pixelX();
}
int Camera::pixelHeight() const {
    return static_cast<int>(std::lround((rect.y + rect.height) * screenHeight())) - pixelY();
}

glm::mat4 Camera::viewMatrix() const {
    const Transform* t = transform();
    // Built from position and rotation alone, so the object's scale cannot distort the view.
    const glm::mat4 camToWorld = glm::translate(glm::mat4(1.0f), t->position()) * glm::mat4_cast(t->rotation());
    return glm::inverse(camToWorld);
}

float Camera::usedFieldOfView() const {
    const float a = aspect();
    if (keepWidthOfAspect <= 0.0f || a >= keepWidthOfAspect) return fieldOfView;
    // Visible width grows with the tangent of the half angle times the aspect, so the tangent is
    // scaled and not the angle. A field of 60 degrees kept for 16:9 becomes about 91.5 in a square
    // view.
    const float halfTan = std::tan(fieldOfView * 0.5f * maths::kDeg2Rad) * keepWidthOfAspect / a;
    return 2.0f * std::atan(halfTan) / maths::kDeg2Rad;
}

float Camera::HalfHeightKeepingWidth(float halfHeight, float aspect, float keepAspect) {
    // The negated test also catches a NaN aspect. A half height of 5 kept for 16:9 becomes about
    // 8.89 in a square view.
    if (!(aspect > 0.0f) || aspect >= keepAspect) return halfHeight;
    return halfHeight * keepAspect / aspect;
}

glm::mat4 Camera::projectionMatrix() const {
    const float a = aspect();
    // View space is left-handed with +z forward, which is what the LH projections expect.
    if (orthographic)
        return glm::orthoLH_NO(-halfHeight * a, halfHeight * a, -halfHeight, halfHeight,
                               nearPlane, farPlane);
    return glm::perspectiveLH_NO(usedFieldOfView() * maths::kDeg2Rad, a, nearPlane, farPlane);
}

vec3 Camera::EyeToView(const vec3& v) const {
    const float a = aspect();
    float hx, hy;  // half extents of the view at the point's depth
    if (orthographic) {
        hy = halfHeight;
    } else {
        // Keeps a depth of zero from giving zero extents. At a field of 60 degrees hy is then
        // about 5.8e-13, so the check below answers the centre.
        const float z = std::abs(v.z) > 1e-12f ? v.z : 1e-12f;
        hy = z * std::tan(usedFieldOfView() * 0.5f * maths::kDeg2Rad);
    }
    hx = hy * a;
    if (std::abs(hx) < 1e-12f || std::abs(hy) < 1e-12f) return {0.5f, 0.5f, v.z};  // a degenerate view
    // Maps -hx to hx onto 0 to 1. In perspective a point behind the camera has negative extents
    // and comes out mirrored; its negative z tells it apart.
    return {(v.x / hx + 1.0f) * 0.5f, (v.y / hy + 1.0f) * 0.5f, v.z};
}

vec3 Camera::ViewToEye(const vec3& p) const {
    const float a = aspect();
    // In perspective the extents shrink with depth, so a z of 0 gives the camera's own position
    // whatever x and y are. Callers need to set z.
    const float hy = orthographic ? halfHeight : p.z * std::tan(usedFieldOfView() * 0.5f * maths::kDeg2Rad);
    const float hx = hy * a;
    return {(p.x * 2.0f - 1.0f) * hx, (p.y * 2.0f - 1.0f) * hy, p.z};
}

vec3 Camera::WorldToView(const vec3& world) const {
    const Transform* t = transform();
    return EyeToView(glm::inverse(t->rotation()) * (world - t->position()));
}

vec3 Camera::ViewToWorld(const vec3& viewport) const {
    const Transform* t = transform();
    return t->position() + t->rotation() * ViewToEye(viewport);
}

vec3 Camera::ViewToPixel(const vec3& v) const {
    const float sw = screenWidth(), sh = screenHeight();
    return {(rect.x + v.x * rect.width) * sw, (rect.y + v.y * rect.height) * sh, v.z};
}

vec3 Camera::PixelToView(const vec3& s) const {
    const float w = rect.width * screenWidth(), h = rect.height * screenHeight();
    // A rectangle without width or height yields 0 on that axis instead of dividing by zero.
    return {w > 0.0f ? (s.x - rect.x * screenWidth()) / w : 0.0f, h > 0.0f ? (s.y - rect.y * screenHeight()) / h : 0.0f,
            s.z};
}

vec3 Camera::WorldToPixel(const vec3& world) const { return ViewToPixel(WorldToView(world)); }
vec3 Camera::PixelToWorld(const vec3& screen) const { return ViewToWorld(PixelToView(screen)); }

Ray Camera::RayThroughView(const vec3& viewport) const {
    // Joining a near and a far point serves both projections: orthographic rays come out parallel,
    // perspective rays spread. Equal planes leave no length to divide by, so the forward axis is
    // used.
    const vec3 nearPoint = ViewToWorld({viewport.x, viewport.y, nearPlane});
    const vec3 farPoint = ViewToWorld({viewport.x, viewport.y, farPlane});
    const vec3 d = farPoint - nearPoint;
    const float len = glm::length(d);
    return {nearPoint, len > 0.0f ? d / len : transform()->forward()};
}

Ray Camera::RayThroughPixel(const vec3& screen) const { return RayThroughView(PixelToView(screen)); }

Camera* Camera::main(Runtime& runtime) {
    auto* service = runtime.GetService<RenderService>();
    return service ? service->mainCamera() : nullptr;
}

CameraView Camera::MakeView() const {
    CameraView v;
    const Transform* t = transform();
    v.view = viewMatrix();
    v.projection = projectionMatrix();
    // The view matrix stands on the right because it is applied to a point first.
    v.viewProjection = v.projection * v.view;
    v.position = t->position();
    const quat r = t->rotation();
    v.forward = r * vec3(0, 0, 1);
    v.right = r * vec3(1, 0, 0);
    v.up = r * vec3(0, 1, 0);
    v.orthographic = orthographic;
    v.x = pixelX();
    v.y = pixelY();
    v.width = pixelWidth();
    v.height = pixelHeight();
    v.seenLayers = seenLayers;
    return v;
}

void Camera::OnEnabled() { RenderService::Of(runtime()).Add(this); }

void Camera::OnDisabled() {
    // The service pointer can be null here, and then there is no list to leave.
    if (auto* s = runtime().GetService<RenderService>()) s->Remove(this);
}

}  // namespace engine
