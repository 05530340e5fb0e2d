/*
 * Flattens what the live canvases draw into one list of items with pixel rectangles, then tests
 * that list twice: each item alone against its clip and the screen, then each pair for a partial
 * overlap. The list is in draw order, and both the pair test and the backdrop test read a higher
 * index as drawn later, so nothing may reorder it after collection. Nothing is kept between calls.
 */
#include "engine/ui/LayoutAudit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"

namespace engine {

namespace {

constexpr float kSlack = 1.5f;  // pixels: rounding, hairline borders

struct Item {
    SceneObject* object;
    const SceneObject* control;  // the nearest widget at or above it, or null
    std::string path;
    UiRect rect;       // pixels
    glm::vec4 clip;    // pixels
    bool text = false;
    bool widget = false;
    bool wordBroken = false;
    bool opaque = false;  // a shape that hides what is under it
};

// Climbs from the object and puts each parent's name in front, stopping once a canvas's name is
// in. Without a canvas above, the path starts at the root.
std::string PathOf(const SceneObject& o) {
    std::string path = o.name();
    for (Transform* t = o.transform()->parent(); t; t = t->parent()) {
        path.insert(0, t->object()->name() + "/");
        if (t->object()->GetComponent<Canvas>()) break;
    }
    return path;
}

// The slack loosens every side: a rectangle from -1 to 101 still counts as inside 0 to 100, one
// reaching 102 does not.
bool Inside(const UiRect& inner, const UiRect& outer) {
    return inner.min.x >= outer.min.x - kSlack && inner.min.y >= outer.min.y - kSlack &&
           inner.max.x <= outer.max.x + kSlack && inner.max.y <= outer.max.y + kSlack;
}

// The shared area must exceed the slack on both axes, so neighbours that touch or share one pixel
// don't count. Rectangles that are apart give a negative difference and fail too.
bool Overlap(const UiRect& a, const UiRect& b) {
    const vec2 lo = glm::max(a.min, b.min), hi = glm::min(a.max, b.max);
    return hi.x - lo.x > kSlack && hi.y - lo.y > kSlack;
}

// True when an image drawn after `behind` holds all of `front` (the text's own backdrop hides
// `behind` wherever they meet: a timer's panel over a divider).
bool Backed(const std::vector<Item>& items, std::size_t behind, std::size_t front) {
    for (std::size_t z = behind + 1; z < items.size(); ++z)
        if (z != front && !items[z].text && Inside(items[front].rect, items[z].rect)) return true;
    return false;
}

bool IsAncestor(const SceneObject& a, const SceneObject& b) {  // a above b, or the same
    for (const Transform* t = b.transform(); t; t = t->parent())
        if (t->object() == &a) return true;
    return false;
}

// Starts at the object itself, so a widget's own graphic and the graphics below it get the same
// pointer, which the pair test compares.
const SceneObject* ControlOf(const SceneObject& o) {
    for (const Transform* t = o.transform(); t; t = t->parent())
        if (t->object()->GetComponent<Widget>()) return t->object();
    return nullptr;
}

// What one canvas draws, as items.
void Collect(const Canvas& canvas, std::vector<Item>& items) {
    const float k = canvas.scaleFactor();
    canvas.Walk([&](UiVisual& g, const UiFrame& frame, const glm::vec4& clip) {
        if (g.drawnColor().a <= 0.02f) return;
        const UiRect box = frame.rect();
        // The frame is in canvas units and needs the scale factor; the clip is stored as it comes,
        // already in pixels.
        Item item{g.object(), ControlOf(*g.object()), "", {box.min * k, box.max * k}, clip};
        if (auto* text = dynamic_cast<Text*>(&g)) {
            UiDrawContext ctx;
            ctx.screen = item.rect;
            ctx.pixelScale = glm::abs(frame.scale) * k;
            // Replaces the layout box with the bounds of the drawn glyphs, so a short text in a
            // wide box doesn't collide through its empty part. A text without ink is dropped.
            if (!text->InkBounds(ctx, item.rect)) return;
            item.text = true;
            item.wordBroken = text->layout().wordBroken;
        }
        const UiRect& r = item.rect;
        // Must follow the ink measurement, as that can shrink the rectangle. Hairlines no thicker
        // than the slack are dropped here.
        if (r.max.x - r.min.x <= kSlack || r.max.y - r.min.y <= kSlack) return;
        const Display& d = canvas.runtime().display();
        if (r.max.x <= std::max(clip.x, 0.0f) || r.min.x >= std::min(clip.z, static_cast<float>(d.width)) ||
            r.max.y <= std::max(clip.y, 0.0f) || r.min.y >= std::min(clip.w, static_cast<float>(d.height)))
            return;  // scrolled away, or parked off the screen
        // Only the graphic the widget names as its own is marked; other graphics under it stay
        // plain shapes or texts, so they give no off-screen finding of their own.
        if (auto* w = g.object()->GetComponent<Widget>(); w && w->graphic() == &g) item.widget = true;
        item.opaque = !item.text && g.drawnColor().a >= 0.95f;
        item.path = PathOf(*g.object());
        items.push_back(std::move(item));
    });
}

}  // namespace

std::string LayoutFinding::Describe() const {
    auto rect = [](const UiRect& r) {
        char b[96];
        std::snprintf(b, sizeof b, "(%.0f,%.0f)-(%.0f,%.0f)", r.min.x, r.min.y, r.max.x, r.max.y);
        return std::string(b);
    };
    switch (kind) {
        // For this kind `second` holds a note, not a path. When it is empty the clip rectangle is
        // printed instead.
        case Kind::ClippedText:
            return "clipped text " + first + " " + rect(firstRect) + (second.empty() ? " outside " + rect(secondRect) : second);
        case Kind::OffScreen: return "off screen " + first + " " + rect(firstRect);
        case Kind::Overlap: return "overlap " + first + " " + rect(firstRect) + " and " + second + " " + rect(secondRect);
    }
    return {};
}

std::vector<LayoutFinding> AuditLayout(Runtime& runtime, const SceneObject* within) {
    std::vector<Canvas*> canvases = runtime.FindComponents<Canvas>();
    // Orders the canvases from back to front, so items of a later canvas count as drawn over
    // earlier ones. The stable sort leaves canvases of equal order as they were found.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->OverlayOrder() < b->OverlayOrder(); });
    std::vector<Item> items;
    for (const Canvas* c : canvases)
        if (c->isLiveAndEnabled()) Collect(*c, items);
    // Removing items keeps the order of the rest. The object's own graphics stay, since IsAncestor
    // also accepts the object itself.
    if (within)
        std::erase_if(items, [within](const Item& i) { return !IsAncestor(*within, *i.object); });

    const Display& d = runtime.display();
    const UiRect screen{vec2(0.0f), vec2(static_cast<float>(d.width), static_cast<float>(d.height))};
    std::vector<LayoutFinding> out;
    for (const Item& i : items) {
        // The visible part is the clip cut to the screen: a clip from 100 to 900 on a screen 800
        // wide leaves 100 to 800.
        const UiRect clip{glm::max(screen.min, vec2(i.clip.x, i.clip.y)), glm::min(screen.max, vec2(i.clip.z, i.clip.w))};
        // The chain gives an item at most one finding here; a text that is both cut off and
        // word-broken is listed as cut off.
        if (i.text && !Inside(i.rect, clip))
            out.push_back({LayoutFinding::Kind::ClippedText, i.path, "", i.rect, clip});
        else if (i.text && i.wordBroken)
            out.push_back({LayoutFinding::Kind::ClippedText, i.path, " (a word cut across lines)", i.rect, clip});
        else if (i.widget && !Inside(i.rect, screen))
            out.push_back({LayoutFinding::Kind::OffScreen, i.path, "", i.rect, screen});
    }
    // Starting at a + 1 visits each pair once, with the item drawn first as x.
    for (std::size_t a = 0; a < items.size(); ++a)
        for (std::size_t b = a + 1; b < items.size(); ++b) {
            const Item &x = items[a], &y = items[b];  // x drawn first
            // A shape behind a text or widget is its decoration; shapes together make a picture.
            if (!x.text && !x.widget) continue;
            if (!Overlap(x.rect, y.rect)) continue;
            // Inside is layering, unless an opaque shape in front hides a text or widget whole.
            const bool covered = y.opaque && !y.text && !y.widget && Inside(x.rect, y.rect);
            if (!covered && (Inside(x.rect, y.rect) || Inside(y.rect, x.rect))) continue;
            // Checked both ways, as the parent may be either the earlier or the later item of the
            // pair.
            if (IsAncestor(*x.object, *y.object) || IsAncestor(*y.object, *x.object)) continue;
            // The null check matters: two graphics outside any widget both have a null control and
            // would otherwise pass as parts of one.
            if (x.control && x.control == y.control) continue;  // parts of one slider or toggle
            if (y.text && !x.text && Backed(items, a, b)) continue;
            out.push_back({LayoutFinding::Kind::Overlap, x.path, y.path, x.rect, y.rect});
        }
    return out;
}

}  // namespace engine
