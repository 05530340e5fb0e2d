// Rect-transform layout: anchors, pivots, nested parents, scales, canvas scaling, and what a
// canvas draws.
#include "UiFixture.h"

namespace ui_test {
namespace {

// Checks where layout puts rectangles, first in canvas units and then in screen pixels, and what a
// canvas then emits as quads. Tests build objects under the fixture's root, set anchors, pivots,
// scales or the display size, and read the result straight back through canvasRect, screenRect or
// scaleFactor. No frame is stepped in between, so these values have to follow from the current
// fields and display at the moment they are asked for. The later tests draw into a DrawList2D and
// rely on quad order, clip rectangles and pointer hits agreeing with the same layout.
void ExpectRect(const UiRect& r, vec2 min, vec2 max, const std::string& what) {
    EXPECT_NEAR(r.min.x, min.x, 1e-3f) << what;
    EXPECT_NEAR(r.min.y, min.y, 1e-3f) << what;
    EXPECT_NEAR(r.max.x, max.x, 1e-3f) << what;
    EXPECT_NEAR(r.max.y, max.y, 1e-3f) << what;
}

using LayoutUi = UiScene;

// The expected corners are worked out from the parent's canvas rectangle, (100, 50) to (500, 250),
// so a child that ignored its parent's origin would miss in every row of the table.
TEST_F(LayoutUi, AnchorsPivotsAndSizesInsideAParent) {
    // A 400×200 parent whose bottom-left corner is at (100, 50) of the canvas.
    LayoutRect* parent = ui::CreateRect(*root, "Parent", ui::Placement::At({0, 0}, {300, 150}, {400, 200}));
    // The anchors pick a span of the parent, size is added to that span, and the pivot of the
    // result sits at the anchor reference plus position. Take the last row: the span is 400×200,
    // size (-20, 0) makes it 380×200, and a (0, 0) pivot puts the lower left corner at (100 + 10,
    // 50), giving (110, 50) to (490, 250).
    struct Case {
        const char* what;
        vec2 anchorMin, anchorMax, pivot, position, size;
        vec2 min, max;  // expected, canvas units
    } cases[] = {
        {"centre point", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 40}, {250, 130}, {350, 170}},
        {"top-right point, pivot at the corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 20}, {440, 220}, {490, 240}},
        {"bottom-left pivot, moved", {0, 0}, {0, 0}, {0, 0}, {20, 30}, {60, 60}, {120, 80}, {180, 140}},
        {"stretch both ways", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 50}, {500, 250}},
        {"stretch with negative size delta", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -20}, {120, 60}, {480, 240}},
        {"stretch x, point y at the top", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 30}, {100, 220}, {500, 250}},
        {"stretch with a pivot off centre", {0, 0}, {1, 1}, {0, 0}, {10, 0}, {-20, 0}, {110, 50}, {490, 250}},
    };
    // The boxes stay alive as siblings from case to case. That does no harm, because a rectangle
    // is laid out from its parent and not from its neighbours.
    for (const Case& c : cases) {
        SceneObject* o = rt.Create(c.what, parent->transform());
        auto* r = o->AddComponent<LayoutRect>();
        r->anchorMin = c.anchorMin;
        r->anchorMax = c.anchorMax;
        r->pivot = c.pivot;
        r->anchorOffset = c.position;
        r->extraSize = c.size;
        ExpectRect(r->canvasRect(), c.min, c.max, c.what);
        // For stretched boxes size() has to be the resolved size, not the extraSize field: a
        // stretch with extraSize (-40, -20) reports 360 wide.
        EXPECT_NEAR(r->size().x, c.max.x - c.min.x, 1e-3f) << c.what;
    }
}

TEST_F(LayoutUi, StretchInsetsAndOffsetX) {
    LayoutRect* page = ui::CreateRect(*root, "Page", ui::Placement::Fill());
    ExpectRect(page->canvasRect(), {0, 0}, {1280, 720}, "a page fills the canvas");
    // The insets run left, bottom, right, top: 1280 - 30 = 1250 and 720 - 40 = 680 give the upper
    // corner.
    LayoutRect* inner = ui::CreateRect(*page->object(), "Inner", ui::Placement::Fill(10, 20, 30, 40));
    ExpectRect(inner->canvasRect(), {10, 20}, {1250, 680}, "insets");
    // The anchored offset is measured to the pivot, so the pivot is set first and Stretch then
    // works out an offset that suits it. With the centre pivot the offset for these insets is
    // (-10, -10), which does not hold for a pivot elsewhere.
    inner->pivot = {0.2f, 0.9f};
    inner->Stretch(10, 20, 30, 40);  // keeps the insets whatever the pivot
    ExpectRect(inner->canvasRect(), {10, 20}, {1250, 680}, "insets with another pivot");

    // Sliding a screen moves it and everything in it by its anchored x.
    page->SetOffsetX(-1280.0f);
    EXPECT_FLOAT_EQ(page->offsetX(), -1280.0f);
    // The page keeps its 1280 width and only shifts, which leaves its right edge exactly on the
    // canvas's left edge.
    ExpectRect(page->canvasRect(), {-1280, 0}, {0, 720}, "slid out to the left");
    ExpectRect(inner->canvasRect(), {-1270, 20}, {-30, 680}, "child slides along");
}

TEST_F(LayoutUi, NestedParentsScalesAndObjectsWithoutRect) {
    LayoutRect* a = ui::CreateRect(*root, "A", ui::Placement::At({0, 0}, {200, 200}, {200, 200}));
    // A plain object in between passes its parent's rectangle on.
    SceneObject* plain = rt.Create("Plain", a->transform());
    // B's parent has no LayoutRect of its own, so its (1, 1) anchor has to resolve against A's
    // corner at (300, 300).
    LayoutRect* b = ui::CreateRect(*plain, "B", ui::Placement::At({1, 1}, {0, 0}, {40, 40}));
    ExpectRect(b->canvasRect(), {280, 280}, {320, 320}, "anchored at A's top-right");
    // Scaling A by 2 about its pivot (its centre, 200,200) scales B's placement too.
    a->transform()->SetLocalScale({2, 2, 1});
    ExpectRect(a->canvasRect(), {0, 0}, {400, 400}, "scaled about the pivot");
    // B's centre lies 100 units from A's pivot on each axis. Doubled, that is 200, so the centre
    // moves to 400, and B's half size grows from 20 to 40, giving 360 to 440.
    ExpectRect(b->canvasRect(), {360, 360}, {440, 440}, "child scaled with it");
}

TEST_F(LayoutUi, CanvasScalesFromTheReferenceResolution) {
    // The factor blends the width and height ratios to a 1280×720 reference by match. At 2560×720
    // the ratios are 2 and 1, and half way between them in logarithms is 2 to the power 0.5, about
    // 1.414, where a plain average would give 1.5.
    struct Case {
        int w, h;
        float match;
        float factor;
    } cases[] = {
        {1280, 720, 0.5f, 1.0f},
        {2560, 1440, 0.5f, 2.0f},
        {1920, 720, 0.0f, 1.5f},  // match width
        {1920, 720, 1.0f, 1.0f},  // match height
        {2560, 720, 0.5f, 1.41421356f},  // log blend of 2 and 1
    };
    // Offset by half its size from the bottom-right anchor, the box touches both edges, so an
    // error in either the canvas size or the factor shows up as a gap or an overhang.
    LayoutRect* r = ui::CreateRect(*root, "Box", ui::Placement::At({1, 0}, {-50, 50}, {100, 100}));
    canvas->scaleMode = CanvasScaleMode::ScaleWithScreen;
    for (const Case& c : cases) {
        rt.runtime().display() = Display{c.w, c.h};
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->scaleFactor(), c.factor, 1e-4f) << c.w << "x" << c.h;
        const vec2 size = canvas->size();
        // Canvas size and factor must multiply back to the window width, otherwise right-anchored
        // items would drift from the edge.
        EXPECT_NEAR(size.x * c.factor, static_cast<float>(c.w), 1e-2f);
        // A box in the bottom-right corner stays there, at the scaled size.
        const UiRect s = r->screenRect();
        EXPECT_NEAR(s.max.x, static_cast<float>(c.w), 1e-2f) << c.w << "x" << c.h;
        EXPECT_NEAR(s.min.y, 0.0f, 1e-3f);
        EXPECT_NEAR(s.size().x, 100.0f * c.factor, 1e-2f);
    }
    // The display is still 2560×720 from the last case, yet the factor is the constant alone:
    // neither the window nor the match value enters into it.
    canvas->scaleMode = CanvasScaleMode::ConstantPixelSize;
    canvas->constantScale = 3.0f;
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 3.0f);
}

// The factor is the smaller of the two ratios to the reference. For 640×480 they are 0.5 and
// 0.667, so 0.5 is taken; the larger one would push the sides of the reference out of the window.
TEST_F(LayoutUi, AFittingCanvasHoldsTheReferenceWholeInAnyWindowShape) {
    struct Case {
        int w, h;
        float factor;  // pixels per canvas unit
    } cases[] = {
        {1280, 720, 1.0f}, {3840, 2160, 3.0f}, {720, 1280, 0.5625f}, {640, 480, 0.5f}, {480, 480, 0.375f}, {2560, 720, 1.0f},
    };
    canvas->scaleMode = CanvasScaleMode::FitReference;  // what CreateCanvas gives
    LayoutRect* corner = ui::CreateRect(*root, "Corner", ui::Placement::At({1, 1}, {-50, -50}, {100, 100}));
    // As wide as the reference itself, this bar stays on screen only while the factor is no more
    // than the window width divided by 1280.
    LayoutRect* wide = ui::CreateRect(*root, "Wide", ui::Placement::At({0.5f, 0.5f}, {0, 0}, {1280, 100}));
    for (const Case& c : cases) {
        rt.runtime().display() = Display{c.w, c.h};
        const std::string what = std::to_string(c.w) + "x" + std::to_string(c.h);
        EXPECT_NEAR(canvas->scaleFactor(), c.factor, 1e-4f) << what;
        // The axis that does not decide the factor gets spare room: 720×1280 at 0.5625 gives a
        // canvas 1280 wide and about 2276 high.
        EXPECT_GE(canvas->size().x, 1280.0f - 1e-2f) << what;
        EXPECT_GE(canvas->size().y, 720.0f - 1e-2f) << what;
        // A reference-wide bar fits; a corner box keeps its corner.
        const UiRect bar = wide->screenRect();
        EXPECT_GE(bar.min.x, -1e-2f) << what;
        EXPECT_LE(bar.max.x, c.w + 1e-2f) << what;
        EXPECT_NEAR(corner->screenRect().max.x, static_cast<float>(c.w), 1e-2f) << what;
        EXPECT_NEAR(corner->screenRect().max.y, static_cast<float>(c.h), 1e-2f) << what;
    }
}

TEST_F(LayoutUi, ABackdropThatCoversItsParentFillsAnyWindowShape) {
    // A 128x72 picture scaled by 10 covers a 1280x720 canvas exactly; taller or wider canvases
    // make it grow about its centre, never shrink.
    LayoutRect* back = ui::CreateRect(*root, "Backdrop", ui::Placement::At({0.5f, 0.5f}, {0, 0}, {128, 72}));
    back->transform()->SetLocalScale({10, 10, 1});
    // Covering works on the scaled rectangle, 1280×720 here, rather than on the bare 128×72 size.
    back->coverParent = true;
    for (const Display& d : {Display{1280, 720}, Display{720, 1280}, Display{480, 480}, Display{2560, 720}}) {
        rt.runtime().display() = d;
        const UiRect r = back->screenRect();
        const std::string what = std::to_string(d.width) + "x" + std::to_string(d.height);
        EXPECT_LE(r.min.x, 1e-2f) << what;
        EXPECT_LE(r.min.y, 1e-2f) << what;
        EXPECT_GE(r.max.x, d.width - 1e-2f) << what;
        EXPECT_GE(r.max.y, d.height - 1e-2f) << what;
        // Both axes must grow by one common factor. Stretching each axis on its own would pass the
        // four edge checks above and still distort the picture.
        EXPECT_NEAR(r.size().x / r.size().y, 128.0f / 72.0f, 1e-3f) << what << ": the picture keeps its shape";
    }
    // At scale 20 the picture is 2560×1440, more than the window needs. Covering sets a lower
    // limit on the size, so it must not pull the picture back to an exact fit.
    back->transform()->SetLocalScale({20, 20, 1});
    rt.runtime().display() = Display{1280, 720};
    EXPECT_NEAR(back->screenRect().size().x, 2560.0f, 1e-2f) << "a picture already covering is left as it is";
}

TEST_F(LayoutUi, ARowReflowsIntoAColumnOnATallCanvasWithItsOwnReference) {
    // Two 500-unit panels side by side in a landscape window, one above the other in a portrait
    // one, where the canvas fits a 720x1280 reference instead.
    canvas->scaleMode = CanvasScaleMode::FitReference;
    canvas->tallReference = {720, 1280};
    LayoutRect* left = ui::CreateRect(*root, "Left", ui::Placement::At({0.5f, 0.5f}, {-270, 0}, {500, 300}));
    LayoutRect* right = ui::CreateRect(*root, "Right", ui::Placement::At({0.5f, 0.5f}, {270, 0}, {500, 300}));
    // The second placement is stored beside the first, and the display's shape decides which one
    // applies. Both window sizes below use the same two objects, with nothing rebuilt between
    // them.
    ui::PlaceWhenTall(*left, ui::Placement::At({0.5f, 0.5f}, {0, 170}, {500, 300}));
    ui::PlaceWhenTall(*right, ui::Placement::At({0.5f, 0.5f}, {0, -170}, {500, 300}));

    rt.runtime().display() = Display{1280, 720};
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.0f);
    // The canvas centre is (640, 360), so the left panel is centred at x 370 and reaches 250 units
    // either way, from 120 to 620.
    ExpectRect(left->canvasRect(), {120, 210}, {620, 510}, "wide: left");
    ExpectRect(right->canvasRect(), {660, 210}, {1160, 510}, "wide: right");

    rt.runtime().display() = Display{1080, 1920};
    // 1080/720 and 1920/1280 are both 1.5. Against the 1280×720 reference the width would have
    // limited the factor to about 0.84.
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.5f) << "the tall reference fits";
    // The canvas is now 720×1280 with its centre at (360, 640). The offset of 170 puts this
    // panel's centre at y 810, and half its height of 300 gives 660 to 960, leaving a 40-unit gap
    // above the other panel.
    ExpectRect(left->canvasRect(), {110, 660}, {610, 960}, "tall: on top");
    ExpectRect(right->canvasRect(), {110, 320}, {610, 620}, "tall: under it");
}

TEST_F(LayoutUi, CanvasDrawsVisibleGraphicsInHierarchyOrder) {
    UiImage* back = ui::CreateImage(*root, "Back", ui::Placement::Fill(), Color(0, 0, 1));
    UiImage* front = ui::CreateImage(*root, "Front", ui::Placement::At({0.5f, 0.5f}, {0, 0}, {100, 100}), Color(1, 0, 0));
    UiImage* hidden = ui::CreateImage(*front->object(), "Hidden", ui::Placement::Fill(), Color(0, 1, 0));
    hidden->object()->SetLive(false);
    rt.runtime().display() = Display{2560, 1440};
    DrawList2D list;
    canvas->DrawOverlay(list, 2560, 1440);
    // Two quads, not three: the inactive child is skipped, and the parent comes before whatever is
    // drawn over it.
    ASSERT_EQ(list.quads.size(), 2u);
    EXPECT_EQ(list.quads[0].color, back->color);
    EXPECT_EQ(list.quads[1].color, front->color);
    EXPECT_EQ(list.quads[1].min, vec2(1180, 620));  // 100 units at scale 2 around the centre
    EXPECT_EQ(list.quads[1].max, vec2(1380, 820));

    // Clipping: children of a clipping rectangle are cut to it.
    UiImage* wide = ui::CreateImage(*front->object(), "Wide", ui::Placement::At({0.5f, 0.5f}, {0, 0}, {400, 10}), Color(1, 1, 0));
    front->rectTransform()->clipChildren = true;
    // Emptied before drawing again so that the count and the indices below cover this draw alone.
    list.Clear();
    canvas->DrawOverlay(list, 2560, 1440);
    ASSERT_EQ(list.quads.size(), 3u);
    EXPECT_EQ(list.quads[2].color, wide->color);
    // The clip is in screen pixels as min x, min y, max x, max y, and equals the front image's own
    // quad.
    EXPECT_EQ(list.quads[2].clip, glm::vec4(1180, 620, 1380, 820));
    // Unclipped, the wide child would span x 880 to 1680 and take a pointer at 1500. The clip ends
    // at 1380, so the hit falls through to the backdrop; at 1300 the child is inside the clip and,
    // being drawn last, wins over its parent.
    EXPECT_EQ(canvas->Raycast({1500, 720}), back) << "outside the clip the wide child takes no pointer";
    EXPECT_EQ(canvas->Raycast({1300, 720}), wide);

    canvas->object()->SetLive(false);
    list.Clear();
    canvas->DrawOverlay(list, 2560, 1440);
    EXPECT_TRUE(list.quads.empty()) << "an inactive canvas draws nothing";
}

TEST_F(LayoutUi, SlicedImageKeepsItsCorners) {
    auto picture = RoundedBoxPicture(10.0f);  // 24×24
    UiImage* img = ui::CreateImage(*root, "Box", ui::Placement::At({0, 0}, {150, 75}, {300, 150}), Color::White(),
                                   picture, 12.0f);
    DrawList2D list;
    canvas->DrawOverlay(list, 1280, 720);
    // A sliced picture becomes a 3×3 grid, with quad 0 the lower left corner and quad 4 the
    // middle.
    ASSERT_EQ(list.quads.size(), 9u);
    EXPECT_EQ(list.quads[0].min, vec2(0, 0));
    EXPECT_EQ(list.quads[0].max, vec2(12, 12));   // a corner at the picture's own size
    // The 12-pixel border is half of the 24-pixel picture, hence 0.5 in texture coordinates.
    EXPECT_FLOAT_EQ(list.quads[0].uvMax.x, 0.5f);
    EXPECT_EQ(list.quads[4].max, vec2(288, 138)); // the middle stretches
    // Smaller than its borders: the borders shrink to fit, nothing inverts.
    img->rectTransform()->extraSize = {10, 10};
    list.Clear();
    canvas->DrawOverlay(list, 1280, 720);
    for (const Quad2D& q : list.quads) {
        EXPECT_LE(q.min.x, q.max.x);
        EXPECT_LE(q.min.y, q.max.y);
    }
}

}  // namespace
}  // namespace ui_test
