// The screenshot sharer and the share panel.
#include <gtest/gtest.h>

#include <cstdlib>

#include "ScreensFixture.h"
#include "engine/app/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/GlBackend.h"
#include "engine/render/RenderService.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "platform/DeploymentConfig.h"

namespace screens_test {
namespace {

// Drives the share panel and the screenshot sharer on the fixture's scene. Picture builds an image
// in memory, four bytes a pixel with the first and fourth set, because a headless run has no
// captured frame to show. ShowShareUI hands the sharer's image to the panel; Share then saves it,
// copies the text and reports both in statusText. The sharer tests raise PlayerDied and step
// frames, once headless and once with a real backend on a hidden window.
std::shared_ptr<engine::Image> Picture(int w, int h) {
    auto img = std::make_shared<engine::Image>(w, h);
    for (std::size_t i = 0; i < img->pixels.size(); i += 4) {
        img->pixels[i] = 200;
        img->pixels[i + 3] = 255;
    }
    return img;
}

TEST(SharePanel, NoPanelWhenSharingIsDisabled) {
    ScreensScene s;
    s.Start();
    s.ui().screenshotSharer->sharingDisabled = true;
    s.ui().StartGame();
    s.ui().EndGame();
    s.rt.StepSeconds(1.1);
    // The control for this test: the game has ended and its screen is up, so the missing share
    // panel is due to the flag and not to too short a wait.
    EXPECT_TRUE(ScreensScene::Shown(s.ui().restartBtn)) << "the game-over screen";
    EXPECT_FALSE(ScreensScene::Shown(s.ui().shareUI));
    // Asks for the panel directly as well, so the flag has to hold outside the end-of-game path
    // too.
    s.ui().ShowShareUI();
    EXPECT_FALSE(ScreensScene::Shown(s.ui().shareUI));
}

TEST(SharePanel, TheSharersScreenshotIsShownSavedAsAPictureAndTheTextCopied) {
    ScreensScene s;
    s.Start();
    auto& sharer = *s.ui().screenshotSharer;
    sharer.screenshot = Picture(64, 36);
    s.ui().ShowShareUI();
    auto& panel = *s.ui().shareUIController;
    ASSERT_TRUE(ScreensScene::Shown(s.ui().shareUI));
    // Compares shared pointers, so the panel must hold the very same image, not an equal copy.
    EXPECT_EQ(panel.image(), sharer.screenshot);
    EXPECT_TRUE(panel.clip().empty());
    EXPECT_TRUE(panel.picture->object()->live());
    EXPECT_FALSE(panel.noPicture->live());

    panel.Share();
    // Copied by value, because the second Share below changes what savedPicture() returns.
    const auto saved = panel.savedPicture();
    ASSERT_FALSE(saved.empty());
    EXPECT_EQ(saved.parent_path(), s.folder) << "the pictures folder";
    EXPECT_EQ(saved.extension(), ".png");
    EXPECT_GT(std::filesystem::file_size(saved), 0u);
    ASSERT_EQ(s.recorded.copied.size(), 1u);
    EXPECT_EQ(s.recorded.copied[0], panel.ShareText());
    EXPECT_NE(panel.ShareText().find(platform::DeploymentConfig::Of(s.rt.runtime()).share.text), std::string::npos);
    const std::string& status = panel.statusText->text;
    EXPECT_NE(status.find(saved.filename().string()), std::string::npos) << status;
    EXPECT_NE(status.find("copied to the clipboard"), std::string::npos) << status;

    panel.Share();
    EXPECT_NE(panel.savedPicture(), saved) << "a second picture does not overwrite the first";
}

TEST(SharePanel, WithoutAPictureOrAClipboardItSaysSoOnThePanel) {
    ScreensScene s;
    // The fixture's clipboard function reads this flag at each call, so it governs the Share
    // further down.
    s.recorded.clipboardWorks = false;
    s.Start();
    // The fixture's constructor sets the pictures folder, so it can only be cleared once the scene
    // object exists.
    engine::Desktop::Of(s.rt.runtime()).picturesFolder.clear();
    engine::Desktop::Of(s.rt.runtime()).dataFolder = s.scratch / "data";
    s.ui().ShowShareUI();  // headless: the sharer captured nothing
    auto& panel = *s.ui().shareUIController;
    EXPECT_FALSE(panel.picture->object()->live());
    EXPECT_TRUE(panel.noPicture->live());
    panel.Share();
    const std::string& status = panel.statusText->text;
    EXPECT_NE(status.find("No picture"), std::string::npos) << status;
    EXPECT_NE(status.find(panel.ShareText()), std::string::npos) << "the text is shown instead";
    // The desktop still hands back the text although setClipboard returned false.
    EXPECT_EQ(engine::Desktop::Of(s.rt.runtime()).clipboardText(), panel.ShareText());

    // With a picture, the data folder takes it when there is no pictures folder.
    panel.SetImage(Picture(8, 8));
    panel.Share();
    EXPECT_EQ(panel.savedPicture().parent_path(), s.scratch / "data");
}

TEST(ScreenshotSharer, HeadlessTheBallsDeathCapturesNothing) {
    ScreensScene s;
    s.Start();
    s.ui().StartGame();
    // Raised by hand, so no fall or collision has to be played out. The event belongs to this
    // runtime.
    shot::PlayerController::PlayerDied.Of(s.rt.runtime()).Raise();
    // Two frames leave room for a capture put off to the frame after the death.
    s.rt.Step(2);
    EXPECT_EQ(s.ui().screenshotSharer->screenshot, nullptr);
    EXPECT_EQ(s.ui().screenshotSharer->captures(), 0);
}

TEST(ScreenshotSharer, CapturesTheFrameOfTheBallsDeathWhenDrawing) {
    // Has to come before the window is opened, since SDL picks its video driver when it
    // initialises.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    engine::WindowOptions wo;
    wo.width = 320;
    wo.height = 180;
    wo.hidden = true;
    wo.vsync = false;
    std::string reason;
    std::unique_ptr<engine::Window> window = engine::Window::Open(wo, reason);
    if (!window) GTEST_SKIP() << "no OpenGL ES context: " << reason;

    // Declared after the window, so it is destroyed first: if an ASSERT returns early, the backend
    // still goes while its GL context exists.
    ScreensScene s;
    // Taken from the opened window rather than from wo, as the size granted may differ from the
    // one asked for.
    s.rt->display().width = window->width();
    s.rt->display().height = window->height();
    std::string error;
    auto backend = engine::CreateGlBackend(s.rt.log(), error);
    ASSERT_TRUE(backend) << error;
    engine::RenderService::Of(s.rt.runtime()).SetBackend(std::move(backend));
    // Set before Start, because the scene's builder calls it while loading.
    s.beforeFirstFrame = [](engine::Runtime& r) {
        auto* cam = r.CreateObject("Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<engine::Camera>()->backgroundColor = engine::Color(0, 0.5f, 0);
    };
    s.Start();
    s.ui().StartGame();
    s.rt.Step();
    shot::PlayerController::PlayerDied.Of(s.rt.runtime()).Raise();
    s.rt.Step();
    auto& sharer = *s.ui().screenshotSharer;
    ASSERT_NE(sharer.screenshot, nullptr);
    EXPECT_EQ(sharer.screenshot->width, window->width());
    EXPECT_EQ(sharer.screenshot->height, window->height());
    EXPECT_EQ(sharer.captures(), 1);
    // Time for the share panel to follow the death. The pointer comparison then shows that no
    // later frame replaced the captured one.
    s.rt.StepSeconds(1.1);
    EXPECT_EQ(s.ui().shareUIController->image(), sharer.screenshot) << "the panel shows the game's end";
    // Drops the backend while the window and its context are still alive.
    engine::RenderService::Of(s.rt.runtime()).SetBackend(nullptr);
}

}  // namespace
}  // namespace screens_test
