// "Save replay" on the shot game's game-over screen: the recorded run so far lands in the data
// folder's replays/, named by the date and the game, and reads back as a complete replay.
#include <gtest/gtest.h>

#include "ScreensFixture.h"
#include "engine/app/ReplaySession.h"
#include "engine/replay/ReplayFile.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace {

// Presses the game-over screen's save button with no recording, after five recorded frames, and
// once more, reading the button's label or the replays folder after each press. Named also looks
// through inactive objects, because the button is hidden until the game-over screen is live. The
// recording itself is written to run.replay beside replays/, so the file counts cover saved copies
// only.
engine::Button* Named(engine::Runtime& rt, const std::string& name) {
    for (engine::Button* b : rt.FindComponents<engine::Button>(/*includeInactive=*/true))
        if (b->object()->name() == name) return b;
    return nullptr;
}

TEST(SaveReplay, TheGameOverScreenKeepsTheRunInTheDataFoldersReplays) {
    screens_test::ScreensScene s;
    engine::Desktop::Of(s.rt.runtime()).dataFolder = s.scratch.path();
    s.Start();
    engine::Button* save = Named(s.rt.runtime(), "Btn_SaveReplay");
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->object()->transform()->parent()->object(), s.ui().restartBtn.get())
        << "it comes and goes with PLAY AGAIN";
    s.ui().restartBtn->SetLive(true);  // the game-over screen

    save->Click();
    EXPECT_EQ(save->object()->FindInTree<engine::Text>(true)->text, "Not recorded") << "a run without a recording says so";

    engine::ReplayHeader header;
    header.version = "v";
    header.dataDigest = "d";
    std::string error;
    engine::ReplaySession* session =
        engine::ReplaySession::Record(s.rt.runtime(), (s.scratch / "run.replay").string(), header, error);
    ASSERT_NE(session, nullptr) << error;
    for (int f = 0; f < 5; ++f) session->AfterFrame(f);  // five frames recorded
    save->Click();
    EXPECT_EQ(save->object()->FindInTree<engine::Text>(true)->text, "Replay saved");
    std::vector<std::filesystem::path> kept;
    for (const auto& e : std::filesystem::directory_iterator(s.scratch / "replays")) kept.push_back(e.path());
    ASSERT_EQ(kept.size(), 1u);
    const std::string name = kept[0].filename().string();
    // The date varies from run to run, so only the length is compared: 19 characters of date and
    // time plus the 12 of "_Shot.replay" make 31.
    EXPECT_EQ(name.size(), std::string("2026-12-25_14-03-59_Shot.replay").size()) << name;
    EXPECT_EQ(name.substr(name.size() - 12), "_Shot.replay") << name;
    const auto run = engine::LoadReplay(kept[0].string(), error);
    // Must be an ASSERT, since the next lines dereference run.
    ASSERT_TRUE(run) << error;
    EXPECT_TRUE(run->complete);
    EXPECT_EQ(run->frames, 5);
    save->Click();
    // A default-constructed directory iterator is the end, so the distance is the number of
    // entries. The session is still recording, so it can be saved more than once.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(s.scratch / "replays"), {}), 2)
        << "a second save the same second gets a name of its own";
}

}  // namespace
