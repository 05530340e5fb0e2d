/*
 * Sets up a scene's backdrop from two separate objects: a tagged camera that clears to a
 * two-colour gradient material, and one flat quad coloured at its corners. The two functions share
 * no state, so the floor melts into the horizon only when the caller passes the same colour as
 * `skyBottom` and as `farColor`.
 */
#include "scenes/Stage.h"

#include <span>

#include "engine/render/Camera.h"
#include "engine/render/MeshDrawer.h"

namespace scenes {

engine::Camera* AddSkyCamera(engine::Runtime& rt, engine::vec3 position, engine::vec3 target, float fieldOfView,
                             engine::Color skyBottom, engine::Color skyTop) {
    auto* camObj = rt.CreateObject("Main Camera");
    camObj->SetTag("MainCamera");
    camObj->transform()->SetPosition(position);
    // The position has to be set first, since the direction to the target is worked out from it.
    camObj->transform()->LookAt(target);
    auto* cam = camObj->AddComponent<engine::Camera>();
    cam->fieldOfView = fieldOfView;
    cam->keepWidthOfAspect = 16.0f / 9.0f;  // the stage is framed for a landscape window
    cam->clearWith = engine::CameraClear::Sky;
    cam->skyMaterial = engine::Material::Create(engine::Shading::SkyGradient, skyBottom);
    cam->skyMaterial->SetColor("_Color2", skyTop);
    return cam;
}

void AddFadingFloor(engine::Runtime& rt, float halfWidth, float nearZ, float farZ, engine::Color nearColor,
                    engine::Color farColor) {
    auto* floor = rt.CreateObject("Floor");
    auto mesh = floor->AddComponent<engine::MeshHolder>()->mesh;
    const engine::vec3 corners[] = {{-halfWidth, 0, nearZ}, {-halfWidth, 0, farZ}, {halfWidth, 0, farZ}, {halfWidth, 0, nearZ}};
    // Matched to `corners` by index: 0 and 3 are near, 1 and 2 far, so the blend runs along z
    // only.
    const engine::Color shades[] = {nearColor, farColor, farColor, nearColor};
    const int quad[] = {0, 1, 2, 0, 2, 3};
    mesh->SetVertices(corners);
    mesh->SetColors(shades);
    mesh->SetTriangles(std::span<const int>(quad));
    mesh->RecalculateBounds();
    floor->AddComponent<engine::MeshDrawer>()->material = engine::Material::Create(engine::Shading::VertexColor);
}

}  // namespace scenes
