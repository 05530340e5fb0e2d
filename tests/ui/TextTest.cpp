// Texts: the colour markup, layout from the system font (line breaks, wrapping, alignment,
// best fit) and the glyph atlas cache.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "UiFixture.h"

#include "engine/ui/FontLibrary.h"
#include "engine/ui/TextMarkup.h"

namespace ui_test {
namespace {

// Checks the path from a marked-up string to coloured runs, then to positioned glyphs, and last to
// quads that sample a glyph atlas. Layout tests change a Text's fields and ask for layout() again,
// expecting the new values to be taken up without a frame step. Expected sizes come from the
// loaded face's own metrics, so the numbers hold whichever system font is found. Drawing tests go
// through the canvas, compare quads and atlas state before and after a change, and for outlines
// compare blended pictures. Tests on the TextUi fixture are skipped when there is no font; the
// markup and Fonts tests run without one.
const Color kBase = Color::White();
const Color kRed = Color::Hex(0xFF0000FF);
// Hex packs red, green, blue and alpha from the high byte down, so this alpha is 128/255, about
// 0.502.
const Color kGreenHalf = Color::Hex(0x00FF0080);
// Also the expected result for the six-digit markup form, which has no alpha digits and must come
// out opaque.
const Color kBlue = Color::Hex(0x0000FFFF);

// Open colours nest, and a closing tag returns to the colour outside it. Neighbouring runs of
// equal colour are joined, which is why the leaderboard string yields a single run: its white is
// the base colour too. A tag that cannot be read as a colour stays in the text, along with its
// closing tag.
TEST(Markup, ParsesColourRuns) {
    struct Case {
        const char* what;
        const char* text;
        std::vector<TextRun> runs;
    } cases[] = {
        {"plain", "Hello", {{"Hello", kBase}}},
        {"one colour run", "a<color=#FF0000FF>b</color>c", {{"a", kBase}, {"b", kRed}, {"c", kBase}}},
        {"#RRGGBB", "<color=#0000FF>x</color>", {{"x", kBlue}}},
        {"nested", "<color=#FF0000FF>r<color=#00FF0080>g</color>r</color>",
         {{"r", kRed}, {"g", kGreenHalf}, {"r", kRed}}},
        {"line break inside a run, as the leaderboard writes", "<color=#FFFFFFFF>1\n</color><color=#FFFFFFFF>2\n</color>",
         {{"1\n2\n", kBase}}},
        {"broken colour stays text", "<color=#GG0000>x</color>", {{"<color=#GG0000>x</color>", kBase}}},
        {"unknown tag stays text", "<b>bold</b>", {{"<b>bold</b>", kBase}}},
        {"unclosed tag colours the rest", "a<color=#FF0000FF>bc", {{"a", kBase}, {"bc", kRed}}},
        {"tag without its end", "a<color=#FF0000FF", {{"a<color=#FF0000FF", kBase}}},
        {"closing tag with nothing open", "a</color>b", {{"a</color>b", kBase}}},
        {"a lone angle bracket", "1 < 2 > 0", {{"1 < 2 > 0", kBase}}},
        {"empty", "", {}},
    };
    // Whole run lists are compared, so an extra split or a leftover empty run fails as surely as a
    // wrong colour does.
    for (const Case& c : cases) EXPECT_EQ(ParseMarkup(c.text, kBase), c.runs) << c.what;
}

// Texts need a font file; a machine without one lays every text out as empty.
class TextUi : public UiScene {
protected:
    // The base set-up has to come first, since the font library is looked up through its runtime.
    // A skip here also keeps the test body from running, so the bodies can use face without a null
    // check.
    void SetUp() override {
        UiScene::SetUp();
        face = FontLibrary::Of(rt.runtime()).Face(FontStyle::Regular);
        if (!face) GTEST_SKIP() << "no system font";
    }
    // Centring the box at half its size puts its lower left corner on the canvas origin. Glyph
    // positions inside the box can then be compared with plain numbers such as 200 minus the
    // ascent.
    Text* Make(const std::string& s, vec2 size, float fontSize = 20.0f) {
        return ui::CreateText(*root, "T", ui::Placement::At({0, 0}, size * 0.5f, size), s, fontSize, TextAnchor::UpperLeft);
    }
    // Borrowed from the runtime's font library; the fixture does not free it.
    FontFace* face = nullptr;
};

TEST_F(TextUi, BreaksLinesAtNewlinesAndWrapsAtSpaces) {
    Text* t = Make("one\ntwo\nthree", {1000, 400});
    EXPECT_EQ(t->lineCount(), 3);
    // Descent is negative below the baseline, so subtracting it adds the depth under the line.
    const float oneLine = face->Ascent(20) - face->Descent(20);
    // Three lines have two gaps between baselines; the first line contributes its ascent and
    // descent instead of a full line height.
    EXPECT_NEAR(t->preferredSize().y, oneLine + 2 * face->LineHeight(20), 1e-3f);

    const float wordWidth = face->Advance(U'w', 20) * 4;
    t->text = "wwww wwww wwww";
    // At 2.2 words the box leaves 0.2 of a word, or 0.8 of a w, for the space between two words.
    // Three words need at least 3 word widths, so the third goes to a second line.
    t->rectTransform()->extraSize = {wordWidth * 2.2f, 400};  // two words fit, three do not
    EXPECT_EQ(t->lineCount(), 2);
    EXPECT_LE(t->preferredSize().x, wordWidth * 2.2f);
    t->wrap = false;
    EXPECT_EQ(t->lineCount(), 1);
    // A word longer than the width breaks inside it rather than overflowing (when the text
    // may not shrink to fit it).
    t->wrap = true;
    // With width fitting left on, the long word would be made smaller instead of being split, and
    // the line count would not show the break.
    t->fitWidth = false;
    t->text = "wwwwwwwwwwww";
    t->rectTransform()->extraSize = {wordWidth, 400};
    // Twelve letters at four to a line. The box is exactly four advances wide, so a line that just
    // fits must not be broken early.
    EXPECT_EQ(t->lineCount(), 3);
    t->lineSpacing = 2.0f;
    // Spacing multiplies the distance between baselines only; the first line's own height stays as
    // it was. Hence two gaps, each of 2 line heights.
    EXPECT_NEAR(t->preferredSize().y, oneLine + 2 * 2 * face->LineHeight(20), 1e-3f);
}

TEST_F(TextUi, AlignsInNineWays) {
    Text* t = Make("Hi", {400, 200});
    const TextLayout& l = t->layout();
    ASSERT_EQ(l.glyphs.size(), 2u);
    // Copied out before the loop changes the alignment, so the expected values do not depend on a
    // layout made for a later case.
    const float w = l.lineWidths[0], asc = face->Ascent(20), h = l.size.y;
    // Positions are relative to the box with y pointing up. The baseline is the top of the text
    // block minus the ascent, and that top is 200 for upper, (200 + h) / 2 for middle and h for
    // lower. The five rows touch each horizontal and each vertical choice at least once.
    struct Case {
        TextAnchor a;
        float x, baseline;
    } cases[] = {
        {TextAnchor::UpperLeft, 0, 200 - asc},
        {TextAnchor::UpperCenter, (400 - w) / 2, 200 - asc},
        {TextAnchor::MiddleRight, 400 - w, (200 + h) / 2 - asc},
        {TextAnchor::LowerLeft, 0, h - asc},
        {TextAnchor::LowerRight, 400 - w, h - asc},
    };
    for (const Case& c : cases) {
        t->alignment = c.a;
        const LaidGlyph& first = t->layout().glyphs[0];
        EXPECT_NEAR(first.pen.x, c.x, 1e-3f) << static_cast<int>(c.a);
        EXPECT_NEAR(first.pen.y, c.baseline, 1e-3f) << static_cast<int>(c.a);
    }
}

TEST_F(TextUi, MarkupColoursGlyphsOnlyWhileRichTextIsOn) {
    Text* t = Make("a<color=#FF0000FF>b</color>", {400, 100});
    t->color = kBlue;
    const TextLayout& l = t->layout();
    ASSERT_EQ(l.glyphs.size(), 2u);
    // Text outside a tag takes the component's own colour, while the tag's colour replaces it and
    // is not mixed with it.
    EXPECT_EQ(l.glyphs[0].color, kBlue);
    EXPECT_EQ(l.glyphs[1].color, kRed);
    t->richText = false;
    // With markup off the tags are ordinary characters: 1 + 17 + 1 + 8 makes 27 glyphs, none of
    // them a space.
    EXPECT_EQ(t->layout().glyphs.size(), std::string("a<color=#FF0000FF>b</color>").size());
}

TEST_F(TextUi, BestFitShrinksALongTextToItsBoxAndGrowsAShortOne) {
    Text* t = Make("A rather long title that cannot fit at forty", {400, 100});
    // From here the range of minSize to maxSize decides the size, not the 20 that Make passed: the
    // short text further down ends at 40.
    t->bestFit = true;
    t->minSize = 8;
    t->maxSize = 40;
    t->rectTransform()->extraSize = {300, 60};
    const TextLayout& fit = t->layout();
    EXPECT_LT(fit.fontSize, 40.0f);
    EXPECT_GE(fit.fontSize, 8.0f);
    // The height is what limits this text, since it may wrap within the 300 units of width.
    EXPECT_LE(fit.size.y, 60.0f);
    t->text = "Hi";
    EXPECT_EQ(t->layout().fontSize, 40.0f) << "a short text grows to the largest size";
}

TEST_F(TextUi, ALabelTooWideForItsBoxShrinksToFitItsWidth) {
    const float wordWidth = face->Advance(U'w', 20) * 4;
    // Every box is 1.5 words wide, room for six letters. Two words on one line cannot fit at size
    // 20, but wrapped they take a line each and keep it. Eight letters without a space have
    // nowhere to wrap, so they shrink to about 20 × 6/8 = 15.
    struct Case {
        const char* what;
        const char* text;
        bool wrap;
        float boxWidth;
        bool shrinks;
    } cases[] = {
        {"a label that fits keeps its size", "wwww", false, wordWidth * 1.5f, false},
        {"a line that does not fit shrinks", "wwww wwww", false, wordWidth * 1.5f, true},
        {"wrapping lines keep their size", "wwww wwww", true, wordWidth * 1.5f, false},
        {"a word longer than a wrapping box shrinks rather than break", "wwwwwwww", true, wordWidth * 1.5f, true},
    };
    for (const Case& c : cases) {
        Text* t = Make(c.text, {c.boxWidth, 400});
        t->wrap = c.wrap;
        const TextLayout& l = t->layout();
        // 20 is the size Make gives by default, so anything below it means that fitting took
        // effect.
        EXPECT_EQ(l.fontSize < 20.0f, c.shrinks) << c.what;
        // Shrinking is preferred to splitting, so no case here may report a broken word.
        EXPECT_FALSE(l.wordBroken) << c.what;
        for (float w : l.lineWidths) EXPECT_LE(w, c.boxWidth + 1e-3f) << c.what;
        // Switched off so that labels from earlier cases do not stay active on the canvas.
        t->object()->SetLive(false);
    }
    // Not below the smallest size: an impossible fit stops there.
    Text* tiny = Make("wwwwwwwwwwww", {wordWidth * 0.2f, 400});
    tiny->wrap = false;
    EXPECT_EQ(tiny->layout().fontSize, tiny->minSize);
}

TEST_F(TextUi, DrawsFromOneAtlasAndRasterisesOnlyNewGlyphs) {
    Text* t = Make("Hello world", {600, 100}, 24.0f);
    DrawList2D list;
    canvas->DrawOverlay(list, 1280, 720);
    ASSERT_EQ(list.quads.size(), 10u);  // the space draws nothing
    // One picture for all the glyphs lets the quads share a texture, and it is kept here to see
    // whether a later draw changes it.
    const auto atlas = list.quads[0].image;
    ASSERT_TRUE(atlas);
    for (const Quad2D& q : list.quads) EXPECT_EQ(q.image, atlas);
    const int builds = face->atlasBuilds();
    // Read before the second draw, because the version has to stay put while the pixels do and
    // rise once glyphs are added.
    const auto version = atlas->version;

    list.Clear();
    canvas->DrawOverlay(list, 1280, 720);
    EXPECT_EQ(face->atlasBuilds(), builds) << "nothing new to rasterise";
    EXPECT_EQ(atlas->version, version);

    t->text = "Grüße";  // two glyphs beyond ASCII
    list.Clear();
    canvas->DrawOverlay(list, 1280, 720);
    // The capital G was not in the first text either, yet only ü and ß are counted. At this size
    // the ASCII letters are therefore already in the atlas after the first draw.
    EXPECT_EQ(face->atlasBuilds(), builds + 2);
    EXPECT_GT(atlas->version, version);
    // Seven bytes of UTF-8 decode to five characters, and each of them draws one quad.
    EXPECT_EQ(list.quads.size(), 5u);
}

// The coverage of a glyph's pixels in its atlas, read through its texture coordinates.
std::vector<std::uint8_t> GlyphPixels(const Image& atlas, const AtlasGlyph& g) {
    // Rounded because a texture coordinate times the width can land just under the whole texel,
    // and plain truncation would then start one column early.
    const int x0 = static_cast<int>(std::lround(g.uvMin.x * atlas.width));
    const int y0 = static_cast<int>(std::lround(g.uvMin.y * atlas.height));
    std::vector<std::uint8_t> alpha;
    for (int y = y0; y < y0 + static_cast<int>(g.size.y); ++y)
        for (int x = x0; x < x0 + static_cast<int>(g.size.x); ++x)
            alpha.push_back(atlas.pixels[static_cast<std::size_t>(y) * atlas.width + x]);
    // Rows are packed at the glyph's own width, so the result does not depend on the atlas width
    // and can be compared across a growth.
    return alpha;
}

TEST_F(TextUi, BigSizesRasteriseOnlyTheirGlyphsAndGrowWithoutLosingThem) {
    constexpr int kPx = 200;  // the countdown's size: all of ASCII would take a 4096x2048 atlas
    // Looping over the literal also visits its terminating zero, so a glyph has to come back for
    // that as well.
    for (char32_t c : U"GO!") ASSERT_TRUE(face->Glyph(kPx, c));
    // Held through the growth below: the later width and height checks read this same image, so it
    // has to grow in place and not be swapped for a new one.
    const auto atlas = face->AtlasImage(kPx);
    EXPECT_LE(atlas->width * atlas->height, 1024 * 512) << atlas->width << "x" << atlas->height;
    const std::vector<std::uint8_t> g = GlyphPixels(*atlas, *face->Glyph(kPx, 'G'));
    // Makes sure the saved pixels show a real letter; two blank pictures would also compare equal
    // after the growth.
    ASSERT_GT(std::count_if(g.begin(), g.end(), [](std::uint8_t a) { return a > 128; }), 100);

    // Enough glyphs to make the atlas both wider and taller.
    const int oldWidth = atlas->width, oldHeight = atlas->height;
    // G, O and the exclamation mark are left out, so each character here is new to the atlas at
    // this size.
    const std::u32string more = U"ABCDEFHIJKLMNPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789@#%&";
    for (char32_t c : more) ASSERT_TRUE(face->Glyph(kPx, c));
    EXPECT_GT(atlas->width, oldWidth);
    EXPECT_GT(atlas->height, oldHeight);
    // The glyph is looked up again because its texture coordinates shrink as the atlas grows, even
    // when its texels stay where they are.
    EXPECT_EQ(GlyphPixels(*atlas, *face->Glyph(kPx, 'G')), g) << "moved or lost in the growth";

    struct Box { float x0, y0, x1, y1; };
    std::vector<Box> boxes;
    // Each glyph is tested against all those before it. The comparisons are strict, so boxes that
    // merely share an edge pass and only a real overlap fails.
    for (char32_t c : more + U"GO!") {
        const AtlasGlyph& a = *face->Glyph(kPx, c);
        EXPECT_GE(a.uvMin.x, 0.0f);
        EXPECT_GE(a.uvMin.y, 0.0f);
        EXPECT_LE(a.uvMax.x, 1.0f);
        EXPECT_LE(a.uvMax.y, 1.0f);
        const Box b{a.uvMin.x, a.uvMin.y, a.uvMax.x, a.uvMax.y};
        for (const Box& o : boxes)
            EXPECT_FALSE(b.x0 < o.x1 && o.x0 < b.x1 && b.y0 < o.y1 && o.y0 < b.y1) << "glyphs overlap in the atlas";
        boxes.push_back(b);
    }
}

TEST_F(TextUi, ManyNewGlyphsAtOnceGrowTheAtlasAndEveryQuadStaysInsideIt) {
    Text* t = Make("Hello world", {600, 100}, 24.0f);
    DrawList2D list;
    std::string many;
    // Code points from 0x400 to 0x4FE take two bytes in UTF-8: the upper bits go into a 0xC0 lead
    // byte and the low six into a 0x80 byte. For 0x416 that is 0xC0 | 0x10 = 0xD0 and 0x80 | 0x16
    // = 0x96.
    for (char32_t c = 0x400; c < 0x4FF; ++c) {  // Cyrillic
        many += static_cast<char>(0xC0 | (c >> 6));
        many += static_cast<char>(0x80 | (c & 0x3F));
    }
    t->text = many;
    t->fontSize = 64;
    t->rectTransform()->extraSize = {1200, 700};
    list.Clear();
    canvas->DrawOverlay(list, 1280, 720);
    ASSERT_FALSE(list.quads.empty());
    // Glyphs are added while this one text is laid out and drawn. A v coordinate worked out
    // against an earlier, smaller height would run past 1 for a glyph placed in the new rows.
    for (const Quad2D& q : list.quads) {
        EXPECT_GE(q.uvMin.y, 0.0f);
        EXPECT_LE(q.uvMax.y, 1.0f);
        EXPECT_LT(q.uvMin.y, q.uvMax.y);
    }
}

TEST_F(TextUi, AShadowDrawsEachGlyphOnceMoreUnderneathAndOffset) {
    Text* t = Make("Lap", {300, 60}, 24.0f);
    // A half-transparent text colour, so that the shadow's alpha shows whether it was multiplied
    // by the text's.
    t->color = Color::Hex(0xFFD23F80);
    DrawList2D plain;
    canvas->DrawOverlay(plain, 1280, 720);
    ASSERT_EQ(plain.quads.size(), 3u);
    t->shadowColor = Color(0.0f, 0.0f, 0.0f, 0.5f);
    t->shadowOffset = {3.0f, -3.0f};
    DrawList2D shaded;
    canvas->DrawOverlay(shaded, 1280, 720);
    ASSERT_EQ(shaded.quads.size(), 6u);
    // The ratio of glyph widths with and without the shadow converts the offset into quad units,
    // so the check does not assume a canvas scale.
    const float scale = (shaded.quads[3].max.x - shaded.quads[3].min.x) / (plain.quads[0].max.x - plain.quads[0].min.x);
    // All shadows come first and then all glyphs, which puts glyph i at i + 3. Alternating them
    // would let one letter's shadow fall on the letter before it.
    for (int i = 0; i < 3; ++i) {
        const Quad2D& shadow = shaded.quads[i];
        const Quad2D& glyph = shaded.quads[i + 3];
        EXPECT_EQ(glyph.min, plain.quads[i].min) << "the glyphs stay where they were, drawn last";
        // A whole pixel of tolerance leaves room for quads being placed on pixel boundaries.
        EXPECT_NEAR(shadow.min.x - glyph.min.x, 3.0f * scale, 1.0f);
        EXPECT_NEAR(shadow.min.y - glyph.min.y, -3.0f * scale, 1.0f);
        // 0.5 times 128/255 is about 0.251, just within the tolerance around 0.25.
        EXPECT_NEAR(shadow.color.a, 0.25f, 1e-3f) << "the shadow fades with the text";
        EXPECT_EQ(shadow.color.r, 0.0f);
    }
}

// A picture of overlay quads drawn in turn over grey, blended as the renderer blends them
// (glyph pictures are coverage, sampled at the nearest texel).
std::vector<Color> Composite(const std::vector<Quad2D>& quads, int w, int h) {
    // Mid grey lets both darker and lighter layers show up in the comparison.
    std::vector<Color> px(static_cast<std::size_t>(w * h), Color(0.5f, 0.5f, 0.5f, 1.0f));
    for (const Quad2D& q : quads)
        for (int y = std::max(0, int(q.min.y)); y < std::min(h, int(std::ceil(q.max.y))); ++y)
            for (int x = std::max(0, int(q.min.x)); x < std::min(w, int(std::ceil(q.max.x))); ++x) {
                // Sampled at the pixel's centre, as a fraction of the way across the quad.
                const vec2 t = (vec2(x + 0.5f, y + 0.5f) - q.min) / (q.max - q.min);
                // The loop bounds are rounded outwards, so edge pixels whose centre lies outside
                // the quad are dropped here. The upper end is exclusive, so two quads that meet do
                // not both paint the shared edge.
                if (t.x < 0 || t.y < 0 || t.x >= 1 || t.y >= 1) continue;
                const vec2 uv = q.uvMin + t * (q.uvMax - q.uvMin);
                // Keeps a coordinate of exactly 1 on the last texel instead of one past the end.
                const int tx = std::min(q.image->width - 1, int(uv.x * q.image->width));
                const int ty = std::min(q.image->height - 1, int(uv.y * q.image->height));
                // The atlas holds one byte of coverage per texel, scaled here to 0..1 and
                // multiplied by the quad's alpha.
                const float a = q.color.a * q.image->pixels[static_cast<std::size_t>(ty * q.image->width + tx)] / 255.0f;
                Color& d = px[static_cast<std::size_t>(y * w + x)];
                // Moves the pixel towards the quad's colour by a. Grey 0.5 under 0.1 at 0.9
                // becomes 0.5 - 0.4 × 0.9 = 0.14. Later quads build on this result, so their order
                // matters.
                d = Color(d.r + (q.color.r - d.r) * a, d.g + (q.color.g - d.g) * a, d.b + (q.color.b - d.b) * a, 1.0f);
            }
    return px;
}

// The shadow and the outline's eight copies around each glyph: neighbouring layers of one
// colour become one halo quad per glyph, which looks as the copies drawn in turn did.
TEST_F(TextUi, LayersOfOneColourUnderTheGlyphsDrawAsOneHaloEach) {
    Text* t = Make("Lap", {300, 60}, 24.0f);
    DrawList2D plain;
    canvas->DrawOverlay(plain, 1280, 720);
    ASSERT_EQ(plain.quads.size(), 3u);
    const Color dark(0.1f, 0.0f, 0.2f, 0.9f), other(0.0f, 0.3f, 0.0f, 0.6f);
    // Two coats of one colour with alphas a and b equal a single coat of 1 - (1 - a)(1 - b); 0.9
    // twice gives 0.99. That is why layers of the same colour can merge, while a shadow of another
    // colour keeps a quad of its own and raises the count from 2 to 3.
    struct Case {
        const char* what;
        float outline;
        Color shadow;
        std::size_t quads;  // per glyph
    } cases[] = {
        {"outline", 1.0f, Color(0, 0, 0, 0), 2},
        {"outline and shadow of one colour", 1.0f, dark, 2},
        {"a shadow of another colour", 1.0f, other, 3},
        {"a wide outline", 2.0f, dark, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        t->outlineWidth = c.outline;
        t->outlineColor = dark;
        t->shadowColor = c.shadow;
        t->shadowOffset = {3.0f, -3.0f};
        DrawList2D drawn;
        canvas->DrawOverlay(drawn, 1280, 720);
        ASSERT_EQ(drawn.quads.size(), 3 * c.quads);
        // Quads come in groups of three, one group per layer with the glyphs last, so they start
        // at index 3 with two layers and at 6 with three.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(drawn.quads[3 * (c.quads - 1) + i].min, plain.quads[i].min) << "the glyphs on top";
        // The same texts drawn as separate copies of the glyphs: the shadow, then the ring.
        std::vector<Quad2D> copies;
        std::vector<std::pair<vec2, Color>> layers;
        if (c.shadow.a > 0) layers.push_back({{3.0f, -3.0f}, c.shadow});
        // The eight neighbours of the centre, which is left out. Diagonal copies move by the full
        // outline width on both axes.
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (dx || dy) layers.push_back({vec2(dx, dy) * c.outline, dark});
        for (const auto& [shift, colour] : layers)
            for (Quad2D q : plain.quads) {
                q.min += shift, q.max += shift;
                q.color = colour;
                copies.push_back(q);
            }
        // The unshifted glyphs go on last, over every copy, in the same order as the canvas draws
        // them.
        copies.insert(copies.end(), plain.quads.begin(), plain.quads.end());
        // 320×90 holds the 300×60 box, which starts at the origin, with room for the halo above
        // and to the right.
        const std::vector<Color> want = Composite(copies, 320, 90), got = Composite(drawn.quads, 320, 90);
        float worst = 0;
        for (std::size_t i = 0; i < want.size(); ++i)
            worst = std::max({worst, std::abs(want[i].r - got[i].r), std::abs(want[i].g - got[i].g), std::abs(want[i].b - got[i].b)});
        // One and a half steps of an 8-bit channel: combined coverage may round differently from
        // blending the copies one by one, but the difference must not be visible.
        EXPECT_LT(worst, 1.5f / 255.0f);
    }
    // The outline colour is left opaque on purpose here, so a width of zero has to be enough to
    // drop the layer.
    t->outlineWidth = 0.0f;
    t->shadowColor = Color(0, 0, 0, 0);
    DrawList2D none;
    canvas->DrawOverlay(none, 1280, 720);
    EXPECT_EQ(none.quads.size(), 3u) << "no width, no outline";
}

TEST(Fonts, UnreadableFileIsAnErrorNotACrash) {
    std::string error;
    EXPECT_EQ(FontFace::Load("/nonexistent/font.ttf", error), nullptr);
    EXPECT_NE(error.find("cannot open"), std::string::npos);
    // This path reaches the second kind of failure: the file opens, but its contents are not a
    // font. Both failures give a null face and put the reason in error.
    EXPECT_EQ(FontFace::Load("/etc/hostname", error), nullptr);
    EXPECT_NE(error.find("not a TrueType font"), std::string::npos);
}

TEST(Fonts, MalformedUtf8DecodesToReplacementCharacters) {
    const std::string bad = "a\xC3";  // truncated two-byte sequence
    std::size_t i = 0;
    EXPECT_EQ(NextCodepoint(bad, i), U'a');
    EXPECT_EQ(NextCodepoint(bad, i), U'\uFFFD');
    // The index must stop exactly at the end. The lone lead byte counts as one bad character, with
    // no step past the string for the byte that is absent.
    EXPECT_EQ(i, bad.size());
    // 0xE2 announces three bytes, but 0x28 is an ordinary opening bracket and cannot continue the
    // sequence.
    const std::string mid = "\xE2\x28\xA1";  // a bad continuation byte
    i = 0;
    EXPECT_EQ(NextCodepoint(mid, i), U'\uFFFD');
    // The bad sequence must not swallow the whole string, so decoding can pick up again at what
    // follows.
    EXPECT_LT(i, mid.size());
}

}  // namespace
}  // namespace ui_test
