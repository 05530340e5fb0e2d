// What the renderer builds each frame: camera passes in depth order, layers each camera
// sees, transparent surfaces sorted, overlays last, and nothing at all when headless.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/MeshDrawer.h"
#include "engine/render/Pictures.h"
#include "engine/render/RenderService.h"
#include "engine/render/SpriteDrawer.h"
#include "engine/testing/TestRuntime.h"

using namespace engine;
using engine::testing::TestRuntime;

namespace {

// The tests place cameras, sprites, meshes and overlays in a TestRuntime and check the RenderFrame
// that RenderService makes of them, without drawing a pixel. BuildFrame can be called directly
// with no backend set, while stepping the runtime fills lastFrame only when a drawing backend is
// there; CountingBackend plays that part and counts the frames it is given. AddCamera puts a
// camera at z -10 looking along +z, so an item's view depth is its z plus 10, and the sorting
// tests use that depth to tell items apart.
class CountingBackend final : public RenderBackend {
public:
    int frames = 0;
    bool active() const override { return true; }
    void Render(const RenderFrame&) override { ++frames; }
    bool ReadPixels(Image&, std::string& error) override {
        // There are no pixels to hand back, so it fails with a reason and leaves the image as it
        // was.
        error = "counting only";
        return false;
    }
};

// An overlay that fills the display with one quad. The colour identifies it in the frame's overlay
// list, and the order is what the list is sorted by.
class Label final : public Component, public Overlay {
public:
    int order = 0;
    Color color;
    int OverlayOrder() const override { return order; }
    void DrawOverlay(DrawList2D& list, int w, int h) override {
        Quad2D q;
        // Taken from the size passed in, so the quad also shows which display size the overlays
        // were given.
        q.max = {static_cast<float>(w), static_cast<float>(h)};
        q.color = color;
        list.Add(q);
    }
};

Camera* AddCamera(TestRuntime& rt, float depth, LayerMask mask, vec3 pos = {0, 0, -10}) {
    Camera* cam = nullptr;
    rt.Build("Camera", [&](SceneObject& o) {
        o.transform()->SetPosition(pos);
        cam = o.AddComponent<Camera>();
        cam->depth = depth;
        cam->seenLayers = mask;
    });
    return cam;
}

// Sixteen pixels at 16 a unit make a circle one unit across. The tests that count items rely on
// such a sprite giving exactly one transparent item; a sprite shown larger than its pixels can be
// split into several, as the outline test in GlTest shows.
SpriteDrawer* AddSprite(TestRuntime& rt, const std::string& name, vec3 pos, int order, int layer = 0) {
    SpriteDrawer* sr = nullptr;
    rt.Build(name, [&](SceneObject& o) {
        o.SetLayer(layer);
        o.transform()->SetPosition(pos);
        sr = o.AddComponent<SpriteDrawer>();
        sr->sprite = Sprite::Create(pictures::Circle(16), 16.0f);
        sr->drawOrder = order;
    });
    return sr;
}

TEST(Frame, HeadlessBuildsNothing) {
    TestRuntime rt;
    AddCamera(rt, 0, kAllLayers);
    AddSprite(rt, "Ball", {0, 0, 0}, 0);
    auto& renderer = RenderService::Of(rt.runtime());
    rt.Step(3);
    EXPECT_FALSE(renderer.drawing());
    EXPECT_TRUE(renderer.lastFrame().passes.empty()) << "the null backend skips building frames";
}

TEST(Frame, ADrawingBackendGetsEveryFrameUntilItIsTakenAway) {
    TestRuntime rt;
    AddCamera(rt, 0, kAllLayers);
    AddSprite(rt, "Ball", {0, 0, 0}, 0);
    auto& renderer = RenderService::Of(rt.runtime());
    // This step runs before any backend is set, so it must not be among the two frames counted
    // below.
    rt.Step();
    auto backend = std::make_unique<CountingBackend>();
    // The service takes ownership in SetBackend, so the plain pointer is kept for reading the
    // count, and only until the backend is replaced.
    CountingBackend* counting = backend.get();
    renderer.SetBackend(std::move(backend));
    rt.Step(2);
    EXPECT_EQ(counting->frames, 2);
    EXPECT_EQ(renderer.lastFrame().passes.size(), 1u);
    renderer.SetBackend(nullptr);
    EXPECT_FALSE(renderer.drawing());
}

TEST(Frame, CamerasDrawInDepthOrderAndSeeTheirLayersOnly) {
    TestRuntime rt;
    const int hud = rt->layers().Define("Studio");
    // The camera that draws last is added first, so only sorting by depth, -1 before 5, can put
    // the passes in the expected order.
    Camera* top = AddCamera(rt, 5, Layers::Bit(hud));
    // The two masks share no layer, so each camera should see exactly one of the two live sprites.
    Camera* back = AddCamera(rt, -1, kAllLayers & ~Layers::Bit(hud));
    AddSprite(rt, "World", {0, 0, 0}, 0);
    AddSprite(rt, "Studio", {0, 0, 0}, 0, hud);
    // It is on layer 0, which the back camera sees, so it would make that pass hold two items if
    // objects that are not live were drawn.
    AddSprite(rt, "Hidden", {0, 0, 0}, 0)->object()->SetLive(false);
    const RenderFrame& f = RenderService::Of(rt.runtime()).BuildFrame();
    ASSERT_EQ(f.passes.size(), 2u);
    // A pass carries a view and not the camera it came from, so the layer mask tells which camera
    // made it.
    EXPECT_EQ(f.passes[0].view.seenLayers, back->seenLayers);
    EXPECT_EQ(f.passes[1].view.seenLayers, top->seenLayers);
    EXPECT_EQ(f.passes[0].transparent.size(), 1u);
    EXPECT_EQ(f.passes[1].transparent.size(), 1u);
    top->SetEnabled(false);
    EXPECT_EQ(RenderService::Of(rt.runtime()).BuildFrame().passes.size(), 1u);
}

TEST(Frame, SpritesSortBySortingOrderThenFarToNear) {
    TestRuntime rt;
    AddCamera(rt, 0, kAllLayers);
    // The sprites are added in an order that matches neither the draw order nor the depth, so the
    // result can't come from the order of creation.
    SpriteDrawer* nearLow = AddSprite(rt, "near, order 0", {0, 0, 1}, 0);
    SpriteDrawer* farLow = AddSprite(rt, "far, order 0", {0, 0, 8}, 0);
    SpriteDrawer* farHigh = AddSprite(rt, "far, order 2", {0, 0, 9}, 2);
    SpriteDrawer* nearBack = AddSprite(rt, "near, order -1", {0, 0, 0}, -1);
    const RenderFrame& f = RenderService::Of(rt.runtime()).BuildFrame();
    ASSERT_EQ(f.passes[0].transparent.size(), 4u);
    std::vector<float> depths;
    for (const DrawItem& d : f.passes[0].transparent) depths.push_back(d.viewDepth);
    // Expected order: nearBack (order -1), farLow, nearLow (order 0, far first), farHigh.
    const std::vector<float> expected = {10.0f, 18.0f, 11.0f, 19.0f};
    EXPECT_EQ(depths, expected);
    (void)nearLow, (void)farLow, (void)farHigh, (void)nearBack;
}

TEST(Frame, OpaqueMeshesDrawFrontLayersFirstThenNearToFar) {
    TestRuntime rt;
    AddCamera(rt, 0, kAllLayers);
    // One material for all four leaves only draw order and depth to decide the sequence.
    auto material = Material::Create(Shading::UnlitColor, Color::White());
    auto add = [&](vec3 pos, int order) {
        rt.Build("Quad", [&](SceneObject& o) {
            o.transform()->SetPosition(pos);
            *o.AddComponent<MeshHolder>()->mesh = Mesh::Quad();
            auto* drawer = o.AddComponent<MeshDrawer>();
            drawer->material = material;
            drawer->drawOrder = order;
        });
    };
    add({0, 0, 6}, 0);
    add({0, 0, 0}, -1);  // behind everything, though nearest
    add({0, 0, 2}, 0);
    add({0, 0, 9}, 1);
    const RenderFrame& f = RenderService::Of(rt.runtime()).BuildFrame();
    std::vector<float> depths;
    for (const DrawItem& d : f.passes[0].opaque) depths.push_back(d.viewDepth);
    // Both rules run opposite to those for sprites: the highest order comes first, and within an
    // order the nearest. So order 1 at depth 19 leads, order 0 follows with 12 and 16, and order
    // -1 comes last despite its depth of 10.
    EXPECT_EQ(depths, (std::vector<float>{19.0f, 12.0f, 16.0f, 10.0f}));
}

// Two quads drawn with one material.
struct TwoQuads {
    TestRuntime rt;
    std::shared_ptr<Material> material = Material::Create(Shading::UnlitColor, Color::Hex(0x336699FF));
    MeshHolder* filter = nullptr;  // the second quad's
    TwoQuads() {
        AddCamera(rt, 0, kAllLayers);
        for (int i = 0; i < 2; ++i)
            rt.Build("Ground", [&](SceneObject& o) {
                // Written on both rounds of the loop, so it ends up at the second quad's holder.
                filter = o.AddComponent<MeshHolder>();
                *filter->mesh = Mesh::Quad();
                o.AddComponent<MeshDrawer>()->material = material;
            });
    }
};

TEST(Frame, MeshesUseTheirCommonMaterial) {
    TwoQuads q;
    // Changed after both quads were built, so the frame must read the material when it is built
    // and not a colour stored earlier.
    q.material->SetColor("_Color", Color::Hex(0xFF0000FF));  // a theme repaints every user at once
    const RenderFrame& f = RenderService::Of(q.rt.runtime()).BuildFrame();
    ASSERT_EQ(f.passes[0].opaque.size(), 2u);
    for (const DrawItem& d : f.passes[0].opaque) EXPECT_EQ(d.color, Color::Hex(0xFF0000FF));
}

TEST(Frame, AnInvalidMeshIsSkippedWithOneWarning) {
    TwoQuads q;
    TestRuntime& rt = q.rt;
    MeshHolder* filter = q.filter;
    auto& renderer = RenderService::Of(rt.runtime());
    const vec3 three[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    filter->mesh->SetVertices(three);  // the quad's index 3 now names no vertex
    // Each quad has a mesh of its own, so the other one is still drawn.
    EXPECT_EQ(renderer.BuildFrame().passes[0].opaque.size(), 1u);
    // Built again with the mesh unchanged, so the count of warnings must stay at one.
    renderer.BuildFrame();
    EXPECT_EQ(rt.log().Count(LogLevel::Warning), 1u) << "reported once per mesh change, not every frame";
    EXPECT_TRUE(rt.log().Contains("not drawn"));
}

TEST(Frame, MeshesWhollyOutsideAViewAreLeftOutOfIt) {
    for (bool orthographic : {false, true}) {
        SCOPED_TRACE(orthographic ? "orthographic" : "perspective");
        TestRuntime rt;
        Camera* cam = AddCamera(rt, 0, kAllLayers);
        cam->orthographic = orthographic;
        auto material = Material::Create(Shading::UnlitColor);
        std::vector<MeshHolder*> holders;
        auto add = [&](const char* name, vec3 at) {
            rt.Build(name, [&](SceneObject& o) {
                o.transform()->SetPosition(at);
                holders.push_back(o.AddComponent<MeshHolder>());
                *holders.back()->mesh = Mesh::Box({2, 2, 2});
                o.AddComponent<MeshDrawer>()->material = material;
            });
        };
        add("Ahead", {0, 0, 0});
        // The camera stands at z -10, so this box, from z -21 to -19, is entirely at its back.
        add("Behind", {0, 0, -20});
        add("Far off to the side", {400, 0, 0});
        // Centred just past the right edge, its left half in the view.
        const vec3 edge = cam->ViewToWorld({1.0f, 0.5f, 15.0f});
        // The box reaches one unit to each side of its centre, so at that depth it runs from 0.2
        // inside the edge to 1.8 beyond it.
        add("Half in the view", edge + vec3(0.8f, 0, 0));
        add("Moved in place", {400, 0, 0});
        // Its vertices rewritten without new bounds: the old bounds prove nothing.
        std::vector<vec3> moved = holders.back()->mesh->vertices();
        for (vec3& v : moved) v.x -= 400.0f;
        // The object stays at x 400 while its vertices now lie around -400 of its own space, so
        // the box really appears at the origin. Testing the old bounds at x 400 would wrongly
        // leave it out.
        holders.back()->mesh->SetVertices(moved);
        std::vector<std::string> seen;
        for (const DrawItem& d : RenderService::Of(rt.runtime()).BuildFrame().passes[0].opaque)
            for (MeshHolder* h : holders)
                if (h->mesh == d.mesh) seen.push_back(h->object()->name());
        // Items are matched to objects by their mesh, and the names are sorted because only what
        // is kept matters here, not the drawing order.
        std::sort(seen.begin(), seen.end());
        const std::vector<std::string> want = {"Ahead", "Half in the view", "Moved in place"};
        EXPECT_EQ(seen, want);
    }
}

TEST(Frame, OverlaysAreDrawnLastInOverlayOrder) {
    TestRuntime rt;
    AddCamera(rt, 0, kAllLayers);
    auto addLabel = [&](int order, Color c) {
        Label* l = nullptr;
        rt.Build("Label", [&](SceneObject& o) {
            l = o.AddComponent<Label>();
            l->order = order;
            l->color = c;
        });
        return l;
    };
    // Added with the higher order first, so the expected order can't come from creation.
    addLabel(10, Color::Hex(0x00FF00FF));
    addLabel(-3, Color::Hex(0xFF0000FF));
    Label* off = addLabel(0, Color::Hex(0x0000FFFF));
    // Its order of 0 lies between the other two, so if it were drawn it would show as a third quad
    // in the middle.
    off->SetEnabled(false);
    const RenderFrame& f = RenderService::Of(rt.runtime()).BuildFrame();
    ASSERT_EQ(f.overlay.quads.size(), 2u);
    EXPECT_EQ(f.overlay.quads[0].color, Color::Hex(0xFF0000FF));
    EXPECT_EQ(f.overlay.quads[1].color, Color::Hex(0x00FF00FF));
    EXPECT_EQ(f.overlay.quads[1].max, glm::vec2(1280, 720));
}

TEST(Frame, CaptureFailsClearlyWhenHeadless) {
    TestRuntime rt;
    Image image;
    std::string error;
    EXPECT_FALSE(RenderService::Of(rt.runtime()).Capture(image, error));
    EXPECT_NE(error.find("headless"), std::string::npos) << error;
}

}  // namespace

namespace {
// The sky's bottom colour sits on the horizon: at the middle for a level camera, higher up
// the view for one looking down, at the bottom edge for a flat (orthographic) view.
TEST(Frame, TheSkyGradientStartsAtTheHorizon) {
    TestRuntime rt;
    Camera* cam = AddCamera(rt, 0, kAllLayers, {0, 5, -20});
    cam->orthographic = false;
    cam->fieldOfView = 40.0f;
    // Makes a new view on each call, so every change to the camera below counts.
    auto horizon = [&] { return SkyHorizon(cam->MakeView()); };
    // The result is a height in the view: -1 at the bottom edge, 0 in the middle, 1 at the top.
    // The camera's own height of 5 makes no difference.
    EXPECT_NEAR(horizon(), 0.0f, 1e-4f);
    const float pitch = 10.0f;
    cam->transform()->SetAngles({pitch, 0, 0});  // looking down
    // Half the field of view is 20 degrees, so the horizon lies at tan 10 / tan 20, about 0.48 of
    // the way from the middle to the top.
    EXPECT_NEAR(horizon(), std::tan(glm::radians(pitch)) / std::tan(glm::radians(20.0f)), 1e-3f);
    cam->transform()->SetAngles({-pitch, 0, 0});
    EXPECT_LT(horizon(), 0.0f);
    cam->transform()->SetAngles({90, 0, 0});
    EXPECT_EQ(horizon(), -1.0f) << "straight down: no horizon in view";
    cam->orthographic = true;
    cam->transform()->SetAngles({0, 0, 0});
    // -1 is the bottom edge, so in a flat view the gradient runs over the full height.
    EXPECT_EQ(horizon(), -1.0f);
}
}  // namespace

// Solid sprite parts drawn in opaque colour tell the pass how far up they cover the whole
// width, and the sky is not shaded below that; anything short of covering it says nothing.
TEST(Frame, OpaqueSolidSpritesSetTheSkyFloorOnlyWhereTheyCoverTheWholeWidth) {
    // x and top say where the middle of the sprite's upper edge goes, because the sprite is made
    // with its pivot there; turn is in degrees.
    struct Placed {
        float x, top, scaleX, scaleY, turn, alpha;
    };
    // The view spans x -2 to 2 and y -1 to 1, and an unscaled sprite is 4 units square. So a scale
    // of 0.9 leaves 0.2 bare on each side, and two halves cover the whole width only up to the
    // lower top, -0.25. In the stacked case the upper sprite reaches from 0.4 down to -0.6 and
    // overlaps the one that starts at -0.5, which carries the cover up to 0.4. The same sprite
    // alone ends above the bottom edge and counts for nothing.
    const struct {
        const char* name;
        std::vector<Placed> sprites;
        // With the camera at y 0 and a half height of 1, heights in the view equal heights in the
        // world. -1 means the sky is shaded all the way down.
        float floor;
    } cases[] = {
        {"whole width, up to the middle", {{0, 0, 1, 1, 0, 1}}, 0.0f},
        {"turned", {{0, 0, 1, 1, 10, 1}}, -1.0f},
        {"see-through", {{0, 0, 1, 1, 0, 0.5f}}, -1.0f},
        {"narrower than the view", {{0, 0, 0.9f, 1, 0, 1}}, -1.0f},
        {"two halves: the lower one", {{-1, 0.5f, 0.5f, 1, 0, 1}, {1, -0.25f, 0.5f, 1, 0, 1}}, -0.25f},
        {"stacked: the upper one", {{0, -0.5f, 1, 1, 0, 1}, {0, 0.4f, 1, 0.25f, 0, 1}}, 0.4f},
        {"floating above the bottom", {{0, 0.4f, 1, 0.25f, 0, 1}}, -1.0f},
    };
    auto plain = std::make_shared<Image>(8, 8);
    // White at full alpha in every pixel, so the whole picture is solid and only the sprite's own
    // colour can make it see-through.
    std::fill(plain->pixels.begin(), plain->pixels.end(), 255);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestRuntime rt;
        rt->display().width = 200;  // 4 units across, 2 high: 50 pixels a unit
        rt->display().height = 100;
        Camera* cam = AddCamera(rt, 0, kAllLayers);
        cam->orthographic = true;
        cam->halfHeight = 1.0f;
        for (const Placed& p : c.sprites)
            rt.Build("Ground", [&](SceneObject& o) {
                o.transform()->SetPosition({p.x, p.top, 0});
                o.transform()->SetAngles({0, 0, p.turn});
                o.transform()->SetLocalScale({p.scaleX, p.scaleY, 1});
                auto* sr = o.AddComponent<SpriteDrawer>();
                sr->sprite = Sprite::Create(plain, 2.0f, {0.5f, 1.0f});  // 4 units square, hanging from its top
                sr->color = Color(0.2f, 0.4f, 0.6f, p.alpha);
            });
        const RenderFrame& f = RenderService::Of(rt.runtime()).BuildFrame();
        ASSERT_EQ(f.passes.size(), 1u);
        EXPECT_NEAR(f.passes[0].skyFloor, c.floor, 1e-4f);
    }
}
