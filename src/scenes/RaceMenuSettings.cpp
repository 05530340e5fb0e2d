// The race menu's settings (volume, sound, the time trial's ghost, dynamic resolution, the developer
// panel, controls) and the remapping page it opens.
#include "engine/core/SceneManager.h"
#include "engine/ui/UiBuild.h"
#include "menus/AudioManager.h"
#include "menus/ToggleSoundManager.h"
#include "platform/StoredKeys.h"
#include "scenes/ControlsPage.h"
#include "scenes/RaceMenuParts.h"

namespace scenes::racemenu {

namespace ui = engine::ui;
using engine::TextAnchor;

// Builds the page's single card and ties its widgets to the flow and the audio manager. The
// handlers hold plain pointers to both, so both must exist whenever a widget fires. The ghost and
// resolution toggles read their stored values once, here, as the page is built.
void BuildSettings(engine::SceneObject& page, RaceMenuFlow& flow, menus::AudioManager& audio,
                   menus::ToggleSoundManager& pad) {
    PageTitle(page, "Settings", "");
    // Offsets run from an anchor to the widget's centre, y upward. Back stands on the card's
    // bottom edge while the other rows hang from its top: Controls ends 336 + 28 = 364 units down
    // and Back starts at 480 - 52 - 28 = 400, leaving 36 between them.
    auto* card = Card(page, "Card", Placement::At({0.5f, 0.5f}, {0, -30}, {620, 480}));
    ui::CreateText(*card, "Txt_Volume", Placement::At({0, 1}, {150, -60}, {240, 36}), "Volume", 26.0f,
                   TextAnchor::MiddleLeft);
    engine::Slider* slider =
        ui::CreateSlider(*card, "Slider_Volume", Placement::At({0.5f, 1}, {60, -60}, {320, 36}), 0, 1, 1);
    // Added after the slider exists, so creating it at 1 calls nothing here.
    slider->onValueChanged.Add(&audio, [a = &audio](float v) { a->ChangeGlobalVolume(v); });
    engine::Toggle* mute =
        ui::CreateToggle(*card, "Mute", Placement::At({0, 1}, {180, -130}, {300, 44}), "Sound", true);
    mute->onValueChanged.Add(&audio, [a = &audio](bool on) { a->MuteUnmuteAudio(on); });
    // The time trial's ghost, shown unless switched off here.
    engine::Toggle* ghost = ui::CreateToggle(*card, "Ghost", Placement::At({0, 1}, {470, -130}, {260, 44}), "Trial ghost",
                                             flow.settings().GetInt(platform::keys::kGhostShown, 1) != 0);
    // Stored as 1 or 0; the read above falls back to 1, so a player who never touched the toggle
    // sees it on.
    ghost->onValueChanged.Add(&flow, [f = &flow](bool on) { f->settings().SetInt(platform::keys::kGhostShown, on ? 1 : 0); });
    // Drawing the 3D views smaller while frames run late; off keeps every frame sharp.
    engine::Toggle* dynamic = ui::CreateToggle(*card, "DynamicResolution", Placement::At({0.5f, 1}, {0, -190}, {420, 44}),
                                               "Dynamic resolution",
                                               flow.settings().GetInt(platform::keys::kDynamicResolution, 1) != 0);
    dynamic->onValueChanged.Add(
        &flow, [f = &flow](bool on) { f->settings().SetInt(platform::keys::kDynamicResolution, on ? 1 : 0); });
    audio.tmpSliderVolume = slider;
    audio.tmpToggleEnebleAudio = mute;
    // Both managers get the same toggle, so the pad's mute and the pointer share one widget.
    pad.audioListener = &audio;
    pad.toggle = mute;
    auto* dev = Bind(BoldButton(*card, "Btn_Developer", Placement::At({0.5f, 1}, {0, -266}, {420, 56}),
                                "Developer: services test panel", palette::kQuiet, 21.0f),
                     flow, [f = &flow] { f->scenes().Load("ServicesTestPanel"); });
    auto* controlsButton = Bind(BoldButton(*card, "Btn_Controls", Placement::At({0.5f, 1}, {0, -336}, {420, 56}),
                                           "Controls", palette::kBlue, 24.0f),
                                flow, [f = &flow] { f->OpenControls(); });
    auto* back = Bind(
        BoldButton(*card, "Btn_Back", Placement::At({0.5f, 0}, {0, 52}, {220, 56}), "Back", palette::kQuiet, 24.0f),
        flow, [f = &flow] { f->Open(kHome); });
    // One column top to bottom: the toggle sits to the left, where the nearest-widget rule
    // would pass it over.
    Vertical(slider, nullptr, mute);
    // The arguments are the widget, its upper and its lower neighbour. Each link is therefore
    // written twice, and a new row also changes the calls of the rows above and below it.
    Vertical(mute, slider, dynamic);
    Vertical(dynamic, mute, dev);
    Vertical(dev, dynamic, controlsButton);
    Vertical(controlsButton, dev, back);
    Vertical(back, controlsButton, nullptr);
    flow.settingsFocus = slider->object();
}

void BuildControls(engine::SceneObject& page, RaceMenuFlow& flow, controls::RemappingMenu& menu) {
    const ControlsPageParts parts = BuildControlsPage(page, menu);
    // Pairs with the OpenControls call on the settings page, instead of opening a page by number.
    Bind(parts.back, flow, [f = &flow] { f->CloseControls(); });
    flow.controlsFocus = parts.firstRow;
}

}  // namespace scenes::racemenu
