/*
 * Turns mouse, touch, key and stick input into widget calls once a frame, pointers first, so a
 * press has already changed the selection when navigation looks at it. Mouse and touches run
 * through the same Process, each with a PointerState of its own, which hit-tests and then hands
 * the events to Send and Release. Navigation reads one direction, times its repeats and offers it
 * to the selected widget. All paths change the selection through SetSelected. A state's last
 * position must stay the earlier one until Process ends, because the deltas sent are measured from
 * it.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRegistry.h"
#include "engine/ui/UiVisual.h"

namespace engine {

namespace {

// "Joystick<j>Axis<a>" for the axes that navigate: left stick x/y and d-pad x/y.
struct NavAxes {
    std::array<std::array<std::string, 4>, kMaxJoysticks> names;
    // Axis 1 pairs with 2 and 7 with 8, x before y, which ReadDirection relies on when it steps
    // through the four names two at a time. Names count joysticks from one, so j = 0, k = 2 gives
    // "Joystick1Axis7".
    NavAxes() {
        constexpr int axes[4] = {1, 2, 7, 8};
        for (int j = 0; j < kMaxJoysticks; ++j)
            for (int k = 0; k < 4; ++k)
                names[j][k] = "Joystick" + std::to_string(j + 1) + "Axis" + std::to_string(axes[k]);
    }
};
const NavAxes& NavAxisNames() {
    static const NavAxes table;
    return table;
}

// The nearest object from `o` upwards (up to its canvas) that handles pointer events.
SceneObject* HandlerOf(SceneObject* o) {
    for (Transform* t = o ? o->transform() : nullptr; t; t = t->parent()) {
        SceneObject* x = t->object();
        // A handler that is not live and enabled is passed over, so an ancestor can take the event
        // instead.
        if (auto* s = x->GetComponent<Widget>(); s && s->isLiveAndEnabled()) return x;
        if (auto* e = x->GetComponent<PointerEntries>(); e && e->isLiveAndEnabled()) return x;
        // Checked after the handlers, so a canvas's own object can still answer, but nothing
        // inside a nested canvas reaches the one around it.
        if (x->GetComponent<Canvas>()) break;
    }
    return nullptr;
}

}  // namespace

EventSystem& EventSystem::Of(Runtime& runtime) {
    // Objects join the end of the list, so the first one found stays the first until it goes.
    UiRegistry& registry = UiRegistry::Of(runtime);
    if (EventSystem* es = registry.eventSystem.get(); es && !es->object()->destroying()) return *es;
    EventSystem* found = nullptr;
    for (EventSystem* es : runtime.FindComponents<EventSystem>(true))
        if (!es->object()->destroying()) {
            found = es;
            break;
        }
    if (!found) found = runtime.CreateObject("EventSystem")->AddComponent<EventSystem>();
    registry.eventSystem = found;
    return *found;
}

Widget* EventSystem::currentSelectable() const {
    SceneObject* o = selected_.get();
    return o ? o->GetComponent<Widget>() : nullptr;
}

void EventSystem::SetSelected(SceneObject* o) {
    // Handlers run inside this function and may call it again; a nested change would leave the
    // outer one announcing a widget that is no longer selected.
    if (announcing_) {
        log().Warning("EventSystem: a selection change was asked for while another was being announced; ignored.");
        return;
    }
    if (selected_.get() == o) return;
    Widget* old = currentSelectable();
    // Set before either event is raised, so both handlers already read the new selection. An
    // object without a Widget can be selected too; it just gets no events.
    selected_ = o;
    Widget* now = currentSelectable();
    announcing_ = true;
    if (old) {
        old->selected_ = false;
        runtime().Guard(*old, "onDeselected", [&] { old->onDeselected.Raise(); });
    }
    if (now) {
        now->selected_ = true;
        runtime().Guard(*now, "onSelected", [&] { now->onSelected.Raise(); });
    }
    announcing_ = false;
}

UiVisual* EventSystem::RaycastAll(vec2 p) const {
    std::vector<Canvas*>& canvases = canvasScratch_;
    canvases.clear();
    for (Canvas* c : UiRegistry::Of(runtime()).canvases())
        if (!c->object()->destroying() && c->object()->GetComponent<Canvas>() == c) canvases.push_back(c);
    // Canvases with equal order keep their registry order; read from the back, the later one is
    // hit first.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->OverlayOrder() < b->OverlayOrder(); });
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)  // front to back
        if ((*it)->enabled())
            if (UiVisual* g = (*it)->Raycast(p)) return g;
    return nullptr;
}

SceneObject* EventSystem::WidgetAt(vec2 p) const {
    UiVisual* g = RaycastAll(p);
    return g ? HandlerOf(g->object()) : nullptr;
}

// Asks about graphics, not handlers: a plain panel that takes the pointer counts here, though
// WidgetAt may return null for it. The mouse is asked about only when there are no touches.
bool EventSystem::IsPointerOverWidget() const {
    const Input& in = const_cast<EventSystem*>(this)->input();
    for (const Touch& t : in.touches())
        if (RaycastAll(t.position)) return true;
    return in.touchCount() == 0 && in.pointerPresent() && RaycastAll(in.pointerPosition());
}

void EventSystem::OnFrame() {
    if (input().simulateMouseWithTouches && input().touchCount() > 0)
        ProcessTouches();  // the touches also drive the mouse; take them once, as touches
    else {
        ProcessTouches();
        ProcessMouse();
    }
    Navigate();
}

void EventSystem::OnDisabled() {
    // Nothing may stay held: a driving button would keep its car steering. When the scene goes
    // away, so do the widgets, and nobody needs telling.
    if (!object()->destroying()) {
        if (mouse_.pressed) Release(mouse_, mouse_.last, false);
        Send(mouse_.hover.get(), PointerEventType::Exit, mouse_, mouse_.last);
        for (PointerState& t : touches_) {
            if (t.pressed) Release(t, t.last, false);
            Send(t.hover.get(), PointerEventType::Exit, t, t.last);
        }
    }
    mouse_ = PointerState{};
    touches_.clear();
    held_.reset();
}

// --- Pointers ---------------------------------------------------------------------------------

void EventSystem::Send(SceneObject* target, PointerEventType type, const PointerState& s, vec2 position) {
    if (!target || target->destroying()) return;
    PointerEventData d;
    d.pointerId = s.id;
    d.position = position;
    d.pressPosition = s.pressPosition;
    d.delta = position - s.last;
    d.target = target;
    // Down and click need an interactable widget. Up, enter and exit do not, so one that stops
    // being interactable while held still learns that the press ended.
    if (auto* sel = target->GetComponent<Widget>(); sel && sel->isLiveAndEnabled()) {
        runtime().Guard(*sel, "pointer event", [&] {
            switch (type) {
                case PointerEventType::Down: if (sel->IsInteractable()) sel->OnPointerDown(d); break;
                case PointerEventType::Up: sel->OnPointerUp(d); break;
                case PointerEventType::Click: if (sel->IsInteractable()) sel->OnPointerClick(d); break;
                case PointerEventType::Enter: sel->OnPointerEnter(d); break;
                case PointerEventType::Exit: sel->OnPointerExit(d); break;
            }
        });
    }
    // The widget has had its own up above; only the entries are skipped when theirs already ran
    // early.
    if (type == PointerEventType::Up && s.entriesReleased) return;
    // An up always reaches the entries of the widget pressed, even one hidden since.
    if (auto* e = target->GetComponent<PointerEntries>(); e && (type == PointerEventType::Up ? e->enabled() : e->isLiveAndEnabled()))
        e->Invoke(type, d);
}

// Send reads entriesReleased, so the flags are cleared only after the up and the click have gone
// out. Without a target nothing is sent, but the press still ends.
void EventSystem::Release(PointerState& s, vec2 position, bool overPress) {
    SceneObject* press = s.press.get();
    Send(press, PointerEventType::Up, s, position);
    if (overPress) Send(press, PointerEventType::Click, s, position);
    s.pressed = false;
    s.entriesReleased = false;
    s.press.reset();
}

// Down and up may come in the same call: a quick tap then sends down, up and click in one frame.
// Spread over three frames with a move in the middle, the order is down, drag, up, click, the
// click only if the pointer is over the pressed object as it lets go.
void EventSystem::Process(PointerState& s, vec2 position, bool down, bool up) {
    // A pressed widget that was hidden lets go at once (a driving button hidden by a pause).
    if (SceneObject* press = s.press.get(); s.pressed && press && !press->liveInTree() && !s.entriesReleased) {
        // The state stays pressed, so the pointer, still down, cannot press whatever lies
        // underneath until it is let go.
        Send(press, PointerEventType::Up, s, position);
        s.entriesReleased = true;
    }
    // The hit test walks every canvas: a pointer that neither moved, pressed nor let go, and
    // holds no press, keeps the widget it had, unless that widget went away.
    SceneObject* hover = s.hover.get();
    const bool still = s.tested && !down && !up && !s.pressed && position == s.last && (!hover || hover->liveInTree());
    SceneObject* over = still ? hover : WidgetAt(position);
    s.tested = true;
    if (over != s.hover.get()) {
        Send(s.hover.get(), PointerEventType::Exit, s, position);
        s.hover = over;
        Send(over, PointerEventType::Enter, s, position);
    }
    if (down && !s.pressed) {
        // Recorded even over nothing, so a press begun beside a button and dragged onto it does
        // not press the button.
        s.pressed = true;
        s.entriesReleased = false;
        s.press = over;
        s.pressPosition = position;
        auto* sel = over ? over->GetComponent<Widget>() : nullptr;
        // Selected before the down goes out, so its handler sees the widget as selected. Pressing
        // a widget that is not interactable, or an object with only PointerEntries, clears the
        // selection.
        SetSelected(sel && sel->IsInteractable() ? over : nullptr);
        Send(over, PointerEventType::Down, s, position);
    } else if (s.pressed && !up) {
        SceneObject* press = s.press.get();
        if (press && position != s.last)
            if (auto* sel = press->GetComponent<Widget>(); sel && sel->IsInteractable()) {
                PointerEventData d{s.id, position, s.pressPosition, position - s.last, press};
                runtime().Guard(*sel, "OnDrag", [&] { sel->OnDrag(d); });
            }
        // Only the entries are let go; the widget itself waits for the real up. Coming back over
        // it does not press again, because entriesReleased holds until the press ends.
        if (press && over != press && !s.entriesReleased)
            if (auto* e = press->GetComponent<PointerEntries>(); e && e->releaseOnExit && e->isLiveAndEnabled()) {
                PointerEventData d{s.id, position, s.pressPosition, position - s.last, press};
                e->Invoke(PointerEventType::Up, d);
                s.entriesReleased = true;
            }
    }
    if (up && s.pressed) Release(s, position, over && over == s.press.get());
    s.last = position;
}

void EventSystem::ProcessMouse() {
    Input& in = input();
    const bool down = in.KeyWentDown(Key::Mouse0), up = in.KeyWentUp(Key::Mouse0);
    if (!in.pointerPresent() && !down && !up && !mouse_.pressed) return;
    mouse_.id = -1;
    Process(mouse_, in.pointerPosition(), down, up);
}

void EventSystem::ProcessTouches() {
    const std::vector<Touch>& touches = input().touches();
    for (const Touch& t : touches) {
        auto it = std::find_if(touches_.begin(), touches_.end(), [&](const PointerState& s) { return s.id == t.fingerId; });
        if (it == touches_.end()) {
            if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
            touches_.push_back(PointerState{});
            it = touches_.end() - 1;
            it->id = t.fingerId;
            it->last = t.position;
        }
        const bool ends = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        // The press comes from the state, not from a began phase, so a finger first seen in a
        // later phase still presses.
        Process(*it, t.position, !it->pressed && !ends, ends);
    }
    // A lifted finger leaves its widget; one that vanished without an end is released too.
    std::erase_if(touches_, [&](PointerState& s) {
        auto t = std::find_if(touches.begin(), touches.end(), [&](const Touch& x) { return x.fingerId == s.id; });
        const bool gone = t == touches.end() || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled;
        if (!gone) return false;
        // Still pressed here only if the touch disappeared without an end phase, since Process has
        // released the others; no click is sent.
        if (s.pressed) Release(s, s.last, false);
        Send(s.hover.get(), PointerEventType::Exit, s, s.last);
        return true;
    });
}

// --- Navigation -------------------------------------------------------------------------------

std::optional<MoveDirection> EventSystem::ReadDirection() const {
    Input& in = const_cast<EventSystem*>(this)->input();
    float x = (in.KeyHeld(Key::RightArrow) ? 1.0f : 0.0f) - (in.KeyHeld(Key::LeftArrow) ? 1.0f : 0.0f);
    float y = (in.KeyHeld(Key::UpArrow) ? 1.0f : 0.0f) - (in.KeyHeld(Key::DownArrow) ? 1.0f : 0.0f);
    const int pads = std::min<int>(static_cast<int>(in.joystickNames().size()), kMaxJoysticks);
    const auto& names = NavAxisNames().names;
    for (int j = 0; j < pads; ++j) {
        for (int k = 0; k < 4; k += 2) {
            const float ax = in.RawAxis(names[j][k]), ay = in.RawAxis(names[j][k + 1]);
            if (std::abs(ax) > std::abs(x)) x = ax;
            if (std::abs(ay) > std::abs(y)) y = ay;
        }
    }
    if (std::max(std::abs(x), std::abs(y)) < axisThreshold) return std::nullopt;
    // An exact diagonal counts as horizontal: x = -0.7, y = 0.7 gives Left.
    if (std::abs(x) >= std::abs(y)) return x > 0 ? MoveDirection::Right : MoveDirection::Left;
    return y > 0 ? MoveDirection::Up : MoveDirection::Down;
}

bool EventSystem::SubmitDown() const {
    if (submitButtonName.empty()) return false;
    Input& in = const_cast<EventSystem*>(this)->input();
    const Key key = KeyFromName(submitButtonName);
    return key != Key::None ? in.KeyWentDown(key) : in.ButtonWentDown(submitButtonName);
}

void EventSystem::Navigate() {
    if (!sendNavigationEvents) {
        waitForRelease_ = true;
        held_.reset();
        return;
    }
    const std::optional<MoveDirection> dir = ReadDirection();
    if (waitForRelease_) {
        if (dir) return;  // what was held while navigation was off does not count
        waitForRelease_ = false;
    }
    const double now = time().realtime;
    if (!dir) {
        held_.reset();
    } else if (dir != held_) {
        // With the default timing, a direction pressed at 10.0 s moves at 10.0, 10.5, 10.6 and so
        // on. Turning to another direction moves at once and starts the long delay again.
        held_ = dir;
        nextRepeat_ = now + repeatDelay;
        Move(*dir);
    } else if (now + 1e-9 >= nextRepeat_) {
        // Counted from now, not from the time that was due, so a long frame gives one move and no
        // burst after it. A zero or negative interval becomes 0.01 s.
        nextRepeat_ = now + std::max(0.01f, repeatInterval);
        Move(*dir);
    }
    if (SubmitDown())
        if (Widget* s = currentSelectable(); s && s->IsInteractable())
            runtime().Guard(*s, "OnSubmit", [&] { s->OnSubmit(); });
}

void EventSystem::Move(MoveDirection direction) {
    Widget* current = currentSelectable();
    if (!current || !current->isLiveAndEnabled()) {
        // Nothing to move from: start at the first selected widget, or the top-left one.
        SceneObject* first = firstSelected.get();
        auto* fs = first ? first->GetComponent<Widget>() : nullptr;
        if (fs && fs->IsInteractable()) {
            SetSelected(first);
            return;
        }
        Widget* best = nullptr;
        vec2 bestAt{0.0f};
        for (Widget* s : runtime().FindComponents<Widget>()) {
            auto* r = s->object()->GetComponent<LayoutRect>();
            if (!s->IsInteractable() || !r) continue;
            const vec2 c = r->screenRect().center();
            // Centres within half a pixel in height count as one row, where the leftmost wins:
            // after (300, 500), a widget at (100, 500.3) replaces it.
            if (!best || c.y > bestAt.y + 0.5f || (std::abs(c.y - bestAt.y) <= 0.5f && c.x < bestAt.x)) {
                best = s;
                bestAt = c;
            }
        }
        if (best) SetSelected(best->object());
        return;
    }
    bool used = false;
    // A widget that is not interactable is not offered the move, but the selection can still leave
    // it. The flag stays false unless OnMove returns true.
    if (current->IsInteractable()) runtime().Guard(*current, "OnMove", [&] { used = current->OnMove(direction); });
    if (used) return;
    if (Widget* next = current->FindSelectable(direction)) SetSelected(next->object());
}

}  // namespace engine
