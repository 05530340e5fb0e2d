#pragma once
// The platform's sharing service on the desktop: a shared text or address goes on the
// clipboard, and a note at the bottom of the screen says what was shared and where it went.
// Without a clipboard (a headless run) the note shows the text itself, so nothing is lost.
// One per runtime, created on first use; the note belongs to the scene it appeared in.
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"

namespace platform {

class Sharing : public engine::Service {
public:
    explicit Sharing(engine::Runtime& runtime) : runtime_(runtime) {}
    static Sharing& Of(engine::Runtime& runtime);

    // Seconds of real time a note stays on screen.
    float noteSeconds = 3.5f;

    // Shares a text under `subject`; true when it reached the clipboard.
    bool ShareText(const std::string& text, const std::string& subject);
    // Shares a web address under `subject`; an address that is not http or https is refused
    // with a log line. True when it reached the clipboard.
    bool ShareURL(const std::string& url, const std::string& subject);

    // What the last note said ("" before the first share).
    const std::string& lastNote() const { return lastNote_; }
    // The note on screen, while it shows.
    engine::SceneObject* note() const { return note_.get(); }

private:
    bool Share(const std::string& what, const std::string& content, const std::string& subject);
    void ShowNote(const std::string& text);

    engine::Runtime& runtime_;
    std::string lastNote_;
    engine::Ref<engine::SceneObject> note_;
};

}  // namespace platform
