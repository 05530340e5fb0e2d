// Real frames through OpenGL ES on SDL's offscreen video driver (Mesa's software renderer
// here). Every test skips cleanly when no context can be made.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <tuple>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "engine/app/Window.h"
#include "engine/render/BlurEffect.h"
#include "engine/render/Camera.h"
#include "engine/render/GlBackend.h"
#include "engine/render/Light.h"
#include "engine/render/MeshDrawer.h"
#include "engine/render/Pictures.h"
#include "engine/render/RenderService.h"
#include "engine/render/Screenshot.h"
#include "engine/render/SpriteDrawer.h"
#include "engine/testing/TempFolder.h"
#include "engine/testing/TestRuntime.h"

using namespace engine;
using engine::testing::TestRuntime;

namespace {

// Scenes are built in a TestRuntime, drawn by the OpenGL ES backend in one small hidden window,
// captured into an Image and checked at chosen pixels, with rows counted from the bottom. The
// window is shared by all the tests, while each test gets a new runtime and backend from the
// fixture. A test builds its scene, calls Step, then Capture, and steps again after each change
// before it captures anew. Several tests draw one scene by a quick way and by a plain one and
// compare the two pictures channel by channel, which guards the shortcuts taken in drawing.
constexpr int kW = 160, kH = 120;

// Plain ints, so channel differences can go below zero without wrapping.
struct Rgb {
    int r, g, b;
};

Rgb At(const Image& img, int x, int y) {
    // The cast is only there to call at; nothing is written through the pointer.
    const std::uint8_t* p = const_cast<Image&>(img).at(x, y);
    return {p[0], p[1], p[2]};
}

// A difference of 3 in 255 allows for rounding in blending and conversion. Each channel is checked
// on its own, so a failure names the pixel and the channel that is off.
void ExpectColor(const Image& img, int x, int y, Rgb want, int tolerance = 3) {
    const Rgb got = At(img, x, y);
    EXPECT_NEAR(got.r, want.r, tolerance) << "at " << x << "," << y;
    EXPECT_NEAR(got.g, want.g, tolerance) << "at " << x << "," << y;
    EXPECT_NEAR(got.b, want.b, tolerance) << "at " << x << "," << y;
}

// GoogleTest makes a new fixture object for every test, so rt_ starts empty each time, while the
// static window_ lasts for the whole suite. A null window_ means there is no context, and reason_
// then says why.
class GlFrame : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // SDL picks its video driver when video starts, so this has to come before the window is
        // opened. The 1 replaces any value already set in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        WindowOptions o;
        o.width = kW;
        o.height = kH;
        o.hidden = true;
        o.vsync = false;
        // Ownership moves to the static pointer, which TearDownTestSuite deletes. If opening
        // fails, release gives null and the tests are skipped.
        window_ = Window::Open(o, reason_).release();
    }
    static void TearDownTestSuite() {
        delete window_;
        window_ = nullptr;
    }
    void SetUp() override {
        // Skipping leaves SetUp here, and GoogleTest then doesn't run the test's body.
        if (!window_) GTEST_SKIP() << "no OpenGL ES context: " << reason_;
        // Cameras and overlays work out their pixels from the display size, so it must match the
        // window or the sampled positions would be wrong.
        rt_->display().width = window_->width();
        rt_->display().height = window_->height();
        std::string error;
        auto backend = CreateGlBackend(rt_->log(), error);
        // A fatal failure in SetUp also keeps the test's body from running without a backend.
        ASSERT_TRUE(backend) << error;
        RenderService::Of(rt_.runtime()).SetBackend(std::move(backend));
    }
    void TearDown() override {
        // TearDown runs for skipped tests too, hence the check. The backend is dropped while the
        // window is still open, because its OpenGL objects can be released only while their
        // context exists.
        if (window_) RenderService::Of(rt_.runtime()).SetBackend(nullptr);
    }

    Camera* AddCamera(bool orthographic, Color clear, ViewportRect rect = {}) {
        Camera* cam = nullptr;
        rt_.Build("Camera", [&](SceneObject& o) {
            o.transform()->SetPosition({0, 0, -10});
            cam = o.AddComponent<Camera>();
            cam->orthographic = orthographic;
            // Two units over 120 rows make 60 pixels a unit in an orthographic view, so the full
            // window shows about 2.67 units across. The sprite sizes in the tests below build on
            // this.
            cam->halfHeight = 1.0f;
            cam->backgroundColor = clear;
            cam->rect = rect;
        });
        return cam;
    }
    Image Capture() {
        Image img;
        std::string error;
        // EXPECT and not ASSERT, because ASSERT returns without a value and so works only in void
        // functions.
        EXPECT_TRUE(CaptureScreenshot(rt_.runtime(), img, error)) << error;
        return img;
    }

    static Window* window_;
    static std::string reason_;
    TestRuntime rt_;
};

Window* GlFrame::window_ = nullptr;
std::string GlFrame::reason_;

TEST_F(GlFrame, SpritesSplitScreenAndOverlaysLandWhereExpected) {
    AddCamera(true, Color::Hex(0xFF0000FF), {0.0f, 0.0f, 0.5f, 1.0f});
    AddCamera(true, Color::Hex(0x0000FFFF), {0.5f, 0.0f, 0.5f, 1.0f});
    rt_.Build("Square", [](SceneObject& o) {
        auto* sr = o.AddComponent<SpriteDrawer>();
        // Half a unit is 30 pixels here, so in the left view, centred on column 40, the square
        // covers columns 25 to 55.
        sr->sprite = Sprite::Create(pictures::RoundedBox(64, 64, 0.0f), 128.0f);  // half a unit across
        sr->color = Color::Hex(0x00FF00FF);
    });
    struct Corner final : Component, Overlay {
        void DrawOverlay(DrawList2D& list, int, int h) override {
            Quad2D q;
            // Rows count upwards, so h - 10 to h is the top of the screen and the quad sits in the
            // top left corner.
            q.min = {0, static_cast<float>(h - 10)};
            q.max = {10, static_cast<float>(h)};
            q.color = Color::Hex(0xFFFF00FF);
            list.Add(q);
        }
    };
    rt_.Create("Label")->AddComponent<Corner>();
    rt_.Step();
    const Image img = Capture();
    ASSERT_EQ(img.width, kW);
    // Each camera is centred on its half: the square shows twice, on red and on blue.
    ExpectColor(img, kW / 4, kH / 2, {0, 255, 0});
    ExpectColor(img, 3 * kW / 4, kH / 2, {0, 255, 0});
    // The corners are well clear of the squares, so they show what each view was cleared to.
    ExpectColor(img, 5, 5, {255, 0, 0});
    ExpectColor(img, kW - 5, 5, {0, 0, 255});
    SCOPED_TRACE("overlays draw over every camera, origin bottom-left");
    ExpectColor(img, 3, kH - 3, {255, 255, 0});
}

// Views side by side that clear to one colour share one clear of the screen: each still
// shows its own colour and world, and what no view covers stays black.
TEST_F(GlFrame, ViewsSideBySideShareOneClearAndWhatNoViewCoversStaysBlack) {
    const struct {
        const char* name;
        ViewportRect left, right;
        Color leftColour, rightColour;
    } cases[] = {
        {"one colour, filling the screen", {0, 0, 0.5f, 1}, {0.5f, 0, 0.5f, 1}, Color::Hex(0xFF0000FF), Color::Hex(0xFF0000FF)},
        {"two colours", {0, 0, 0.5f, 1}, {0.5f, 0, 0.5f, 1}, Color::Hex(0xFF0000FF), Color::Hex(0x0000FFFF)},
        {"a gap between", {0, 0, 0.4f, 1}, {0.6f, 0, 0.4f, 1}, Color::Hex(0xFF0000FF), Color::Hex(0xFF0000FF)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own runtime, so no camera or wall of the case before is drawn with it.
        TestRuntime rt;
        rt->display().width = window_->width();
        rt->display().height = window_->height();
        std::string error;
        RenderService::Of(rt.runtime()).SetBackend(CreateGlBackend(rt->log(), error));
        // The cameras stand one unit to the left and to the right of the wall. It therefore shows
        // to the right of the middle in the left view and to the left of it in the right view.
        for (const auto& [rect, colour, x] : {std::tuple{c.left, c.leftColour, -1.0f}, std::tuple{c.right, c.rightColour, 1.0f}})
            rt.Build("Camera", [&](SceneObject& o) {
                o.transform()->SetPosition({x, 0, -10});
                auto* cam = o.AddComponent<Camera>();
                cam->rect = rect;
                cam->clearWith = CameraClear::Sky;
                cam->skyMaterial = Material::Create(Shading::SkyGradient, colour);
                // Both ends of the gradient get the same colour, so every sky pixel of a view has
                // one known value at any height.
                cam->skyMaterial->SetColor("_Color2", colour);
            });
        rt.Build("Wall", [](SceneObject& o) {  // seen by both, each at the middle of its view
            o.transform()->SetPosition({0, 0, 0});
            o.AddComponent<MeshHolder>()->mesh = std::make_shared<Mesh>(Mesh::Quad(0.5f, 0.5f));
            o.AddComponent<MeshDrawer>()->material = Material::Create(Shading::UnlitColor, Color::Hex(0x00FF00FF));
        });
        rt.Step();
        Image img;
        ASSERT_TRUE(CaptureScreenshot(rt.runtime(), img, error)) << error;
        // Cutting off the fraction loses nothing, as the channels used are all 0 or 1.
        const auto rgb = [](Color k) { return Rgb{static_cast<int>(k.r * 255), static_cast<int>(k.g * 255), static_cast<int>(k.b * 255)}; };
        // The middle column of a view in pixels: for the first case (0 + 0.25) * 160 = 40 on the
        // left and (0.5 + 0.25) * 160 = 120 on the right.
        const int leftMid = static_cast<int>((c.left.x + c.left.width / 2) * kW);
        const int rightMid = static_cast<int>((c.right.x + c.right.width / 2) * kW);
        ExpectColor(img, static_cast<int>(c.left.x * kW) + 2, 3, rgb(c.leftColour));
        ExpectColor(img, static_cast<int>((c.right.x + c.right.width) * kW) - 3, 3, rgb(c.rightColour));
        // Ten pixels towards the other view is where the wall shows. Each view must draw it from
        // its own camera even when the two share a clear.
        ExpectColor(img, leftMid + 10, kH / 2, {0, 255, 0});
        ExpectColor(img, rightMid - 10, kH / 2, {0, 255, 0});
        // Only the case with a gap gets here: its views end at column 64 and start again at 96, so
        // column 80 belongs to neither.
        if (c.right.x > c.left.x + c.left.width) ExpectColor(img, kW / 2, kH / 2, {0, 0, 0});
        // This runtime is local to the loop, so its backend is dropped here and not by TearDown.
        RenderService::Of(rt.runtime()).SetBackend(nullptr);
    }
}

TEST_F(GlFrame, CoverageImagesDrawInTheirTintWithThatAlphaBesideColourImages) {
    AddCamera(true, Color::Hex(0xFF0000FF));
    // Coverage: full on the left, half in the middle, none on the right.
    auto coverage = std::make_shared<Image>(3, 1, PixelFormat::Alpha);
    // Without smoothing, each of the three pixels stays a band of one value when stretched;
    // blended bands would make the samples depend on their exact column.
    coverage->smooth = false;
    coverage->pixels = {255, 128, 0};
    auto green = std::make_shared<Image>(1, 1);
    green->smooth = false;
    green->pixels = {0, 255, 0, 255};
    struct Quads final : Component, Overlay {
        std::shared_ptr<const Image> coverage, green;
        void DrawOverlay(DrawList2D& list, int, int) override {
            // Ninety pixels for three picture pixels makes bands of 30, so columns 15, 45 and 75
            // sample the middle of each.
            Quad2D text;  // tinted blue
            text.min = {0, 0};
            text.max = {90, 60};
            text.color = Color::Hex(0x0000FFFF);
            text.image = coverage;
            list.Add(text);
            Quad2D picture;
            picture.min = {100, 0};
            picture.max = {130, 60};
            // No colour is set, so this quad shows the image's own colours. It follows the
            // coverage quad in the same list, which checks that the two formats can be mixed.
            picture.image = green;
            list.Add(picture);
        }
    };
    auto* quads = rt_.Create("Quads")->AddComponent<Quads>();
    quads->coverage = coverage;
    quads->green = green;
    rt_.Step();
    const Image img = Capture();
    ExpectColor(img, 15, 30, {0, 0, 255});
    // A coverage of 128 in 255 is about half, so the blue tint gives 128 and the red behind it
    // keeps 127.
    ExpectColor(img, 45, 30, {127, 0, 128}, 4);
    ExpectColor(img, 75, 30, {255, 0, 0});
    ExpectColor(img, 115, 30, {0, 255, 0});
}

TEST_F(GlFrame, LitMeshesFaceTheCameraAndBackFacesAreCulled) {
    AddCamera(false, Color::Hex(0x000000FF));
    auto lit = Material::Create(Shading::Lit, Color::Hex(0xFFFFFFFF));
    auto quad = std::make_shared<Mesh>(Mesh::Quad(4.0f, 4.0f));
    // Both quads use the same mesh and material, so the turn is the only thing that can make one
    // vanish.
    auto add = [&](float x, float turn) {
        rt_.Build("Quad", [&](SceneObject& o) {
            o.transform()->SetPosition({x, 0, 0});
            o.transform()->SetAngles({0, turn, 0});
            o.AddComponent<MeshHolder>()->mesh = quad;
            o.AddComponent<MeshDrawer>()->material = lit;
        });
    };
    // Four units wide and 2.2 off the middle, the quads span -4.2 to -0.2 and 0.2 to 4.2, so they
    // don't overlap and each half of the picture tests one of them.
    add(-2.2f, 0.0f);    // faces the camera
    add(2.2f, 180.0f);   // shows its back
    rt_.Build("Light", [](SceneObject& o) {
        o.transform()->SetAngles({0, 0, 0});  // light travels along +z, straight at the quads
        o.AddComponent<Light>()->ambient = Color(0.2f, 0.2f, 0.2f);
    });
    rt_.Step();
    const Image img = Capture();
    ExpectColor(img, kW / 4, kH / 2, {255, 255, 255});  // ambient plus full light clamps to white
    SCOPED_TRACE("the turned quad is culled");
    // The material is single-sided, so the black background shows where the back of the quad would
    // be.
    ExpectColor(img, 3 * kW / 4, kH / 2, {0, 0, 0});
}

TEST_F(GlFrame, TheSkyRunsFromColorAtTheBottomToColor2AtTheTop) {
    // In an orthographic view the horizon counts as the bottom edge, so the gradient fills the
    // full height.
    Camera* cam = AddCamera(true, Color::Black());
    cam->clearWith = CameraClear::Sky;
    cam->skyMaterial = Material::Create(Shading::SkyGradient, Color::Hex(0x000000FF));
    cam->skyMaterial->SetColor("_Color2", Color::Hex(0xFFFFFFFF));
    rt_.Step();
    const Image img = Capture();
    EXPECT_LT(At(img, kW / 2, 1).r, 10) << "bottom is _Color";
    EXPECT_GT(At(img, kW / 2, kH - 2).r, 245) << "top is _Color2";
    // The ends alone would also fit a hard switch from black to white, so two rows in between must
    // differ as well.
    EXPECT_LT(At(img, kW / 2, kH / 4).r, At(img, kW / 2, 3 * kH / 4).r);
}

TEST_F(GlFrame, BelowTheHorizonTheSkyIsItsBottomColourAndAboveItRisesToTheTopColour) {
    Camera* cam = AddCamera(false, Color::Black());
    cam->clearWith = CameraClear::Sky;
    cam->skyMaterial = Material::Create(Shading::SkyGradient, Color::Hex(0xFF0000FF));
    cam->skyMaterial->SetColor("_Color2", Color::Hex(0x0000FFFF));
    cam->transform()->SetAngles({-12, 0, 0});  // looking up a little: the horizon is low in the view
    rt_.Step();
    const Image img = Capture();
    // A point level with the camera lies on the horizon at whatever distance, so projecting one
    // gives the horizon's row without repeating the formula for the sky.
    const int horizon = static_cast<int>(cam->WorldToPixel(cam->transform()->position() + vec3(0, 0, 1000)).y);
    // The rows sampled below need a few pixels under the horizon, and the rise to the top colour
    // needs most of the view above it.
    ASSERT_GT(horizon, 8);
    ASSERT_LT(horizon, kH / 2);
    // Three rows from the bottom edge to just under the horizon must all be the pure bottom
    // colour, so the gradient may not begin early.
    for (int y : {0, horizon / 2, horizon - 2}) ExpectColor(img, kW / 2, y, {255, 0, 0}, 1);
    EXPECT_LT(At(img, kW / 2, kH - 2).r, 40) << "the top is near _Color2";
    EXPECT_GT(At(img, kW / 2, kH - 2).b, 215);
    EXPECT_GT(At(img, kW / 2, horizon + 10).r, At(img, kW / 2, kH - 10).r) << "it rises from the horizon";
}

TEST_F(GlFrame, TheSkyFillsOnlyWhatTheWorldLeavesAndSeeThroughThingsBlendOverIt) {
    Camera* cam = AddCamera(false, Color::Black());
    cam->clearWith = CameraClear::Sky;
    cam->skyMaterial = Material::Create(Shading::SkyGradient, Color::Hex(0x0000FFFF));
    // One colour at both ends makes the sky plain blue, so the blend under the glass can be worked
    // out exactly.
    cam->skyMaterial->SetColor("_Color2", Color::Hex(0x0000FFFF));
    auto quad = std::make_shared<Mesh>(Mesh::Quad(2.0f, 2.0f));
    rt_.Build("Wall", [&](SceneObject& o) {
        o.transform()->SetPosition({-1.5f, 0, 0});
        o.AddComponent<MeshHolder>()->mesh = quad;
        o.AddComponent<MeshDrawer>()->material = Material::Create(Shading::UnlitColor, Color::Hex(0xFF0000FF));
    });
    rt_.Build("Glass", [&](SceneObject& o) {
        o.transform()->SetPosition({1.5f, 0, 0});
        auto* sr = o.AddComponent<SpriteDrawer>();
        sr->sprite = Sprite::Create(pictures::RoundedBox(64, 64, 0.0f), 32.0f);  // two units across
        // Half green over blue gives 0, 128, 128. If the glass were blended before the sky was
        // there, the blue part would be missing.
        sr->color = Color(0.0f, 1.0f, 0.0f, 0.5f);
    });
    rt_.Step();
    const Image img = Capture();
    // The camera itself says where the two centres land, so the samples don't depend on its field
    // of view.
    const vec3 wall = cam->WorldToPixel({-1.5f, 0, 0}), glass = cam->WorldToPixel({1.5f, 0, 0});
    ExpectColor(img, static_cast<int>(wall.x), static_cast<int>(wall.y), {255, 0, 0});
    ExpectColor(img, static_cast<int>(glass.x), static_cast<int>(glass.y), {0, 128, 128}, 4);
    ExpectColor(img, kW / 2, kH - 4, {0, 0, 255});
}

// A scene of low-poly lit meshes, turned so that every face catches the light differently:
// boxes and a many-sided wheel, single- and double-sided, plain white, one colour a face
// (whose triangles need nothing interpolated) and a colour a corner (which must be).
void BuildLitShapes(TestRuntime& rt) {
    auto box = std::make_shared<Mesh>(Mesh::Box({3.6f, 2.4f, 2.8f}));
    auto wheel = std::make_shared<Mesh>(Mesh::Cylinder(1.6f, 1.2f, 12));
    const Color palette[] = {Color::Hex(0xF06040FF), Color::Hex(0x60F040FF), Color::Hex(0x4060F0FF),
                             Color::Hex(0xF0F060FF), Color::Hex(0x60F0F0FF), Color::Hex(0xF060F0FF)};
    // Copies of the box, so that giving them colours leaves the plain one without any.
    auto faces = std::make_shared<Mesh>(*box), corners = std::make_shared<Mesh>(*box);
    std::vector<Color> perFace, perCorner;
    for (int i = 0; i < faces->vertexCount(); ++i) {
        // The box has four vertices a face and six faces, 24 in all, so i / 4 runs from 0 to 5 and
        // gives each face one colour. More vertices than that would run past the palette.
        perFace.push_back(palette[i / 4]);
        // Counting through six colours gives the four corners of a face different ones: the first
        // face takes colours 0 to 3, the second 4, 5, 0 and 1.
        perCorner.push_back(palette[i % 6]);
    }
    faces->SetColors(perFace);
    corners->SetColors(perCorner);
    auto add = [&](const char* name, std::shared_ptr<Mesh> mesh, vec3 at, vec3 angles, bool doubleSided, Color c) {
        rt.Build(name, [&](SceneObject& o) {
            o.transform()->SetPosition(at);
            o.transform()->SetAngles(angles);
            o.AddComponent<MeshHolder>()->mesh = mesh;
            // A material for each shape, because the colour and the double-sided setting belong to
            // the material and would otherwise change for every shape that shares it.
            auto m = Material::Create(Shading::Lit, c);
            m->doubleSided = doubleSided;
            o.AddComponent<MeshDrawer>()->material = m;
        });
    };
    add("Box", box, {-4.2f, 0.8f, 0}, {25, 40, 10}, false, Color::Hex(0xE04040FF));
    add("Wheel", wheel, {0.3f, -0.8f, 0}, {10, 60, 0}, false, Color::Hex(0x40A0E0FF));
    add("Open box", box, {4.4f, 0.6f, 0}, {-30, -35, 20}, true, Color::Hex(0xE0C040FF));
    add("Painted box", faces, {-3.6f, -2.6f, 0}, {-20, 30, 15}, false, Color::White());
    add("Blended box", corners, {3.8f, -2.6f, 0}, {35, -50, 5}, false, Color::White());
    rt.Build("Light", [](SceneObject& o) {
        // A slanting light gives the faces of the turned shapes different brightness; shining
        // straight on, it would hide errors in the normals.
        o.transform()->SetAngles({50, -30, 0});
        o.AddComponent<Light>()->ambient = Color(0.3f, 0.32f, 0.36f);
    });
}

TEST_F(GlFrame, LightingPerVertexGivesThePictureOfLightingEveryPixel) {
    AddCamera(false, Color::Hex(0x101010FF));
    BuildLitShapes(rt_);
    rt_.Step();
    const Image fast = Capture();
    std::string error;
    GlOptions reference;
    // Switching this off makes the slower picture that the default way is measured against. The
    // scene stays as it is and only the backend is replaced, so any difference comes from the
    // lighting.
    reference.vertexLighting = false;
    RenderService::Of(rt_.runtime()).SetBackend(CreateGlBackend(rt_->log(), error, reference));
    rt_.Step();
    const Image every = Capture();
    ASSERT_EQ(fast.pixels.size(), every.pixels.size());
    int worst = 0, lit = 0;
    // Four bytes a pixel; alpha is left out of the comparison.
    for (std::size_t i = 0; i < fast.pixels.size(); i += 4) {
        for (int k = 0; k < 3; ++k) worst = std::max(worst, std::abs(fast.pixels[i + k] - every.pixels[i + k]));
        // The background is 0x10 in every channel, so a pixel clearly above that in red or blue
        // belongs to a shape. The comparison adds 0 or 1.
        lit += every.pixels[i] > 0x20 || every.pixels[i + 2] > 0x20;
    }
    // At least 1920 of the 19200 pixels, as two nearly empty pictures would agree without testing
    // anything.
    EXPECT_GT(lit, kW * kH / 10) << "the shapes fill a good part of the frame";
    EXPECT_LE(worst, 2) << "largest difference of a colour channel";
}

TEST_F(GlFrame, AtHalfScaleThe3DViewStillFillsItsViewportAndTheOverlayStaysSharp) {
    // The view takes the left 80 columns only, so the test also shows that scaling stretches the
    // picture to the viewport and not to the window.
    Camera* cam = AddCamera(false, Color::Hex(0x00FF00FF), {0.0f, 0.0f, 0.5f, 1.0f});
    auto quad = std::make_shared<Mesh>(Mesh::Quad(3.0f, 3.0f));
    rt_.Build("Wall", [&](SceneObject& o) {
        o.AddComponent<MeshHolder>()->mesh = quad;
        o.AddComponent<MeshDrawer>()->material = Material::Create(Shading::UnlitColor, Color::Hex(0xFF0000FF));
    });
    struct Line final : Component, Overlay {
        void DrawOverlay(DrawList2D& list, int, int h) override {
            Quad2D q;
            // From 20 to 21 is exactly column 20. Drawn at half scale and stretched, the line
            // would spill into a neighbouring column.
            q.min = {20, 0};
            q.max = {21, static_cast<float>(h)};
            q.color = Color::Hex(0xFFFF00FF);
            list.Add(q);
        }
    };
    rt_.Create("Line")->AddComponent<Line>();
    RenderService::Of(rt_.runtime()).SetViewScale(0.5f);
    rt_.Step();
    const Image img = Capture();
    const vec3 centre = cam->WorldToPixel({0, 0, 0});
    ExpectColor(img, static_cast<int>(centre.x), static_cast<int>(centre.y), {255, 0, 0});
    ExpectColor(img, 2, 2, {0, 255, 0});
    ExpectColor(img, kW / 2 - 2, kH - 3, {0, 255, 0});  // the view's far corner: stretched to it
    ExpectColor(img, kW - 3, 3, {0, 0, 0});  // outside the view
    SCOPED_TRACE("the overlay is drawn at full size: a one-pixel line stays one pixel");
    ExpectColor(img, 20, kH / 2, {255, 255, 0});
    ExpectColor(img, 19, kH / 2, {0, 255, 0});
    ExpectColor(img, 21, kH / 2, {0, 255, 0});
    // The red wall's edge lands where it does at full size, give or take a scaled pixel.
    auto redRun = [](const Image& i) {
        int n = 0;
        // Counts the red pixels of the middle row. The yellow line is red enough to count too, but
        // it adds the same one column at both scales.
        for (int x = 0; x < kW / 2; ++x) n += At(i, x, kH / 2).r > 128;
        return n;
    };
    const int half = redRun(img);
    RenderService::Of(rt_.runtime()).SetViewScale(1.0f);
    rt_.Step();
    // At half scale one drawn pixel covers two columns of the window, which is the difference
    // allowed.
    EXPECT_NEAR(half, redRun(Capture()), 2);
}

TEST_F(GlFrame, TheBlurSpreadsAHardEdgeUntilItIsSwitchedOff) {
    // A hard white edge down the middle, then the same with the blur switched on.
    Camera* cam = AddCamera(true, Color::Black());
    rt_.Build("Half", [](SceneObject& o) {
        // Centred at x 2 and 4 units wide, the sprite starts at x 0, which puts its edge at column
        // 80.
        o.transform()->SetPosition({2.0f, 0, 0});
        auto* sr = o.AddComponent<SpriteDrawer>();
        sr->sprite = Sprite::Create(pictures::RoundedBox(64, 64, 0.0f), 16.0f);  // 4 units: the right half
    });
    auto* blur = cam->object()->AddComponent<BlurEffect>();
    // Off at first, so that the first picture gives the sharp edge to compare with.
    blur->SetEnabled(false);
    auto greys = [&](const Image& i) {  // pixels of the middle row between black and white
        int n = 0;
        for (int x = 0; x < kW; ++x) n += At(i, x, kH / 2).r > 20 && At(i, x, kH / 2).r < 235;
        return n;
    };
    rt_.Step();
    const Image img = Capture();
    EXPECT_LT(At(img, kW / 2 - 8, kH / 2).r, 10);
    EXPECT_GT(At(img, kW / 2 + 8, kH / 2).r, 245);
    const int sharp = greys(img);
    // A few grey pixels are allowed for smoothing at the sprite's own edge.
    EXPECT_LE(sharp, 6);
    blur->radius = 12.0f;
    blur->SetEnabled(true);
    rt_.Step();
    // Measured against the sharp count and not a fixed number, so the edge's own smoothing doesn't
    // pass for blur.
    EXPECT_GE(greys(Capture()), sharp + 6) << "the blur spreads the edge";
    blur->SetEnabled(false);
    rt_.Step();
    EXPECT_EQ(greys(Capture()), sharp) << "and switching it off gives the sharp frame back";
}

TEST_F(GlFrame, ScreenshotFilesReadBackTopRowFirst) {
    AddCamera(true, Color::Hex(0x204060FF));
    struct Band final : Component, Overlay {
        void DrawOverlay(DrawList2D& list, int w, int h) override {
            Quad2D q;
            // The upper half of the screen, as rows count upwards here. White above and the dark
            // clear colour below make a file written upside down easy to tell.
            q.min = {0, static_cast<float>(h) * 0.5f};
            q.max = {static_cast<float>(w), static_cast<float>(h)};
            q.color = Color::White();
            list.Add(q);
        }
    };
    rt_.Create("Band")->AddComponent<Band>();
    rt_.Step();
    const engine::testing::TempFolder folder("holeshot-render");
    const std::string path = (folder / "frame.png").string();
    std::string error;
    ASSERT_TRUE(SaveScreenshot(rt_.runtime(), path, error)) << error;
    int w = 0, h = 0, n = 0;
    // Asks for four channels whatever the file holds, so the offsets below can count on four bytes
    // a pixel. The memory belongs to stb and has to go back through stbi_image_free.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(w, kW);
    EXPECT_EQ(h, kH);
    EXPECT_EQ(data[0], 255) << "the file's first row is the top of the screen";
    // The first pixel of the last row, (120 - 1) * 160 * 4 bytes in, must show the red part of the
    // clear colour.
    EXPECT_EQ(data[(static_cast<std::size_t>(h - 1) * w) * 4 + 0], 0x20);
    stbi_image_free(data);
}

TEST_F(GlFrame, AScreenshotThatCannotBeWrittenNamesItsPath) {
    AddCamera(true, Color::Black());
    rt_.Step();
    std::string error;
    EXPECT_FALSE(SaveScreenshot(rt_.runtime(), "/nonexistent-dir/x.png", error));
    // The message has to contain the path, so that whoever asked for the screenshot can see which
    // file failed.
    EXPECT_NE(error.find("/nonexistent-dir/x.png"), std::string::npos) << error;
}

}  // namespace

// A plain sprite shown larger than its pixels is drawn as its outline, its flat parts without
// the picture; the same sprite given the picture through a material is drawn as one quad. Both
// must look the same, up to a step of rounding.
TEST_F(GlFrame, SpriteDrawnAsItsOutlineLooksLikeTheWholeQuad) {
    auto plain = std::make_shared<Image>(8, 8);
    std::fill(plain->pixels.begin(), plain->pixels.end(), 255);
    // At 60 screen pixels a unit, 20 picture pixels a unit draws each one 3 wide, while 50 gives
    // only 1.2. The cases cover both ends, with mirroring, turning and tints, since each could
    // misplace the outline against the picture.
    const struct {
        const char* name;
        std::shared_ptr<Image> picture;
        float pixelsPerUnit, turn;
        bool flip;
        Color tint;
        // Two means that the flat parts and the textured parts are separate items. One means that
        // a single item holds the whole sprite.
        std::size_t draws;  // the flat parts apart, or the picture alone
    } cases[] = {
        {"hills, mirrored", pictures::BackdropHills(64, 64, 4), 20.0f, 0.0f, true, Color::Hex(0x80C0FFFF), 2},
        {"circle, turned: trapezoids", pictures::Circle(48, Color::White(), 3.0f, Color::Hex(0x203040FF)), 22.0f,
         30.0f, false, Color::White(), 1},
        {"circle, upright", pictures::Circle(48, Color::White(), 3.0f, Color::Hex(0x203040FF)), 22.0f, 0.0f, false,
         Color::Hex(0xFFC080C0), 2},
        {"plain, tinted", plain, 6.0f, 0.0f, false, Color::Hex(0x4080C0FF), 1},
        {"hills, small", pictures::BackdropHills(64, 32, 4), 50.0f, 0.0f, false, Color::White(), 1},
    };
    AddCamera(true, Color::Hex(0x302010FF));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SpriteDrawer* sr = nullptr;
        SceneObject* obj = rt_.Build("Sprite", [&](SceneObject& o) {
            o.transform()->SetAngles({0, 0, c.turn});
            sr = o.AddComponent<SpriteDrawer>();
            sr->sprite = Sprite::Create(c.picture, c.pixelsPerUnit);
            sr->flipX = c.flip;
            sr->color = c.tint;
        });
        rt_.Step();
        const Image outlined = Capture();
        // Checks which way was taken, since two pictures made the same way would match without
        // testing the outline.
        EXPECT_EQ(RenderService::Of(rt_.runtime()).lastFrame().passes.at(0).transparent.size(), c.draws);
        auto whole = Material::Create(Shading::Sprite);
        // The same picture, now given through a material, which makes the renderer draw the whole
        // quad.
        whole->texture = c.picture;
        sr->material = whole;
        rt_.Step();
        const Image quad = Capture();
        ASSERT_EQ(outlined.pixels.size(), quad.pixels.size());
        int worst = 0, drawn = 0;
        for (std::size_t i = 0; i < quad.pixels.size(); ++i)
            worst = std::max(worst, std::abs(outlined.pixels[i] - quad.pixels[i]));
        // Counts pixels whose red differs from the background's 0x30. At least 960 must, or two
        // empty frames would pass as equal.
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) drawn += At(quad, x, y).r != 0x30;
        EXPECT_LE(worst, 1);
        EXPECT_GT(drawn, kW * kH / 20) << "the sprite shows";
        // Removed at once, so the next case starts with only the camera. sr points into this
        // object and is not used after it.
        rt_->DestroyNow(obj);
    }
}

// The sky is not shaded below what opaque solid sprite parts cover: the picture is the one
// drawn when it is, a sprite drawn before the cover and partly under it included.
TEST_F(GlFrame, SkyLeftOutUnderOpaqueSolidSpritesLooksTheSame) {
    Camera* cam = AddCamera(true, Color::Black());
    cam->clearWith = CameraClear::Sky;
    // Two quite different colours, so sky missing above the cover would show against the fully
    // shaded picture.
    cam->skyMaterial = Material::Create(Shading::SkyGradient, Color::Hex(0xFF8040FF));
    cam->skyMaterial->SetColor("_Color2", Color::Hex(0x2040A0FF));
    auto plain = std::make_shared<Image>(8, 8);
    std::fill(plain->pixels.begin(), plain->pixels.end(), 255);
    SpriteDrawer* ground = nullptr;
    rt_.Build("Ground", [&](SceneObject& o) {
        o.transform()->SetPosition({0, 0.2f, 0});
        ground = o.AddComponent<SpriteDrawer>();
        // Eight pixels at 2 a unit make 4 units, against about 2.67 across the view. Hanging from
        // its top at 0.2, the sprite reaches past the bottom edge at -1.
        ground->sprite = Sprite::Create(plain, 2.0f, {0.5f, 1.0f});  // wider than the view, down from 0.2
        ground->color = Color::Hex(0x406020FF);
    });
    rt_.Build("Sun", [&](SceneObject& o) {
        // Thirty-two pixels at 40 a unit are 0.8 across, so around y 0.1 it spans -0.3 to 0.5 and
        // crosses the ground's top at 0.2. Its soft edge blends with the sky above that line, and
        // the ground hides the rest.
        o.transform()->SetPosition({0.4f, 0.1f, 5});
        auto* sr = o.AddComponent<SpriteDrawer>();
        sr->sprite = Sprite::Create(pictures::SoftDot(32), 40.0f);
        sr->drawOrder = -1;
    });
    rt_.Step();
    const Image covered = Capture();
    // The view runs from -1 to 1 in world units here, so the floor is simply the height of the
    // ground's top.
    EXPECT_NEAR(RenderService::Of(rt_.runtime()).lastFrame().passes.at(0).skyFloor, 0.2f, 1e-4f);
    auto whole = Material::Create(Shading::Sprite);
    whole->texture = plain;
    // Drawn through a material the ground no longer counts as cover, so the floor falls back to -1
    // and the sky is shaded everywhere, giving the picture to compare with.
    ground->material = whole;
    rt_.Step();
    const Image shaded = Capture();
    EXPECT_EQ(RenderService::Of(rt_.runtime()).lastFrame().passes.at(0).skyFloor, -1.0f);
    ASSERT_EQ(covered.pixels.size(), shaded.pixels.size());
    int worst = 0;
    for (std::size_t i = 0; i < shaded.pixels.size(); ++i)
        worst = std::max(worst, std::abs(covered.pixels[i] - shaded.pixels[i]));
    EXPECT_LE(worst, 1);
    // Row 10 lies well below the ground's top, so it must show the ground's own colour in the
    // picture where the sky was left out.
    ExpectColor(covered, kW / 2, 10, {0x40, 0x60, 0x20});
}
