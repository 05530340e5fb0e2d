#pragma once
// The share panel on the desktop: shows the screenshot of the game's end, and its Share
// button saves that picture as a PNG in the user's pictures folder (or the game's data folder
// when there is none), puts a share text on the clipboard, and says on the panel where both
// went. Without a windowing system (headless) the clipboard is unavailable and the panel
// shows the text instead.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Draw2D.h"

namespace engine {
class SceneObject;
class Text;
class UiImage;
}  // namespace engine

namespace platform {

class SharePanel : public engine::Component {
public:
    engine::Ref<engine::UiImage> picture;        // shows the screenshot; hidden when there is none
    engine::Ref<engine::SceneObject> noPicture;  // shown in its place when there is none
    engine::Ref<engine::Text> statusText;        // what Share did, or the invitation to share
    std::string prompt = "Keep this moment and share your score.";
    // What goes on the clipboard; empty: the deployment's share text and address.
    std::string shareText;

    // The picture to share (null: none); the status goes back to the prompt.
    void SetImage(std::shared_ptr<const engine::Image> image);
    // The clip to share (a file); the desktop records none, so it is usually empty.
    void SetClip(std::string clip) { clip_ = std::move(clip); }
    const std::shared_ptr<const engine::Image>& image() const { return image_; }
    const std::string& clip() const { return clip_; }

    // Saves the picture (when there is one), copies the share text, and writes the status.
    void Share();
    // The text Share copies.
    std::string ShareText() const;
    // The PNG written last, or empty.
    const std::filesystem::path& savedPicture() const { return saved_; }

protected:
    void OnFirstFrame() override;

private:
    bool SavePicture(std::string& where);
    void SetStatus(const std::string& text);

    std::shared_ptr<const engine::Image> image_;
    std::string clip_;
    std::filesystem::path saved_;
};

}  // namespace platform
