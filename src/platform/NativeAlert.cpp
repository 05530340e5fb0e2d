/*
 * Joins a message box's answer to a handler that may be attached before or after it. Answered and
 * OnComplete each look at what the other has left behind, and whichever comes second runs the
 * handler.
 */
#include "platform/NativeAlert.h"

#include "engine/core/Runtime.h"
#include "engine/desktop/MessageBox.h"
#include "platform/AlertDialog.h"

namespace platform {

std::shared_ptr<NativeAlert> NativeAlert::Show(engine::Runtime& runtime, const std::string& title,
                                               const std::string& message, const std::string& firstButton,
                                               const std::string& secondButton) {
    auto alert = std::make_shared<NativeAlert>();
    engine::MessageBoxRequest request{title, message, {firstButton, secondButton}};
    // The box holds the alert until it is answered, however long the caller keeps it.
    engine::MessageBoxService& service = engine::MessageBoxService::Of(runtime);
    // A box already set on the runtime is kept; the dialog is made only when there is none.
    if (!service.hasBox()) service.SetBox(std::make_unique<AlertDialog>(runtime));
    engine::MessageBox& box = service.box();
    const bool shown = box.Show(request, [alert](int button) { alert->Answered(button); });
    if (!shown) {
        runtime.log().Warning("[NativeAlert] the alert \"" + title + "\" could not be shown: " + box.LastError());
        return nullptr;
    }
    return alert;
}

void NativeAlert::OnComplete(Completion handler) {
    handler_ = std::move(handler);
    // With answer 1 stored and no handler yet, the first attach receives 1; a later attach finds
    // delivered_ set and only replaces the handler.
    if (answer_ && !delivered_ && handler_) {
        delivered_ = true;
        handler_(*answer_);
    }
}

void NativeAlert::Answered(int button) {
    if (answer_) return;  // one answer per alert
    answer_ = button;
    if (handler_) {
        delivered_ = true;
        handler_(button);
    }
}

}  // namespace platform
