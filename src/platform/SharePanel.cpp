#include "platform/SharePanel.h"

#include <cstdlib>
#include <ctime>
#include <system_error>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/desktop/Desktop.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "platform/DeploymentConfig.h"

namespace platform {

namespace {

// "holeshot-20250102-153012.png", with "-2", "-3", ... when that name is taken.
std::filesystem::path FreeName(const std::filesystem::path& folder) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::error_code ec;
    for (int n = 1;; ++n) {
        std::string name = std::string("holeshot-") + stamp + (n > 1 ? "-" + std::to_string(n) : "") + ".png";
        std::filesystem::path p = folder / name;
        // If the check itself fails, exists returns false, so the name counts as free, the loop
        // ends and the write is tried.
        if (!std::filesystem::exists(p, ec)) return p;
    }
}

// The path as the player reads it: the home folder as "~".
std::string Readable(const std::filesystem::path& p) {
    const std::string s = p.string();
    const char* home = std::getenv("HOME");
    if (home && *home) {
        const std::string h = home;
        // With a home of /home/u, /home/u/Pictures/a.png becomes ~/Pictures/a.png. The slash test
        // keeps /home/u2/a.png from matching.
        if (s.size() > h.size() && s.compare(0, h.size(), h) == 0 && s[h.size()] == '/') return "~" + s.substr(h.size());
    }
    return s;
}

}  // namespace

// Applies whatever was set before the first frame, or the empty view. The argument is a copy, so
// moving it into image_ loses nothing.
void SharePanel::OnFirstFrame() { SetImage(image_); }

void SharePanel::SetImage(std::shared_ptr<const engine::Image> image) {
    image_ = std::move(image);
    // An image without pixels counts as no picture, here and in Share.
    const bool has = image_ && image_->width > 0 && image_->height > 0;
    if (auto* p = picture.get()) {
        p->SetPicture(has ? image_ : nullptr);
        p->preserveAspect = true;
        p->object()->SetLive(has);
    }
    if (auto* n = noPicture.get()) n->SetLive(!has);
    SetStatus(prompt);
}

std::string SharePanel::ShareText() const {
    if (!shareText.empty()) return shareText;
    const auto& share = DeploymentConfig::Of(runtime()).share;
    return share.url.empty() ? share.text : share.text + " " + share.url;
}

// Leaves the readable path in where on success and the reason on failure. It dereferences image_,
// so the caller must check for a picture first, as Share does.
bool SharePanel::SavePicture(std::string& where) {
    const std::filesystem::path folder = engine::Desktop::Of(runtime()).PictureFolder();
    std::error_code ec;
    // create_directories returns false for a folder that already exists, so is_directory is asked
    // first.
    if (folder.empty() || (!std::filesystem::is_directory(folder, ec) && !std::filesystem::create_directories(folder, ec))) {
        where = "no folder to save the picture in (" + folder.string() + ")";
        return false;
    }
    const std::filesystem::path path = FreeName(folder);
    std::string error;
    if (!engine::WritePng(*image_, path.string(), error)) {
        where = error;
        return false;
    }
    // Set only after a successful write; a failed save keeps the path of the last PNG.
    saved_ = path;
    where = Readable(path);
    return true;
}

void SharePanel::Share() {
    std::string status;
    if (image_ && image_->width > 0 && image_->height > 0) {
        std::string where;
        if (SavePicture(where)) {
            status = "Picture saved to " + where;
            log().Info("[SharePanel] picture saved to " + saved_.string());
        } else {
            status = "The picture could not be saved: " + where;
            log().Warning("[SharePanel] the picture could not be saved: " + where);
        }
    } else {
        status = "No picture of this game to save";
    }
    // The text is copied whether or not the picture was saved, so the status has a part for each.
    const std::string text = ShareText();
    std::string error;
    if (engine::Desktop::Of(runtime()).CopyToClipboard(text, error)) {
        status += "\nShare text copied to the clipboard";
    } else {
        status += "\nNo clipboard here; share this: " + text;
        log().Info("[SharePanel] the clipboard is unavailable (" + error + ")");
    }
    SetStatus(status);
}

void SharePanel::SetStatus(const std::string& text) {
    if (auto* t = statusText.get()) t->text = text;
}

}  // namespace platform
