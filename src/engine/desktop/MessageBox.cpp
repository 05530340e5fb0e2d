#include "engine/desktop/MessageBox.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace engine {

namespace {

// The game's window, when the windowed loop has opened one on this thread.
SDL_Window* GameWindow() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return nullptr;
    return SDL_GL_GetCurrentWindow();
}

class NativeMessageBox final : public MessageBox {
public:
    bool Show(const MessageBoxRequest& request, Answer answer) override {
        if (request.buttons.empty() || SDL_WasInit(SDL_INIT_VIDEO) == 0) {
            error_ = "there is no window";
            return false;
        }
        std::vector<SDL_MessageBoxButtonData> buttons;
        buttons.reserve(request.buttons.size());
        for (std::size_t i = 0; i < request.buttons.size(); ++i) {
            SDL_MessageBoxButtonData b{};
            b.buttonid = static_cast<int>(i);
            b.text = request.buttons[i].c_str();
            if (i == 0) b.flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
            // Escape picks the last button: the choice that changes nothing.
            if (i + 1 == request.buttons.size()) b.flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
            buttons.push_back(b);
        }
        SDL_MessageBoxData data{};
        data.flags = SDL_MESSAGEBOX_INFORMATION;
#if SDL_VERSION_ATLEAST(2, 0, 12)
        data.flags |= SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
#endif
        data.window = GameWindow();
        data.title = request.title.c_str();
        data.message = request.message.c_str();
        data.numbuttons = static_cast<int>(buttons.size());
        data.buttons = buttons.data();
        int pressed = -1;
        if (SDL_ShowMessageBox(&data, &pressed) != 0) {
            error_ = SDL_GetError();
            return false;
        }
        if (answer) answer(pressed);
        return true;
    }
    std::string LastError() const override { return error_; }

private:
    std::string error_;
};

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

std::unique_ptr<MessageBox> CreateNativeMessageBox() { return std::make_unique<NativeMessageBox>(); }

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
    if (GameWindow() && !scriptedAnswer) {
        s->box_ = CreateNativeMessageBox();
    } else {
        auto scripted = std::make_unique<ScriptedMessageBox>();
        scripted->defaultAnswer = scriptedAnswer.value_or(-1);
        s->box_ = std::move(scripted);
    }
    return *s;
}

}  // namespace engine
