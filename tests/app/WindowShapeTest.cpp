// The window's shape on a real X server (an Xvfb of the test's own, so the window manager's
// part is absent and sizes take at once): the player cannot make it smaller than 480×480, and a
// resize in the middle of a run is followed in the same frames, the last frame drawn whole at the
// new size.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "engine/app/Application.h"
#include "engine/testing/TempFolder.h"
#include "engine/testing/TestRuntime.h"
#include "scenes/Scenes.h"

namespace {

using engine::Runtime;

// An X server of this test's own; its display number is told through a pipe.
class OwnXServer {
public:
    OwnXServer() {
        if (::access("/usr/bin/Xvfb", X_OK) != 0) return;
        int fds[2];
        if (::pipe(fds) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            ::execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        char buf[16] = {};
        const ssize_t n = pid_ > 0 ? ::read(fds[0], buf, sizeof buf - 1) : 0;
        ::close(fds[0]);
        if (n > 0) display_ = ":" + std::string(buf, static_cast<std::size_t>(n - (buf[n - 1] == '\n' ? 1 : 0)));
    }
    ~OwnXServer() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

class Script : public engine::Component {
public:
    std::map<long long, std::function<void()>> at;

protected:
    void OnFrame() override {
        if (auto it = at.find(time().frameCount); it != at.end()) it->second();
    }
};

TEST(WindowShape, NoSmallerThanTheMinimumAndAResizeIsDrawnWholeAtOnce) {
    OwnXServer x;
    if (x.display().empty()) GTEST_SKIP() << "no Xvfb to open a window on";
    ::setenv("DISPLAY", x.display().c_str(), 1);
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    const engine::testing::TempFolder folder{"holeshot-shape"};

    engine::testing::TestRuntime tr;
    tr.log().SetEcho(false);
    Runtime& rt = tr.runtime();
    scenes::RegisterAll(rt);
    rt.scenes().LoadNow("Gallery");
    auto* script = rt.CreateObject("Script")->AddComponent<Script>();
    int minW = 0, minH = 0;
    std::map<long long, std::pair<int, int>> display;
    auto note = [&](long long f) { display[f] = {rt.display().width, rt.display().height}; };
    script->at[2] = [&] {
        SDL_GetWindowMinimumSize(SDL_GL_GetCurrentWindow(), &minW, &minH);
        SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 300, 200);  // smaller than allowed
    };
    script->at[8] = [&] {
        note(8);
        SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 720, 540);
    };
    script->at[9] = [&] { note(9); };

    engine::AppOptions options;
    options.frames = 12;
    options.width = 800;
    options.height = 600;
    options.screenshot = (folder.path() / "last.png").string();
    long long frames = 0;
    bool written = false;
    if (!engine::RunWindowed(rt, options, frames, written)) GTEST_SKIP() << "no OpenGL ES context on Xvfb here";
    ASSERT_TRUE(written);

    EXPECT_EQ(minW, 480);
    EXPECT_EQ(minH, 480);
    EXPECT_EQ(display[8], std::make_pair(480, 480)) << "the window stops at its minimum";
    EXPECT_EQ(display[9], std::make_pair(720, 540)) << "the next frame already has the new size";

    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(options.screenshot.c_str(), &w, &h, &n, 4);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(w, 720);
    EXPECT_EQ(h, 540);
    // Drawn whole: the right edge shows what the left edge shows (sky at the top, ground at the
    // bottom), not what an old, smaller viewport left behind.
    auto px = [&](int x, int y) { return data + (static_cast<std::size_t>(y) * w + x) * 4; };
    for (int y : {2, h - 3}) {
        const unsigned char *left = px(2, y), *right = px(w - 3, y);
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(left[c], right[c], 40) << "row " << y << ", channel " << c;
    }
    EXPECT_GT(std::abs(px(2, 2)[1] - px(2, h - 3)[1]) + std::abs(px(2, 2)[2] - px(2, h - 3)[2]), 60) << "not a blank frame";
    stbi_image_free(data);
}

}  // namespace
