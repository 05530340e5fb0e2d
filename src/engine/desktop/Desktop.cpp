/*
 * Connects the game to the user's desktop: it starts the browser opener as a separate process,
 * sets the clipboard through SDL and finds the pictures folder from the XDG settings. Failures
 * come back as false with an error text, or as an empty path for folders. Desktop::Of creates the
 * per-runtime service, whose replaceable hooks default to these functions.
 */
#include "engine/desktop/Desktop.h"

#include <SDL2/SDL.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>

#include "engine/core/Strings.h"
#include "engine/settings/SqliteSettings.h"

extern char** environ;

namespace engine {

namespace {

std::filesystem::path Home() {
    const char* home = std::getenv("HOME");
    return home && *home ? std::filesystem::path(home) : std::filesystem::path();
}

// XDG_PICTURES_DIR="$HOME/Pictures" from user-dirs.dirs, with $HOME expanded; empty if absent.
std::filesystem::path XdgPicturesEntry(const std::filesystem::path& home) {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const std::filesystem::path dir = config && *config ? std::filesystem::path(config) : home / ".config";
    std::ifstream in(dir / "user-dirs.dirs");
    for (std::string line; std::getline(in, line);) {
        constexpr std::string_view key = "XDG_PICTURES_DIR=";
        // The key must start the line, so commented-out entries don't match. The first match
        // decides, and later lines are not read.
        if (line.rfind(key, 0) != 0) continue;
        std::string value = line.substr(key.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        // Drops the five characters of $HOME: with a home of /home/u, "$HOME/Pictures" becomes
        // /home/u/Pictures.
        if (value.rfind("$HOME", 0) == 0) value = home.string() + value.substr(5);
        return value.empty() || value.front() != '/' ? std::filesystem::path() : std::filesystem::path(value);
    }
    return {};
}

}  // namespace

bool IsWebAddress(std::string_view address) {
    std::size_t rest = 0;
    if (StartsWithNoCase(address, "https://"))
        rest = 8;
    else if (StartsWithNoCase(address, "http://"))
        rest = 7;
    else
        return false;
    if (address.size() <= rest) return false;  // a host is needed
    // Read as unsigned so that bytes from 0x80 up, as in UTF-8 text, can't turn negative and pass
    // for control characters.
    for (unsigned char c : address)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}

bool OpenInBrowser(const std::string& address, std::string& error) {
    if (!IsWebAddress(address)) {
        error = "\"" + address + "\" is not an http or https address";
        return false;
    }
    // The address is one argument of its own: nothing in it is read by a shell.
    char opener[] = "xdg-open";
    std::string arg = address;
    char* argv[] = {opener, arg.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns the error number itself, so rc rather than errno goes to strerror.
    const int rc = posix_spawnp(&pid, opener, nullptr, nullptr, argv, environ);
    if (rc != 0) {
        error = std::string("cannot start xdg-open: ") + std::strerror(rc);
        return false;
    }
    // The opener may wait for the browser; reap it whenever it ends, without holding the game.
    std::thread([pid] {
        int status = 0;
        // A signal can interrupt the wait before the child has ended; only then is it repeated.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

bool SetSystemClipboard(const std::string& text, std::string& error) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        error = "no windowing system (headless run)";
        return false;
    }
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        error = SDL_GetError();
        return false;
    }
    return true;
}

std::filesystem::path UserPicturesFolder() {
    const std::filesystem::path home = Home();
    std::error_code ec;
    if (const auto xdg = XdgPicturesEntry(home); !xdg.empty() && std::filesystem::is_directory(xdg, ec)) return xdg;
    if (!home.empty() && std::filesystem::is_directory(home / "Pictures", ec)) return home / "Pictures";
    return {};
}

Desktop& Desktop::Of(Runtime& runtime) {
    if (auto* d = runtime.GetService<Desktop>()) return *d;
    Desktop* d = runtime.AddService<Desktop>();
    // Set only on creation, so a folder changed later survives further calls to Of.
    d->dataFolder = DefaultDataDir();
    return *d;
}

bool Desktop::CopyToClipboard(const std::string& text, std::string& error) {
    clipboard_ = text;
    // Calling an empty hook would throw, so that case is reported as an error instead; the comma
    // expression sets the text and yields false.
    return setClipboard ? setClipboard(text, error) : (error = "no clipboard", false);
}

}  // namespace engine
