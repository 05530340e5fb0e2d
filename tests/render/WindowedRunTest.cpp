// The program's windowed run: the gallery drawn on the offscreen driver with a screenshot at
// the end, and the fallback to a headless run when there is no display at all.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace {

namespace fs = std::filesystem;

struct RunResult {
    int code = -1;
    std::string output;
};

RunResult Holeshot(const std::string& env, const std::string& args) {
    const fs::path out = fs::temp_directory_path() / "holeshot_windowed_run.txt";
    const std::string cmd = "env " + env + " '" + HOLESHOT_BINARY + "' " + args + " > '" + out.string() + "' 2>&1";
    RunResult r;
    const int status = std::system(cmd.c_str());
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(out);
    std::stringstream ss;
    ss << in.rdbuf();
    r.output = ss.str();
    fs::remove(out);
    return r;
}

class WindowedRun : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("holeshot_windowed_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_F(WindowedRun, TheGalleryEndsWithAScreenshotOfItsLastFrame) {
    const fs::path png = dir_ / "gallery.png";
    const RunResult r = Holeshot("SDL_VIDEODRIVER=offscreen",
                           "--scene Gallery --frames 4 --size 320x180 --data-dir '" + dir_.string() + "' --screenshot '" +
                               png.string() + "'");
    ASSERT_EQ(r.code, 0) << r.output;
    if (r.output.find("headless") != std::string::npos) GTEST_SKIP() << "no OpenGL ES context here: " << r.output;
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(png.string().c_str(), &w, &h, &n, 4);
    ASSERT_NE(data, nullptr) << r.output;
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 180);
    // Not a blank frame: the top row (sky) and the bottom row (ground) differ.
    const unsigned char* top = data;
    const unsigned char* bottom = data + static_cast<std::size_t>(h - 1) * w * 4;
    EXPECT_GT(std::abs(top[1] - bottom[1]) + std::abs(top[2] - bottom[2]), 60);
    stbi_image_free(data);
}

TEST_F(WindowedRun, WithoutADisplayItSaysSoOnceAndRunsHeadless) {
    const RunResult r = Holeshot("-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER",
                           "--scene Gallery --frames 3 --data-dir '" + dir_.string() + "' --screenshot '" +
                               (dir_ / "none.png").string() + "'");
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("no display"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("headless"), std::string::npos) << r.output;
    EXPECT_FALSE(fs::exists(dir_ / "none.png"));
}

}  // namespace
