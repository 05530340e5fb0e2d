#pragma once
// A message box with a title, a message and buttons. In a windowed run it is the box the
// platform installs (the game's own dialog, drawn in the scene while the frame loop runs on);
// headless, a scripted box answers without ever blocking.
//
// The scripted answer comes from the queue a test fills, else from the default answer: the
// last button, so that a headless run is never ended by surprise. The environment variable
// HOLESHOT_ALERT_ANSWER (a button index) sets the default answer and makes even a windowed
// run use the scripted box, so an unattended windowed run never waits on a box.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"

namespace engine {

struct MessageBoxRequest {
    std::string title;
    std::string message;
    std::vector<std::string> buttons;  // left to right; index 0 is the first
};

class MessageBox {
public:
    // Receives the index of the pressed button, or -1 when the box was closed without one.
    using Answer = std::function<void(int button)>;
    virtual ~MessageBox() = default;
    // Shows the box; `answer` runs once the player has chosen, which may be before Show
    // returns. False (and `answer` never runs) when no box can be shown.
    virtual bool Show(const MessageBoxRequest& request, Answer answer) = 0;
    // Why the last Show returned false.
    virtual std::string LastError() const { return "no message box is available"; }
};

// Answers from a script; never blocks.
class ScriptedMessageBox final : public MessageBox {
public:
    // Answers for the next boxes, in order; when empty, `defaultAnswer` answers at once.
    std::deque<int> answers;
    // A button index; negative means the last button of each box.
    int defaultAnswer = -1;
    // While set, boxes wait unanswered until Answer is called (several may wait at once).
    bool holdAnswers = false;
    // While set, Show refuses to show a box.
    bool refuse = false;

    bool Show(const MessageBoxRequest& request, Answer answer) override;
    std::string LastError() const override { return "the script refuses to show a box"; }
    // Answers the oldest waiting box; false when none waits.
    bool Answer(int button);
    int waiting() const { return static_cast<int>(waiting_.size()); }
    // Every box shown so far, in order.
    const std::vector<MessageBoxRequest>& shown() const { return shown_; }

private:
    std::deque<MessageBox::Answer> waiting_;
    std::vector<MessageBoxRequest> shown_;
};

// The runtime's message box, chosen on first use: a scripted one when the game has no window
// (or the environment scripts the answer), else none until the platform sets its own.
class MessageBoxService : public Service {
public:
    static MessageBoxService& Of(Runtime& runtime);

    bool hasBox() const { return box_ != nullptr; }
    MessageBox& box() { return *box_; }
    // Replaces the box (tests, a run that wants scripted answers in a window).
    void SetBox(std::unique_ptr<MessageBox> box) { box_ = std::move(box); }
    // The box when it is a scripted one, else null.
    ScriptedMessageBox* scripted() { return dynamic_cast<ScriptedMessageBox*>(box_.get()); }

private:
    std::unique_ptr<MessageBox> box_;
};

}  // namespace engine
