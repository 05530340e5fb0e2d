// The program's windowed run: the gallery drawn on the offscreen driver with a screenshot at
// the end, and a clear stop when there is no display at all.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "engine/testing/RunProgram.h"
#include "engine/testing/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// Runs the game binary under `env` (arguments for env(1)); stdout and stderr together.
engine::testing::ProgramResult Holeshot(const std::string& env, const std::string& args) {
    return engine::testing::RunProgram("env " + env + " '" + HOLESHOT_BINARY + "' " + args + " 2>&1");
}

class WindowedRun : public ::testing::Test {
protected:
    const engine::testing::TempFolder folder_{"holeshot-windowed"};
    const fs::path& dir_ = folder_.path();
};

TEST_F(WindowedRun, TheGalleryEndsWithAScreenshotOfItsLastFrame) {
    const fs::path png = dir_ / "gallery.png";
    const auto r = Holeshot("SDL_VIDEODRIVER=offscreen", "--scene Gallery --frames 4 --size 320x180 --data-dir '" +
                                                             dir_.string() + "' --screenshot '" + png.string() + "'");
    if (r.code == 4) GTEST_SKIP() << "no OpenGL ES context here: " << r.out;
    ASSERT_EQ(r.code, 0) << r.out;
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(png.string().c_str(), &w, &h, &n, 4);
    ASSERT_NE(data, nullptr) << r.out;
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 180);
    // Not a blank frame: the top row (sky) and the bottom row (ground) differ.
    const unsigned char* top = data;
    const unsigned char* bottom = data + static_cast<std::size_t>(h - 1) * w * 4;
    EXPECT_GT(std::abs(top[1] - bottom[1]) + std::abs(top[2] - bottom[2]), 60);
    stbi_image_free(data);
}

TEST_F(WindowedRun, WithoutADisplayItSaysSoOnceAndStops) {
    const auto r = Holeshot("-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER",
                            "--scene Gallery --frames 3 --data-dir '" + dir_.string() + "' --screenshot '" +
                                (dir_ / "none.png").string() + "'");
    EXPECT_EQ(r.code, 4) << r.out;
    EXPECT_NE(r.out.find("no display"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("add --headless"), std::string::npos) << r.out;
    EXPECT_TRUE(fs::is_empty(dir_)) << "no picture, no settings";
}

}  // namespace
