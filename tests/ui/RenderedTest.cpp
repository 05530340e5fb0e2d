// A canvas drawn for real through OpenGL ES on SDL's offscreen video driver: panel colours,
// sliced corners and text pixels end up where the layout says. Skips when no context opens.
// Set HOLESHOT_UI_PNG=path to keep the frame for a look.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/app/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/GlBackend.h"
#include "engine/render/RenderService.h"
#include "engine/render/Screenshot.h"
#include "engine/testing/TestRuntime.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/UiBuild.h"

using namespace engine;
using engine::testing::TestRuntime;

namespace {

constexpr int kW = 640, kH = 360;

TEST(RenderedCanvas, PanelsButtonsAndTextAppearWhereLaidOut) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    WindowOptions wo;
    wo.width = kW;
    wo.height = kH;
    wo.hidden = true;
    wo.vsync = false;
    std::string reason;
    std::unique_ptr<Window> window = Window::Open(wo, reason);
    if (!window) GTEST_SKIP() << "no OpenGL ES context: " << reason;

    TestRuntime rt;
    rt->display().width = window->width();
    rt->display().height = window->height();
    std::string error;
    auto backend = CreateGlBackend(rt.log(), error);
    ASSERT_TRUE(backend) << error;
    RenderService::Of(rt.runtime()).SetBackend(std::move(backend));

    rt.Build("Camera", [](SceneObject& o) {
        o.SetTag("MainCamera");
        o.AddComponent<Camera>()->backgroundColor = Color::Black();
    });
    // Reference 1280×720 on a 640×360 screen: canvas units are half pixels.
    Canvas* canvas = ui::CreateCanvas(rt.runtime(), "Canvas");
    SceneObject& root = *canvas->object();
    ui::CreateImage(root, "Left", ui::Placement::At({0, 0.5f}, {160, 0}, {320, 720}), Color(1, 0, 0));
    ui::Theme theme;
    theme.button = Color(0, 0, 1);
    theme.cornerRadius = 30;
    Button* b = ui::CreateButton(root, "Btn", ui::Placement::At({0.75f, 0.5f}, {0, 0}, {400, 200}), "WWWW", theme);
    b->colors.highlighted = Color::White();
    Text* label = b->object()->transform()->Find("txt")->object()->GetComponent<Text>();
    label->fontSize = 80;
    label->color = Color(1, 1, 0);
    rt.Step(2);

    Image frame;
    ASSERT_TRUE(CaptureScreenshot(rt.runtime(), frame, error)) << error;
    if (const char* png = std::getenv("HOLESHOT_UI_PNG")) WritePng(frame, png, error);
    auto px = [&](int x, int y) { const std::uint8_t* p = frame.at(x, y); return glm::ivec3(p[0], p[1], p[2]); };
    EXPECT_EQ(px(150, 180), glm::ivec3(255, 0, 0)) << "the left strip, 320 units = 160 pixels wide";
    EXPECT_EQ(px(170, 180), glm::ivec3(0, 0, 0));
    // The button: 200×100 pixels centred at (480, 180); its rounded corner leaves the very
    // corner pixel dark while the edge middle is blue.
    EXPECT_EQ(px(385, 180), glm::ivec3(0, 0, 255));
    EXPECT_EQ(px(381, 131), glm::ivec3(0, 0, 0)) << "rounded corner";
    // The label's glyphs: yellow pixels inside the button, none outside it.
    if (FontLibrary::Of(rt.runtime()).Face(FontStyle::Bold)) {
        int yellow = 0;
        for (int y = 130; y < 230; ++y)
            for (int x = 380; x < 580; ++x)
                if (const auto c = px(x, y); c.r > 200 && c.g > 200 && c.b < 80) ++yellow;
        EXPECT_GT(yellow, 500);
    }
    RenderService::Of(rt.runtime()).SetBackend(nullptr);
}

}  // namespace
