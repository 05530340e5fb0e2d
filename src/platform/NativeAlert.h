#pragma once
// The platform's two-button alert. Show asks the runtime's message box (the game's own dialog,
// AlertDialog, in a window; a scripted answer headless) and returns the alert, to which the
// caller attaches its completion handler. The answer may come before the handler is attached
// (a scripted box answers before Show returns); it is then handed over on attach, so the
// handler always hears it exactly once.
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class Runtime;
}

namespace platform {

class NativeAlert {
public:
    // Receives the index of the pressed button: 0 the first, 1 the second, -1 none.
    using Completion = std::function<void(int buttonIndex)>;

    // Shows an alert with a title, a message and two buttons; null when the platform cannot
    // show one.
    static std::shared_ptr<NativeAlert> Show(engine::Runtime& runtime, const std::string& title,
                                             const std::string& message, const std::string& firstButton,
                                             const std::string& secondButton);

    // Attaches the completion handler (replacing an earlier one); runs it at once when the
    // alert has been answered already and its answer not yet delivered.
    void OnComplete(Completion handler);
    // The pressed button's index once answered.
    std::optional<int> answer() const { return answer_; }

private:
    void Answered(int button);

    Completion handler_;
    std::optional<int> answer_;
    bool delivered_ = false;
};

}  // namespace platform
