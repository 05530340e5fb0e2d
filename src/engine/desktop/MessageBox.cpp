#include "engine/desktop/MessageBox.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <optional>

namespace engine {

namespace {

// The game's window, when the windowed loop has opened one on this thread.
SDL_Window* GameWindow() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return nullptr;
    return SDL_GL_GetCurrentWindow();
}

// HOLESHOT_ALERT_ANSWER as a button index; nothing when unset or not a number.
std::optional<int> ScriptedAnswerFromEnvironment() {
    const char* text = std::getenv("HOLESHOT_ALERT_ANSWER");
    if (!text || !*text) return std::nullopt;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (*end != '\0' || value < 0 || value > 99) return std::nullopt;
    return static_cast<int>(value);
}

}  // namespace

bool ScriptedMessageBox::Show(const MessageBoxRequest& request, MessageBox::Answer answer) {
    if (refuse || request.buttons.empty()) return false;
    shown_.push_back(request);
    if (holdAnswers) {
        waiting_.push_back(std::move(answer));
        return true;
    }
    int button = defaultAnswer;
    if (!answers.empty()) {
        button = answers.front();
        answers.pop_front();
    }
    if (button < 0) button = static_cast<int>(request.buttons.size()) - 1;
    if (answer) answer(button);
    return true;
}

bool ScriptedMessageBox::Answer(int button) {
    if (waiting_.empty()) return false;
    MessageBox::Answer answer = std::move(waiting_.front());
    waiting_.pop_front();
    if (answer) answer(button);
    return true;
}

MessageBoxService& MessageBoxService::Of(Runtime& runtime) {
    if (auto* s = runtime.GetService<MessageBoxService>()) return *s;
    auto* s = runtime.AddService<MessageBoxService>();
    const std::optional<int> scriptedAnswer = ScriptedAnswerFromEnvironment();
    // A windowed run waits for the box its platform puts in (the game's own dialog).
    if (!GameWindow() || scriptedAnswer) {
        auto scripted = std::make_unique<ScriptedMessageBox>();
        scripted->defaultAnswer = scriptedAnswer.value_or(-1);
        s->box_ = std::move(scripted);
    }
    return *s;
}

}  // namespace engine
