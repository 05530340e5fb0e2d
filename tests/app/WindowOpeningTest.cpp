// The window opened on a thread of its own while the main thread builds the first scene: the
// window and renderer it hands over draw on the taking thread, and an opening nobody takes
// closes cleanly. On SDL's offscreen video driver.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/app/WindowOpening.h"
#include "engine/base/Log.h"
#include "engine/render/Draw2D.h"
#include "engine/render/RenderFrame.h"

namespace {

engine::WindowOptions Small() {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    engine::WindowOptions o;
    o.width = 160;
    o.height = 120;
    o.minWidth = o.minHeight = 1;
    return o;
}

TEST(WindowOpening, HandsOverAWindowWhoseRendererDrawsOnTheTakingThread) {
    engine::Log log;
    log.SetEcho(false);
    engine::WindowOpening opening(Small());
    engine::WindowOpening::Opened opened = opening.Take(log);
    if (!opened.window) GTEST_SKIP() << "no OpenGL ES context here: " << opened.error;
    ASSERT_TRUE(opened.renderer) << opened.error;
    EXPECT_LE(opened.start, opened.opened);
    EXPECT_EQ(opened.window->width(), 160);
    // Reading the frame back needs the context current here, not on the thread that made it.
    engine::RenderFrame frame;
    frame.width = 160;
    frame.height = 120;
    opened.renderer->Render(frame);
    engine::Image pixels;
    std::string error;
    EXPECT_TRUE(opened.renderer->ReadPixels(pixels, error)) << error;
    EXPECT_EQ(pixels.width, 160);
    EXPECT_EQ(pixels.height, 120);
    opened.renderer.reset();  // while its context is current, before the window
}

TEST(WindowOpening, AnOpeningNobodyTakesClosesAndTheNextOneOpens) {
    { engine::WindowOpening left(Small()); }  // gone at once, its thread maybe still opening
    { engine::WindowOpening opened(Small()); }  // gone after a moment, its window fully open
    engine::Log log;
    log.SetEcho(false);
    engine::WindowOpening again(Small());
    engine::WindowOpening::Opened taken = again.Take(log);
    if (!taken.window) GTEST_SKIP() << "no OpenGL ES context here: " << taken.error;
    EXPECT_TRUE(taken.renderer) << taken.error;
    taken.renderer.reset();
}

}  // namespace
