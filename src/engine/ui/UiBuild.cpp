/*
 * Builds widgets out of scene objects: a placement goes into a new child's LayoutRect, then
 * graphics and the controlling component are added and wired together. Larger widgets are made
 * from the smaller helpers, so a button is an image with a text child. The BuildScope opened at
 * the start of a build lasts until the helper returns, so fields set after nested calls are still
 * in place before OnCreate runs. Rounded and circular pictures come from one service per runtime,
 * which hands out the same pointer again.
 */
#include "engine/ui/UiBuild.h"

#include <utility>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/render/Pictures.h"

namespace engine::ui {

Placement Placement::At(vec2 anchor, vec2 position, vec2 size) {
    Placement s;
    s.anchorMin = s.anchorMax = anchor;
    s.position = position;
    s.size = size;
    return s;
}

// The anchors span the parent, so size is what is added to the parent's size, and position moves
// the centre to even out unequal insets. Fill(52, 0, 0, 0) gives size.x -52 and position.x 52 - 26
// = 26: in a parent 200 wide the rectangle is 148 wide and runs from 52 to 200.
Placement Placement::Fill(float left, float bottom, float right, float top) {
    Placement s;
    s.anchorMin = vec2(0.0f);
    s.anchorMax = vec2(1.0f);
    s.size = vec2(-(left + right), -(bottom + top));
    s.position = vec2(left - (left + right) * 0.5f, bottom - (bottom + top) * 0.5f);
    return s;
}

void Placement::ApplyTo(LayoutRect& r) const {
    r.anchorMin = anchorMin;
    r.anchorMax = anchorMax;
    r.pivot = pivot;
    r.anchorOffset = position;
    r.extraSize = size;
}

// Anchoring takes size before position, the reverse of Placement's field order.
Anchoring Placement::anchoring() const { return {anchorMin, anchorMax, pivot, size, position}; }

void PlaceWhenTall(Component& widget, const Placement& place) {
    if (auto* r = widget.object()->GetComponent<LayoutRect>()) r->whenTall = place.anchoring();
}

namespace {

SceneObject* Child(SceneObject& parent, std::string name, const Placement& place) {
    SceneObject* o = parent.runtime().CreateObject(std::move(name), parent.transform());
    // The rectangle is added before any graphic, so UiVisual::rectTransform finds this one instead
    // of adding a default one.
    place.ApplyTo(*o->AddComponent<LayoutRect>());
    return o;
}

// Pictures the helpers share, so widgets of one look use one texture (and draw in one batch).
class SharedPictures final : public Service {
public:
    std::shared_ptr<const Image> RoundedBox(float radius) {
        // Radii are compared exactly, so two that differ slightly get a picture each; entries are
        // kept as long as the service.
        for (auto& [r, img] : boxes_)
            if (r == radius) return img;
        boxes_.emplace_back(radius, RoundedBoxPicture(radius));
        return boxes_.back().second;
    }
    std::shared_ptr<const Image> Circle() {
        if (!circle_) circle_ = pictures::Circle(64);
        return circle_;
    }
    static SharedPictures& Of(Runtime& runtime) {
        if (auto* s = runtime.GetService<SharedPictures>()) return *s;
        return *runtime.AddService<SharedPictures>();
    }

private:
    std::vector<std::pair<float, std::shared_ptr<const Image>>> boxes_;
    std::shared_ptr<const Image> circle_;
};

std::shared_ptr<const Image> Rounded(Runtime& rt, float radius) { return SharedPictures::Of(rt).RoundedBox(radius); }

}  // namespace

Canvas* CreateCanvas(Runtime& runtime, std::string name, int drawOrder, vec2 referenceResolution) {
    Runtime::BuildScope scope(runtime);
    SceneObject* o = runtime.CreateObject(std::move(name));
    o->AddComponent<LayoutRect>();
    auto* c = o->AddComponent<Canvas>();
    c->drawOrder = drawOrder;
    c->referenceResolution = referenceResolution;
    c->scaleMode = CanvasScaleMode::FitReference;
    return c;
}

LayoutRect* CreateRect(SceneObject& parent, std::string name, const Placement& place) {
    Runtime::BuildScope scope(parent.runtime());
    return Child(parent, std::move(name), place)->GetComponent<LayoutRect>();
}

UiImage* CreateImage(SceneObject& parent, std::string name, const Placement& place, Color color,
                     std::shared_ptr<const Image> picture, float sliceBorder) {
    Runtime::BuildScope scope(parent.runtime());
    auto* img = Child(parent, std::move(name), place)->AddComponent<UiImage>();
    img->color = color;
    // Slicing needs both a picture and a positive border; a null picture goes to SetPicture, which
    // leaves a plain coloured rectangle.
    if (picture && sliceBorder > 0.0f)
        img->SetSlicedPicture(std::move(picture), sliceBorder);
    else
        img->SetPicture(std::move(picture));
    return img;
}

UiImage* CreatePanel(SceneObject& parent, std::string name, const Placement& place, const Theme& theme) {
    // With the default radius of 14 the picture is 14 * 2 + 4 = 32 pixels wide and the border is
    // 16, exactly half, so the corners hold the whole curve and the middle stretches the picture's
    // centre line.
    return CreateImage(parent, std::move(name), place, theme.panel, Rounded(parent.runtime(), theme.cornerRadius), theme.cornerRadius + 2.0f);
}

Text* CreateText(SceneObject& parent, std::string name, const Placement& place, std::string text, float fontSize,
                 TextAnchor alignment, Color color) {
    Runtime::BuildScope scope(parent.runtime());
    auto* t = Child(parent, std::move(name), place)->AddComponent<Text>();
    t->text = std::move(text);
    t->fontSize = fontSize;
    t->alignment = alignment;
    t->color = color;
    return t;
}

Button* CreateButton(SceneObject& parent, std::string name, const Placement& place, std::string label,
                     const Theme& theme, std::string labelName) {
    Runtime::BuildScope scope(parent.runtime());
    UiImage* img = CreateImage(parent, std::move(name), place, theme.button, Rounded(parent.runtime(), theme.cornerRadius), theme.cornerRadius + 2.0f);
    auto* b = img->object()->AddComponent<Button>();
    b->lookTarget = img;
    Text* t = CreateText(*img->object(), std::move(labelName), Placement::Fill(8, 4, 8, 4), std::move(label),
                         theme.fontSize, TextAnchor::MiddleCenter, theme.label);
    t->bold = true;
    t->wrap = false;
    return b;
}

Toggle* CreateToggle(SceneObject& parent, std::string name, const Placement& place, std::string label, bool on,
                     const Theme& theme) {
    Runtime::BuildScope scope(parent.runtime());
    SceneObject* root = Child(parent, std::move(name), place);
    // The box is a square as high as the row, so place.size.y must be the real height, as At gives
    // it; from Fill it would be only the negated insets.
    const float side = place.size.y;
    // Anchored to the left edge with its centre half a side in: at side 40 the box covers 0 to 40,
    // and the label starts at 52.
    Placement boxPlace = Placement::At({0.0f, 0.5f}, {side * 0.5f, 0.0f}, {side, side});
    UiImage* box = CreateImage(*root, "Background", boxPlace, theme.button, Rounded(parent.runtime(), theme.cornerRadius), theme.cornerRadius + 2.0f);
    UiImage* check = CreateImage(*box->object(), "Checkmark", Placement::Fill(side * 0.22f, side * 0.22f, side * 0.22f, side * 0.22f),
                                 theme.accent, Rounded(parent.runtime(), theme.cornerRadius * 0.5f), theme.cornerRadius * 0.5f + 2.0f);
    check->takesPointer = false;
    // The whole row takes the pointer, not just the box.
    UiImage* hit = root->AddComponent<UiImage>();
    // This image is never drawn, since Populate stops at zero alpha.
    hit->color = Color::Clear();
    Text* t = CreateText(*root, "txt", Placement::Fill(side + 12.0f, 0, 0, 0), std::move(label), theme.fontSize,
                         TextAnchor::MiddleLeft, theme.label);
    t->wrap = false;
    auto* toggle = root->AddComponent<Toggle>();
    // Left empty, the tint would go to the graphic on the root, which is the clear image, and no
    // state would show.
    toggle->lookTarget = box;
    toggle->checkmark = check;
    toggle->SetIsOnWithoutNotify(on);
    check->SetEnabled(on);
    return toggle;
}

Slider* CreateSlider(SceneObject& parent, std::string name, const Placement& place, float minValue, float maxValue,
                     float value, const Theme& theme) {
    Runtime::BuildScope scope(parent.runtime());
    SceneObject* root = Child(parent, std::move(name), place);
    UiImage* hit = root->AddComponent<UiImage>();  // the whole rectangle takes the pointer
    hit->color = Color::Clear();
    // A height of 40 gives a track 12 high, inset by 14 above and below; the default radius is
    // then capped at 6, half the track, so its ends are round. A height of 10 gives the minimum
    // track of 6.
    const float h = place.size.y, trackH = std::max(6.0f, h * 0.3f);
    Placement trackPlace = Placement::Fill(0, (h - trackH) * 0.5f, 0, (h - trackH) * 0.5f);
    const float r = std::min(theme.cornerRadius, trackH * 0.5f);
    CreateImage(*root, "Background", trackPlace, theme.track, Rounded(parent.runtime(), r), r + 1.0f)->takesPointer = false;
    LayoutRect* fillArea = CreateRect(*root, "Fill Area", trackPlace);
    UiImage* fill = CreateImage(*fillArea->object(), "Fill", Placement::Fill(), theme.accent, Rounded(parent.runtime(), r), r + 1.0f);
    fill->takesPointer = false;
    // Inset by half the handle's width at each end, so a handle centred on either end of this area
    // stays inside the root.
    LayoutRect* handleArea = CreateRect(*root, "Handle Slide Area", Placement::Fill(h * 0.5f, 0, h * 0.5f, 0));
    Placement handlePlace = Placement::At({0.0f, 0.5f}, {0, 0}, {h, h});
    UiImage* handle = CreateImage(*handleArea->object(), "Handle", handlePlace, Color::White(), SharedPictures::Of(parent.runtime()).Circle());
    handle->takesPointer = false;
    auto* s = root->AddComponent<Slider>();
    s->minValue = minValue;
    s->maxValue = maxValue;
    s->fillRect = fill->rectTransform();
    s->handleRect = handle->rectTransform();
    s->lookTarget = handle;
    s->SetValueWithoutNotify(value);
    return s;
}

}  // namespace engine::ui
