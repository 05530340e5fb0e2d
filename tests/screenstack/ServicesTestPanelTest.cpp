// The services test panel: each operation reaches its service, sharing goes to the clipboard
// with a note on screen, and in the real scene the game services' screens slide in on the
// screen stack and back again.
#include <string>
#include <vector>

#include "ScreenStackFixture.h"
#include "engine/desktop/Desktop.h"
#include "platform/AdvertDisplayer.h"
#include "platform/DeploymentConfig.h"
#include "platform/GameServices.h"
#include "platform/Sharing.h"
#include "progress/CoinManager.h"
#include "scenes/Scenes.h"
#include "testpanel/ServicesPanelPages.h"
#include "testpanel/TestScriptVexo.h"

namespace screenstack_test {
namespace {

using testpanel::TestScriptVexo;

// Shows every advert it is asked for and finishes it when told.
class FakeProvider : public platform::AdvertProvider {
public:
    int shown = 0;
    // The callback of the latest advert, kept so that the advert stays open until a test calls it.
    Done done;
    bool Show(Kind, Done d) override {
        ++shown;
        done = std::move(d);
        // Tells the caller that the advert was accepted; the outcome comes later through done.
        return true;
    }
    // A held callback is what marks an advert as showing.
    bool IsShowing() const override { return static_cast<bool>(done); }
};

class Panel : public Clocked {
protected:
    // Runs after the base's set-up, which provides the clock. The deployment and the desktop
    // functions are in place before a test makes a panel, since the panel takes its samples from
    // the deployment.
    void SetUp() override {
        Clocked::SetUp();
        platform::DeploymentConfig config;
        config.testPanel.sampleText = "Hello there";
        config.testPanel.sampleURL = "https://example.test/store";
        config.testPanel.socialURL = "https://example.test/social";
        platform::DeploymentConfig::Use(rt.runtime(), config);
        auto& desktop = engine::Desktop::Of(rt.runtime());
        desktop.openAddress = [this](const std::string& a, std::string&) {
            opened.push_back(a);
            return true;
        };
        // Looks at clipboardWorks at each call, so a test can switch the clipboard off half way.
        // The text is ignored here because the tests read it back from the desktop.
        desktop.setClipboard = [this](const std::string&, std::string& error) {
            if (!clipboardWorks) error = "no clipboard here";
            return clipboardWorks;
        };
    }
    // Gives the panel alone, without the screen stack or the services' pages; the tests that need
    // those load the real scene instead.
    TestScriptVexo* MakePanel() {
        return rt.Build("Panel", [](engine::SceneObject& o) { o.AddComponent<TestScriptVexo>(); })
            ->GetComponent<TestScriptVexo>();
    }

    std::vector<std::string> opened;
    bool clipboardWorks = true;
};

TEST_F(Panel, SamplesComeFromTheDeploymentAndCoinsReadTotalCoinsOnly) {
    TestScriptVexo* panel = MakePanel();
    EXPECT_EQ(panel->sampleText, "Hello there");
    EXPECT_EQ(panel->sampleURL, "https://example.test/store");
    EXPECT_EQ(TestScriptVexo::coins(rt.runtime()), 0) << "a fresh install";
    rt.settings().SetInt("TOVRA_COINS", 300);
    EXPECT_EQ(TestScriptVexo::coins(rt.runtime()), 0) << "the coin balance lives under its own key";
    // Written after the earlier reads, so this also shows that the balance is read afresh at each
    // call and not kept from the first.
    rt.settings().SetInt("TotalCoins", 12);
    EXPECT_EQ(TestScriptVexo::coins(rt.runtime()), 12);
}

TEST_F(Panel, TheLeaderboardIsAskedForAsItIsEvenBeforeInitialisation) {
    TestScriptVexo* panel = MakePanel();
    // A plain counter that hides the fixture's list of opened addresses within this test.
    int opened = 0;
    auto& services = platform::GameServices::Of(rt.runtime());
    // The handler refers to the local counter, so it must be removed before the test returns; this
    // serves as the owner key for that.
    services.leaderboardScreenRequested.Add(this, [&] { ++opened; });
    panel->ShowLeaderaBoard();
    // Before sign-in the request goes through without raising the event and without starting a
    // sign-in.
    EXPECT_EQ(opened, 0);
    EXPECT_FALSE(services.IsInitialising()) << "the panel does not sign in by itself";
    services.Initialise();
    // Signing in takes some time, so the second request waits for it.
    rt.StepSeconds(1.0);
    panel->ShowLeaderaBoard();
    panel->ShowAchievement();
    // One event from two requests: the achievements must not raise the leaderboard's event.
    EXPECT_EQ(opened, 1);
    services.leaderboardScreenRequested.RemoveOwner(this);
}

TEST_F(Panel, SharingPutsTheSampleOnTheClipboardAndSaysSoOnScreen) {
    TestScriptVexo* panel = MakePanel();
    panel->ShareText();
    auto& sharing = platform::Sharing::Of(rt.runtime());
    EXPECT_EQ(engine::Desktop::Of(rt.runtime()).clipboardText(), "Hello there");
    ASSERT_NE(sharing.note(), nullptr);
    EXPECT_NE(sharing.lastNote().find("Play This Game"), std::string::npos);
    EXPECT_NE(sharing.lastNote().find("clipboard"), std::string::npos);

    panel->ShareURL();
    EXPECT_EQ(engine::Desktop::Of(rt.runtime()).clipboardText(), "https://example.test/store");
    // Afterwards note() is null, while lastNote() can still be read for its text.
    rt.StepSeconds(5.0);
    EXPECT_EQ(sharing.note(), nullptr) << "the note goes after a few seconds";

    clipboardWorks = false;
    panel->ShareText();
    EXPECT_NE(sharing.lastNote().find("Hello there"), std::string::npos) << "without a clipboard the note shows the text";

    panel->sampleURL = "javascript:alert(1)";
    // Goes to the service directly to see its result: an address with another scheme is refused
    // with false and a log line.
    EXPECT_FALSE(sharing.ShareURL(panel->sampleURL, TestScriptVexo::kShareSubject));
    EXPECT_TRUE(rt.log().Contains("is not an http or https address"));
}

TEST_F(Panel, TheSocialPageOpensInTheBrowser) {
    TestScriptVexo* panel = MakePanel();
    panel->OpenFbURL();
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.test/social"});
}

TEST_F(Panel, TheRewardedAdvertIsAskedForWithALogLine) {
    TestScriptVexo* panel = MakePanel();
    auto* ads = rt.Create("Ads")->AddComponent<platform::AdvertDisplayer>();
    auto* provider = ads->object()->AddComponent<FakeProvider>();
    // Set before the advert is asked for, so the request reaches the fake and its count.
    ads->provider = provider;
    panel->advertDisplayer = ads;
    panel->ShowRewardedAdToEarnCoins();
    EXPECT_EQ(provider->shown, 1);
    // Compares whole lines, with the spaces at both ends, and the level as well; a search for part
    // of the text would let a changed line pass.
    bool logged = false;
    for (const auto& line : rt.log().Lines())
        logged |= line.level == engine::LogLevel::Info && line.text == " ShowRewardedAdToEarnCoins ";
    EXPECT_TRUE(logged);
}

TEST_F(Panel, InTheSceneTheServicesScreensSlideInOnTheStackAndBack) {
    scenes::RegisterServicesTestPanel(rt.runtime());
    rt->scenes().LoadNow("ServicesTestPanel");
    // The stack starts in this first frame; until then there is no current screen to check.
    rt.Step();
    auto* controller = rt->FindComponent<framework::UIScreenController>();
    auto* pages = rt->FindComponent<testpanel::ServicesPanelPages>();
    ASSERT_NE(controller, nullptr);
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(controller->CurrentScreenId(), "main");
    // Looks the screen up by id at each call. 0 is in view, and one width to either side is just
    // out of it.
    auto x = [&](const char* id) { return controller->GetScreenInfo(id)->RectT()->anchorOffset.x; };
    // Read from the main screen's rect, so the test holds for whatever size the scene gives its
    // screens.
    const float width = controller->GetScreenInfo("main")->RectT()->size().x;
    EXPECT_FLOAT_EQ(x("leaderboard"), -width);

    auto& services = platform::GameServices::Of(rt.runtime());
    // Reported before sign-in on purpose: the score must still be on the leaderboard page
    // afterwards.
    services.ReportScore(42);
    services.Initialise();
    rt.StepSeconds(1.0);
    rt->FindComponent<TestScriptVexo>()->ShowLeaderaBoard();
    EXPECT_EQ(controller->CurrentScreenId(), "leaderboard");
    // The slide has only been set up. Tweens run on the hand-moved clock, which StepSeconds leaves
    // alone, so just Advance moves the screens.
    EXPECT_FLOAT_EQ(x("leaderboard"), width) << "in from the right";
    EXPECT_NE(pages->leaderboardText->text.find("42"), std::string::npos);
    // animationSpeed is a time in milliseconds, so one more is enough to finish the slide.
    Advance(controller->animationSpeed + 1.0);
    EXPECT_FLOAT_EQ(x("leaderboard"), 0.0f);
    EXPECT_FLOAT_EQ(x("main"), -width);

    pages->Back();
    Advance(controller->animationSpeed + 1.0);
    EXPECT_EQ(controller->CurrentScreenId(), "main");
    EXPECT_FLOAT_EQ(x("main"), 0.0f);
    // Going back mirrors the way in, so the page ends at +width and not at -width, where it was
    // parked at start.
    EXPECT_FLOAT_EQ(x("leaderboard"), width) << "back out to the right";
}

TEST_F(Panel, ARewardedAdvertWatchedToTheEndCreditsItsCoins) {
    scenes::RegisterServicesTestPanel(rt.runtime());
    rt->scenes().LoadNow("ServicesTestPanel");
    rt.Step();
    auto* coins = progress::CoinManager::Instance(rt.runtime());
    ASSERT_NE(coins, nullptr);
    // The check is on the difference, so it doesn't depend on the balance the scene starts with.
    const int before = coins->Coins();
    auto* ads = rt->FindComponent<platform::AdvertDisplayer>();
    // This test sets no fake provider, so the advert runs through what the scene itself has set
    // up.
    rt->FindComponent<TestScriptVexo>()->ShowRewardedAdToEarnCoins();
    // Stops at the first change of the balance. The limit of 60 × 20 = 1200 keeps a reward that
    // never comes from hanging the test; the check below then fails.
    rt.StepUntil([&] { return coins->Coins() != before; }, 60 * 20);
    EXPECT_EQ(coins->Coins(), before + ads->rewardedAdCoins);
}

}  // namespace
}  // namespace screenstack_test
