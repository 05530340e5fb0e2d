/*
 * Builds the alert as a canvas of its own and leaves an AlertDialogView on the root to run it. The
 * view holds the focus on the two buttons each frame and turns keys, pad buttons and clicks into
 * one call of Answer. That call gives the selection back, destroys the canvas and then runs the
 * caller's callback. If the canvas goes away first, OnDestroyed reports -1 instead, so answered_
 * decides which of the two paths delivers the result.
 */
#include "platform/AlertDialog.h"

#include <string_view>
#include <utility>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/settings/SettingsStore.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiBuild.h"
#include "platform/StoredKeys.h"

namespace platform {

namespace {

using engine::Color;
using engine::ui::Placement;

// The menus' colours: a night card, the warm main action, a quiet second choice, the gold ring.
constexpr Color kBackdrop(0.0f, 0.0f, 0.0f, 0.55f);
constexpr Color kCard = Color::Hex(0x12172AFF);  // opaque: the menu under it must not show through
constexpr Color kFirst = Color::Hex(0xFF7A3DFF);
constexpr Color kSecond(1.0f, 1.0f, 1.0f, 0.16f);
constexpr Color kRing = Color::Hex(0xFFD23FFF);
constexpr Color kMessage(1.0f, 1.0f, 1.0f, 0.78f);
constexpr int kDrawOrder = 30000;  // over every canvas of the game
// The button centres are 260 apart and each button is 220 wide, which leaves a gap of 40.
constexpr float kButtonX = 130.0f;

engine::Button* DialogButton(engine::SceneObject& card, int index, const std::string& label) {
    engine::ui::Theme theme;
    theme.button = index == 0 ? kFirst : kSecond;
    theme.cornerRadius = 18.0f;
    const float x = index == 0 ? -kButtonX : kButtonX;
    engine::Button* b = engine::ui::CreateButton(card, index == 0 ? "Btn_First" : "Btn_Second",
                                                 Placement::At({0.5f, 0.0f}, {x, 62.0f}, {220.0f, 64.0f}), label, theme);
    if (auto* t = b->object()->transform()->Find("txt")->object()->GetComponent<engine::Text>()) {
        t->fontSize = 26.0f;
        t->bold = true;
    }
    // The focus follows only the links that Show sets between the two buttons, so it is not led to
    // widgets of the scene below.
    b->navigation.mode = engine::NavigationMode::Explicit;
    return b;
}

}  // namespace

bool AlertDialog::Show(const engine::MessageBoxRequest& request, Answer answer) {
    // A refusal leaves its reason in error_. A later success does not clear it, so the text is
    // meaningful only right after a false.
    if (request.buttons.size() != 2) {
        error_ = "the dialog has two buttons, not " + std::to_string(request.buttons.size());
        return false;
    }
    // A dialog that was destroyed or is no longer live does not block a new one.
    if (engine::SceneObject* open = open_.get(); open && open->liveInTree()) {
        error_ = "another alert is open";
        return false;
    }
    engine::Canvas* canvas = engine::ui::CreateCanvas(runtime_, "Canvas_Alert", kDrawOrder);
    engine::SceneObject& root = *canvas->object();
    engine::ui::CreateImage(root, "Backdrop", Placement::Fill(), kBackdrop);  // takes the clicks below
    engine::ui::Theme cardTheme;
    cardTheme.panel = kCard;
    cardTheme.cornerRadius = 24.0f;
    engine::SceneObject& card =
        *engine::ui::CreatePanel(root, "Card", Placement::At({0.5f, 0.5f}, {0, 0}, {600.0f, 300.0f}), cardTheme)->object();
    engine::ui::CreateText(card, "Title", Placement::At({0.5f, 1.0f}, {0, -52.0f}, {540.0f, 48.0f}), request.title, 34.0f)
        ->bold = true;
    engine::ui::CreateText(card, "Message", Placement::At({0.5f, 0.5f}, {0, 18.0f}, {540.0f, 80.0f}), request.message,
                           24.0f, engine::TextAnchor::MiddleCenter, kMessage);
    engine::ui::Theme ringTheme;
    ringTheme.panel = kRing;
    ringTheme.cornerRadius = 22.0f;
    // The ring is 12 larger than a button in both directions, so 6 show on each side. It starts at
    // the first button, which matches the initial focus_ of 0.
    engine::UiImage* ring = engine::ui::CreatePanel(card, "FocusRing", Placement::At({0.5f, 0.0f}, {-kButtonX, 62.0f}, {232.0f, 76.0f}), ringTheme);
    ring->takesPointer = false;

    // The view sits on the canvas root, so destroying its own object takes the whole dialog down.
    auto* view = root.AddComponent<AlertDialogView>();
    view->answer_ = std::move(answer);
    view->ring_ = ring->object()->GetComponent<engine::LayoutRect>();
    for (int i = 0; i < 2; ++i) {
        engine::Button* b = DialogButton(card, i, request.buttons[static_cast<std::size_t>(i)]);
        view->buttons_[static_cast<std::size_t>(i)] = b;
        // The index is captured by value, as i changes while the loop goes on.
        b->onClick.Add(view, std::function<void()>([view, i] { view->Answer(i); }));
    }
    // Only the inner sides are linked, so the focus does not wrap around at the outer ones.
    view->buttons_[0]->navigation.right = view->buttons_[1].get();
    view->buttons_[1]->navigation.left = view->buttons_[0].get();
    view->openedFrame_ = runtime_.time().frameCount;
    engine::EventSystem& events = engine::EventSystem::Of(runtime_);
    // This must be read before the first button is selected, or Answer would have nothing of the
    // scene's to give the focus back to.
    view->previousSelection_ = events.currentSelected();
    events.SetSelected(view->buttons_[0]->object());
    open_ = &root;
    return true;
}

// Returns null for an index other than 0 and 1, and also when the button itself is gone, so
// callers test the result.
engine::Button* AlertDialogView::button(int index) const {
    return index == 0 || index == 1 ? buttons_[static_cast<std::size_t>(index)].get() : nullptr;
}

int AlertDialogView::focused() const { return focus_; }

// Looks through both players and both devices. Validate counts when the key goes down, Back when
// it is released, like Escape and Cancel in OnFrame.
bool AlertDialogView::Pressed(bool validate) const {
    // The players' stored Validate and Back (the racing kit sits above this folder, so its
    // default table is not at hand: the pads' own buttons 16 and 17 stand in for it).
    const engine::Input& in = input();
    const char* action = validate ? "Validate" : "Back";
    for (int player = 1; player <= 2; ++player)
        for (const char* device : {"Desktop", "Pad"}) {
            const std::string p = std::to_string(player);
            std::string name = settings().GetString(keys::Binding(player, device, action), "");
            // Only the pad has a fallback: for player 2 with no stored Back it is
            // "Joystick2Button17".
            if (name.empty() && std::string_view(device) == "Pad")
                name = "Joystick" + p + "Button" + (validate ? "16" : "17");
            const engine::Key key = engine::KeyFromName(name);
            // A name that maps to no key is skipped and the search goes on with the next binding.
            if (key != engine::Key::None && (validate ? in.KeyWentDown(key) : in.KeyWentUp(key))) return true;
        }
    return false;
}

void AlertDialogView::OnFrame() {
    if (answered_) return;
    engine::EventSystem& events = engine::EventSystem::Of(runtime());
    // The focus stays on the dialog: a click on the backdrop or a move must not hand it to the
    // scene's widgets underneath.
    engine::SceneObject* selected = events.currentSelected();
    // A selection on either button updates focus_. When it is anywhere else, including nowhere,
    // the button focused last is selected again.
    if (button(1) && selected == button(1)->object()) focus_ = 1;
    else if (button(0) && selected == button(0)->object()) focus_ = 0;
    else if (engine::Button* b = button(focus_)) events.SetSelected(b->object());
    // The return comes after the focus upkeep, so the selection is held in the opening frame as
    // well.
    if (runtime().time().frameCount == openedFrame_) return;  // the game already acted on this frame's keys
    const engine::Input& in = input();
    // Back is tested first, so it wins when both are pressed in one frame. It gives index 1
    // wherever the focus is, while Validate gives the focused index.
    if (in.KeyWentUp(engine::Key::Escape) || in.ButtonWentUp("Cancel") || Pressed(false)) Answer(1);
    else if (Pressed(true)) Answer(focus_);
}

void AlertDialogView::OnLateFrame() {
    engine::LayoutRect* ring = ring_.get();
    // The ring is moved from focus_ once the frame's focus has been settled, using the same
    // offsets as the buttons.
    if (ring) ring->SetOffsetX(focus_ == 0 ? -kButtonX : kButtonX);
}

// The flag is set before anything else, so a second answer in the same frame is dropped and
// OnDestroyed does not add a -1 when the object goes. The callback comes last, when the selection
// is already restored, and is moved into a local so that the call does not depend on the view's
// member.
void AlertDialogView::Answer(int button) {
    if (answered_) return;
    answered_ = true;
    input().ResetInput();  // the answering key, click or button acts on nothing else
    engine::EventSystem& events = engine::EventSystem::Of(runtime());
    engine::SceneObject* previous = previousSelection_.get();
    // The widget selected earlier may have been destroyed or hidden meanwhile; the selection is
    // then cleared.
    events.SetSelected(previous && previous->liveInTree() ? previous : nullptr);
    runtime().Destroy(object());
    if (engine::MessageBox::Answer done = std::move(answer_)) done(button);
}

void AlertDialogView::OnDestroyed() {
    if (answered_) return;
    answered_ = true;
    if (engine::MessageBox::Answer done = std::move(answer_)) done(-1);  // gone with its scene
}

}  // namespace platform
