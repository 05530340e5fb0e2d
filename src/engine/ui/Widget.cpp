#include "engine/ui/Widget.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/UiVisual.h"

namespace engine {

bool Widget::IsInteractable() const { return interactable && isLiveAndEnabled(); }

void Widget::Select() { EventSystem::Of(runtime()).SetSelected(object()); }

UiVisual* Widget::graphic() const {
    if (UiVisual* g = lookTarget.get()) return g;
    return object()->GetComponent<UiVisual>();
}

void Widget::OnLateFrame() {
    UiVisual* g = graphic();
    if (!g) return;
    if (!interactable) g->stateTint = colors.disabled;
    else if (IsPressed()) g->stateTint = colors.pressed;
    else if (IsSelected() || IsHovered()) g->stateTint = colors.highlighted;
    else g->stateTint = colors.normal;
}

void Widget::OnDisabled() {
    pressCount_ = hoverCount_ = 0;
    if (UiVisual* g = graphic()) g->stateTint = interactable ? colors.normal : colors.disabled;
}

namespace {

vec2 DirectionVector(MoveDirection d) {
    switch (d) {
        case MoveDirection::Left: return {-1, 0};
        case MoveDirection::Right: return {1, 0};
        case MoveDirection::Up: return {0, 1};
        case MoveDirection::Down: return {0, -1};
    }
    return {0, 0};
}

}  // namespace

Widget* Widget::FindSelectable(MoveDirection direction) const {
    if (navigation.mode == NavigationMode::None) return nullptr;
    if (navigation.mode == NavigationMode::Explicit) {
        const Ref<Widget>* n = direction == MoveDirection::Up     ? &navigation.up
                                   : direction == MoveDirection::Down ? &navigation.down
                                   : direction == MoveDirection::Left ? &navigation.left
                                                                      : &navigation.right;
        Widget* s = n->get();
        return s && s->IsInteractable() ? s : nullptr;
    }
    auto* rect = object()->GetComponent<LayoutRect>();
    if (!rect) return nullptr;
    const UiRect here = rect->screenRect();
    const vec2 dir = DirectionVector(direction), centre = here.center();
    // Leave from the middle of the edge facing the direction and go to the nearest point of each
    // candidate ahead; the cheapest trip wins, sideways distance counting double. A neighbour
    // straight across a wide gap beats one close by but off to the side.
    const vec2 from = centre + dir * (here.size() * 0.5f);
    Widget* best = nullptr;
    float bestCost = 0.0f;
    for (Widget* s : runtime().FindComponents<Widget>()) {
        if (s == this || !s->IsInteractable() || s->navigation.mode == NavigationMode::None) continue;
        auto* r = s->object()->GetComponent<LayoutRect>();
        if (!r) continue;
        const UiRect there = r->screenRect();
        if (glm::dot(there.center() - centre, dir) <= 0.0f) continue;  // not ahead
        const vec2 v = glm::clamp(from, there.min, there.max) - from;
        const float along = std::max(0.0f, glm::dot(v, dir));
        const float side = std::abs(dir.x * v.y - dir.y * v.x);
        // Ties (several within reach straight ahead) go to the one whose middle is nearest.
        const float cost = along + 2.0f * side + 0.01f * glm::length(there.center() - centre);
        if (!best || cost < bestCost) {
            bestCost = cost;
            best = s;
        }
    }
    return best;
}

}  // namespace engine
