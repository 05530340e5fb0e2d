#pragma once
// What the game asks of the desktop around it: open a web address in the user's browser, put
// a text on the clipboard, and the folders where a picture the player keeps belongs. One per
// runtime, created on first use. The operations are hooks so that tests and headless runs can
// stand in for the real desktop (a test never opens a browser).
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Runtime.h"

namespace engine {

// True for an absolute http or https address without spaces or control characters; the only
// kind the game hands to the browser.
bool IsWebAddress(std::string_view address);
// Opens `address` with the desktop's opener (xdg-open), passed as one argument, no shell. False
// with `error` for an address that is not a web address or when the opener cannot start.
bool OpenInBrowser(const std::string& address, std::string& error);
// Puts `text` on the system clipboard; false with `error` when there is no windowing system
// (a headless run).
bool SetSystemClipboard(const std::string& text, std::string& error);
// The user's pictures folder (XDG_PICTURES_DIR of user-dirs.dirs, else ~/Pictures) when it
// exists; empty otherwise.
std::filesystem::path UserPicturesFolder();

class Desktop : public Service {
public:
    // The runtime's desktop, created on first use with the real operations.
    static Desktop& Of(Runtime& runtime);

    // Opens a web address; replaceable (tests record instead).
    std::function<bool(const std::string& address, std::string& error)> openAddress = OpenInBrowser;
    // Sets the clipboard text; replaceable.
    std::function<bool(const std::string& text, std::string& error)> setClipboard = SetSystemClipboard;
    // Where kept pictures go; empty: `dataFolder`.
    std::filesystem::path picturesFolder = UserPicturesFolder();
    // The game's own data folder (the stored settings' folder by default).
    std::filesystem::path dataFolder;

    // The folder for a kept picture: the pictures folder, else the data folder.
    std::filesystem::path PictureFolder() const { return picturesFolder.empty() ? dataFolder : picturesFolder; }
    // The last text the game put on the clipboard, whether or not the system took it.
    const std::string& clipboardText() const { return clipboard_; }
    // Remembers `text` and hands it to setClipboard; false with `error` when the system refused.
    bool CopyToClipboard(const std::string& text, std::string& error);

private:
    std::string clipboard_;
};

}  // namespace engine
