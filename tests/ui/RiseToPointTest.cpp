// A rectangle kept under a world point: lifted so its top stays just below where the point shows,
// never lowered below its own placement.
#include "UiFixture.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/RiseToPoint.h"

namespace ui_test {
namespace {

using RiseUi = UiScene;

TEST_F(RiseUi, ARectangleRisesToStayUnderItsPointAndNeverSinksBelowItsPlace) {
    // An orthographic view 10 units high: world y maps to pixel 360 + 72 y at 1280x720.
    SceneObject* camObj = rt.runtime().CreateObject("Camera");
    camObj->transform()->SetPosition({0, 0, -10});
    auto* cam = camObj->AddComponent<Camera>();
    cam->orthographic = true;
    cam->halfHeight = 5.0f;
    SceneObject* point = rt.runtime().CreateObject("Point");
    LayoutRect* band = ui::CreateRect(*root, "Band", ui::Placement{{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 300}});
    auto* rise = band->object()->AddComponent<RiseToPoint>();
    rise->view = cam;
    rise->point = point;
    rise->gap = 20.0f;

    struct Case {
        float worldY, bottom;
    } cases[] = {{-2.0f, 0.0f}, {2.0f, 504.0f - 20.0f - 300.0f}, {3.0f, 576.0f - 20.0f - 300.0f}, {-2.0f, 0.0f}};
    for (const Case& c : cases) {
        point->transform()->SetPosition({0, c.worldY, 0});
        rt.Step();
        EXPECT_NEAR(band->screenRect().min.y, c.bottom, 1e-2f) << "point at y " << c.worldY;
        EXPECT_NEAR(band->screenRect().size().y, 300.0f, 1e-2f);
    }
}

}  // namespace
}  // namespace ui_test
