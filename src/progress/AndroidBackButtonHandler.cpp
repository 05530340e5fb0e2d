#include "progress/AndroidBackButtonHandler.h"

#include "engine/core/Runtime.h"
#include "platform/NativeAlert.h"

namespace progress {

void AndroidBackButtonHandler::OnFrame() {
    const engine::Input& in = input();
    // "Cancel" holds Escape by default; either one, once per frame.
    if (!in.KeyWentUp(engine::Key::Escape) && !in.ButtonWentUp("Cancel")) return;
    auto alert = platform::NativeAlert::Show(runtime(), title, message, yesButton, noButton);
    if (!alert) return;
    ++alertsShown_;
    // The answer may arrive after this scene (and this component) is gone; quitting is still
    // what the player asked for, and the runtime outlives every scene.
    engine::Runtime* rt = &runtime();
    alert->OnComplete([rt](int button) {
        if (button == 0) rt->Quit();
    });
}

}  // namespace progress
