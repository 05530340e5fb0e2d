/*
 * Decides how a widget is tinted and where directional navigation goes from it. Each late frame
 * the press, selection and hover state picks the tint of the target graphic, while disabling
 * clears the press and hover counts and sets a resting tint at once. Navigation follows explicit
 * links or scores the other selectables by screen position.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/Runtime.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

bool Selectable::IsInteractable() const { return interactable && isActiveAndEnabled(); }

void Selectable::Select() { EventSystem::Of(runtime()).SetSelected(object()); }

Graphic* Selectable::graphic() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return object()->GetComponent<Graphic>();
}

void Selectable::OnLateFrame() {
    Graphic* g = graphic();
    if (!g) return;
    // The order is the precedence: the disabled tint hides a press, and a press hides selection
    // and hover.
    if (!interactable) g->stateTint = colors.disabled;
    else if (IsPressed()) g->stateTint = colors.pressed;
    else if (IsSelected() || IsHovered()) g->stateTint = colors.highlighted;
    else g->stateTint = colors.normal;
}

void Selectable::OnDisabled() {
    // Zeroed so that a press or hover held now does not still count when the widget is enabled
    // again.
    pressCount_ = hoverCount_ = 0;
    if (Graphic* g = graphic()) g->stateTint = interactable ? colors.normal : colors.disabled;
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

Selectable* Selectable::FindSelectable(MoveDirection direction) const {
    if (navigation.mode == NavigationMode::None) return nullptr;
    if (navigation.mode == NavigationMode::Explicit) {
        const Ref<Selectable>* n = direction == MoveDirection::Up     ? &navigation.up
                                   : direction == MoveDirection::Down ? &navigation.down
                                   : direction == MoveDirection::Left ? &navigation.left
                                                                      : &navigation.right;
        Selectable* s = n->get();
        // An explicit link to a widget that is not interactable gives null; there is no fallback
        // to the search by position.
        return s && s->IsInteractable() ? s : nullptr;
    }
    auto* rect = object()->GetComponent<RectTransform>();
    if (!rect) return nullptr;
    const vec2 from = rect->screenRect().center(), dir = DirectionVector(direction);
    // Nearest in the direction, favouring those straight ahead: dot / distance².
    Selectable* best = nullptr;
    float bestScore = 0.0f;
    for (Selectable* s : runtime().FindComponents<Selectable>()) {
        if (s == this || !s->IsInteractable() || s->navigation.mode == NavigationMode::None) continue;
        auto* r = s->object()->GetComponent<RectTransform>();
        if (!r) continue;
        const vec2 v = r->screenRect().center() - from;
        const float dot = glm::dot(v, dir);
        // Drops what lies behind or exactly sideways, and also a widget with the same centre, for
        // which the division below would be 0 / 0.
        if (dot <= 0.0f) continue;
        // Going right, a centre 100 pixels straight ahead scores 100 / 10000 = 0.01, and one at
        // (100, 100) scores 100 / 20000 = 0.005. On equal scores the one found first stays.
        const float score = dot / glm::dot(v, v);
        if (score > bestScore) {
            bestScore = score;
            best = s;
        }
    }
    return best;
}

}  // namespace engine
