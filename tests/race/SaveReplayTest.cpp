// "Save replay" on the race's pause page and its two end pages.
#include <gtest/gtest.h>

#include "TrackSceneFixture.h"
#include "engine/app/ReplaySession.h"
#include "engine/desktop/Desktop.h"
#include "engine/replay/ReplayFile.h"
#include "engine/testing/TempFolder.h"
#include "engine/testing/TestRuntime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace {

// Records three frames of a race, clicks the save button on each of the three pages, then loads
// what was written.
TEST(SaveReplay, ThePauseAndEndPagesOfARaceKeepTheRunNamedByItsTrack) {
    engine::testing::TestRuntime rt;
    rt.log().SetEcho(false);
    const engine::testing::TempFolder folder("holeshot-save-replay");
    // Set before recording starts, so that the saved replays land in the temporary folder and the
    // count below meets no files from elsewhere.
    engine::Desktop::Of(rt.runtime()).dataFolder = folder.path();
    engine::ReplayHeader header;
    std::string error;
    engine::ReplaySession* session =
        engine::ReplaySession::Record(rt.runtime(), (folder / "run.replay").string(), header, error);
    ASSERT_NE(session, nullptr) << error;
    tracktest::LoadFirstTrack(rt.runtime(), "Arcade", 1);
    for (int f = 0; f < 3; ++f) {
        rt.Step();
        session->AfterFrame(f);  // as the frame loop ends each frame
    }
    const std::string track = rt->scenes().activeName();
    int saved = 0;
    for (const char* name : {"Btn_Pause_SaveReplay", "Btn_SaveReplay", "Btn_SaveReplay_TimeTrial"}) {
        engine::Button* button = nullptr;
        // Inactive buttons are searched too, because the pages holding them need not be showing.
        for (engine::Button* b : rt->FindComponents<engine::Button>(/*includeInactive=*/true))
            if (b->object()->name() == name) button = b;
        ASSERT_NE(button, nullptr) << name;
        // An object shows only if its ancestors are live as well, so the whole chain up to the
        // root is switched on.
        for (engine::Transform* t = button->object()->transform(); t; t = t->parent()) t->object()->SetLive(true);
        EXPECT_EQ(button->object()->FindInTree<engine::Text>(true)->text, "Save replay");
        button->Click();
        // No step runs between the click and this check: the label changes within the click
        // itself.
        EXPECT_EQ(button->object()->FindInTree<engine::Text>(true)->text, "Replay saved") << name;
        ++saved;
    }
    int named = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder / "replays")) {
        const std::string file = e.path().filename().string();
        // The comparison adds 1 for a file whose name holds an underscore followed by the track's
        // name.
        named += file.find("_" + track) != std::string::npos;
        const auto run = engine::LoadReplay(e.path().string(), error);
        ASSERT_TRUE(run) << error;
        EXPECT_EQ(run->frames, 3);
    }
    // Three clicks must leave three files. A save that overwrote an earlier one would leave the
    // count short.
    EXPECT_EQ(named, saved);
}

}  // namespace
