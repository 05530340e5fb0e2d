/*
 * Puts a text or link on the clipboard and reports it in a note on screen. ShareText and ShareURL
 * both go through Share, which chooses the note's wording by whether the copy worked; ShowNote
 * builds the note and gives it a timer that removes it. The service remembers the current note so
 * that the next one can replace it.
 */
#include "platform/Sharing.h"

#include "engine/desktop/Desktop.h"
#include "engine/ui/UiBuild.h"

namespace platform {

namespace {

// Removes the note after a while of real time, so a paused game does not keep it.
class NoteTimer final : public engine::Component {
public:
    float seconds = 3.0f;

protected:
    void OnFrame() override {
        left_ -= time().realFrameSeconds;
        if (left_ <= 0.0f) runtime().Destroy(object());
    }
    // Read here and not at construction, because ShowNote sets seconds only after AddComponent has
    // returned.
    void OnFirstFrame() override { left_ = seconds; }

private:
    float left_ = 0.0f;
};

}  // namespace

Sharing& Sharing::Of(engine::Runtime& runtime) {
    // An existing service is reused, so note_ still knows the note to replace.
    if (auto* s = runtime.GetService<Sharing>()) return *s;
    return *runtime.AddService<Sharing>(runtime);
}

bool Sharing::ShareText(const std::string& text, const std::string& subject) { return Share("text", text, subject); }

bool Sharing::ShareURL(const std::string& url, const std::string& subject) {
    if (!engine::IsWebAddress(url)) {
        runtime_.log().Warning("[Sharing] \"" + url + "\" is not an http or https address; it is not shared");
        return false;
    }
    return Share("link", url, subject);
}

bool Sharing::Share(const std::string& what, const std::string& content, const std::string& subject) {
    // Refused before the clipboard is touched; a note already on screen stays, and lastNote_ is
    // unchanged.
    if (content.empty()) {
        runtime_.log().Warning("[Sharing] nothing to share under \"" + subject + "\"");
        return false;
    }
    std::string error;
    const bool copied = engine::Desktop::Of(runtime_).CopyToClipboard(content, error);
    if (copied) {
        runtime_.log().Info("[Sharing] " + subject + ": the " + what + " is on the clipboard");
        ShowNote("<color=#FFD166FF>" + subject + "</color>   The " + what + " is on your clipboard, ready to paste.");
    } else {
        runtime_.log().Info("[Sharing] " + subject + ": no clipboard (" + error + "); shown on screen instead");
        ShowNote("<color=#FFD166FF>" + subject + "</color>   " + content);
    }
    // False means only that the clipboard failed: the note with the content has still been shown.
    return copied;
}

void Sharing::ShowNote(const std::string& text) {
    lastNote_ = text;
    // The old note goes at once, not when its timer ends, so two notes never share the same place.
    if (engine::SceneObject* old = note_.get()) runtime_.DestroyNow(old);
    namespace ui = engine::ui;
    engine::Runtime::BuildScope scope(runtime_);
    engine::Canvas* canvas = ui::CreateCanvas(runtime_, "ShareNote", 500);
    ui::Theme theme;
    theme.panel = engine::Color(0.07f, 0.08f, 0.13f, 0.94f);
    theme.cornerRadius = 20.0f;
    auto* panel = ui::CreatePanel(*canvas->object(), "Note", ui::Placement::At({0.5f, 0.0f}, {0, 54}, {980, 64}), theme);
    panel->takesPointer = false;  // the note never takes a press from what lies under it
    engine::Text* label = ui::CreateText(*panel->object(), "Txt_Note", ui::Placement::Fill(24, 6, 24, 6), text, 22.0f);
    label->bestFit = true;
    label->maxSize = 22.0f;
    canvas->object()->AddComponent<NoteTimer>()->seconds = noteSeconds;
    // Held as a Ref, so note() reads null once the timer has destroyed the object.
    note_ = canvas->object();
}

}  // namespace platform
