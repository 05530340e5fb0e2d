/*
 * Subscribes to the game services' screen requests and to finished adverts while enabled; a
 * request fills the page's text first and then slides the page in. Open remembers what was
 * selected and Back selects it again, so the two work as a pair around the screen controller. The
 * status texts are rewritten each frame, while the activity text is rebuilt only when the number
 * of log lines changes.
 */
#include "testpanel/ServicesPanelPages.h"

#include <deque>

#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "framework/UIScreenController.h"
#include "platform/AdvertDisplayer.h"
#include "platform/GameServices.h"
#include "progress/CoinManager.h"
#include "testpanel/TestScriptVexo.h"

namespace testpanel {

namespace {

// Numbers the items from 1, one a line: "90" and "40" become "1.  90" and "2.  40". An empty list
// gives `none` unnumbered.
std::string Lines(const std::vector<std::string>& items, const std::string& none) {
    if (items.empty()) return none;
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) out += (i ? "\n" : "") + std::to_string(i + 1) + ".  " + items[i];
    return out;
}

}  // namespace

void ServicesPanelPages::OnEnabled() {
    auto& services = platform::GameServices::Of(runtime());
    // `this` is passed as the owner, the key by which OnDisabled removes the handlers again.
    services.leaderboardScreenRequested.Add(this, [this] {
        std::vector<std::string> scores;
        for (int s : platform::GameServices::Of(runtime()).Leaderboard()) scores.push_back(std::to_string(s));
        if (auto* t = leaderboardText.get()) t->text = Lines(scores, "No scores yet: play the shot game first.");
        Open(LeaderboardScreenId, leaderboardBack.get());
    });
    services.achievementsScreenRequested.Add(this, [this] {
        if (auto* t = achievementsText.get())
            t->text = Lines(platform::GameServices::Of(runtime()).UnlockedAchievements(), "No achievements unlocked yet.");
        Open(AchievementsScreenId, achievementsBack.get());
    });
    if (auto* ads = advertDisplayer.get()) {
        ads->rewardedAdCompleted.Add(this, [this] {
            // Looked up when the advert completes, not when subscribing, so the coin manager may
            // be created after this panel is enabled.
            auto* coins = progress::CoinManager::Instance(runtime());
            const auto* ads = advertDisplayer.get();
            if (coins && ads) coins->AddCoins(ads->rewardedAdCoins);
        });
    }
    // Lines already in the log count as seen: the activity text stays as it is until the count
    // changes.
    logSeen_ = log().Lines().size();
}

void ServicesPanelPages::OnDisabled() {
    platform::GameServices::Of(runtime()).leaderboardScreenRequested.RemoveOwner(this);
    platform::GameServices::Of(runtime()).achievementsScreenRequested.RemoveOwner(this);
    if (auto* ads = advertDisplayer.get()) ads->rewardedAdCompleted.RemoveOwner(this);
}

void ServicesPanelPages::Open(const char* id, engine::Button* back) {
    auto* controller = screens.get();
    // When the page is already showing, leaving here keeps returnTo_ from being overwritten by
    // that page's own Back button.
    if (!controller || controller->CurrentScreenId() == id) return;
    engine::EventSystem& events = engine::EventSystem::Of(runtime());
    // Must be read before SetSelected below moves the selection to the Back button.
    returnTo_ = events.currentSelected();
    controller->Show(id);
    if (back) events.SetSelected(back->object());
}

void ServicesPanelPages::Back() {
    auto* controller = screens.get();
    if (!controller || controller->CurrentScreenId() == framework::UIScreenController::MainScreenId) return;
    controller->Show(framework::UIScreenController::MainScreenId, true);
    // If the remembered object is gone, the page still slides back and the selection is left
    // alone.
    if (engine::SceneObject* o = returnTo_.get()) engine::EventSystem::Of(runtime()).SetSelected(o);
}

void ServicesPanelPages::OnFrame() {
    if (auto* t = servicesStatus.get()) {
        const auto& services = platform::GameServices::Of(runtime());
        t->text = services.IsInitialised()    ? "Game services  <color=#7BE0ADFF>ready</color>"
                  : services.IsInitialising() ? "Game services  <color=#FFD166FF>signing in...</color>"
                                              : "Game services  <color=#FF8A80FF>not initialised</color>";
    }
    if (auto* t = coinsStatus.get()) {
        const auto* coins = progress::CoinManager::Instance(runtime());
        // The two figures have separate sources: TotalCoins is read from the stored settings,
        // Coins from the coin manager, or 0 without one.
        t->text = "TotalCoins  <color=#FFD166FF>" + std::to_string(TestScriptVexo::coins(runtime())) +
                  "</color>      Coins  <color=#FFD166FF>" + std::to_string(coins ? coins->Coins() : 0) + "</color>";
    }
    RefreshActivity();
}

void ServicesPanelPages::RefreshActivity() {
    const auto& lines = log().Lines();
    if (lines.size() < logSeen_) logSeen_ = 0;  // the log dropped its oldest lines
    if (lines.size() == logSeen_) return;
    logSeen_ = lines.size();
    std::deque<std::string> shown;
    // Walks from the newest line backwards and pushes each to the front, so the text reads oldest
    // first. With lines a to f and activityLines 4 it visits f, e, d, c and shows c, d, e, f.
    for (auto it = lines.rbegin(); it != lines.rend() && static_cast<int>(shown.size()) < activityLines; ++it) {
        const char* colour = it->level == engine::LogLevel::Error     ? "#FF8A80FF"
                             : it->level == engine::LogLevel::Warning ? "#FFD166FF"
                                                                      : "#FFFFFFCC";
        shown.push_front(std::string("<color=") + colour + ">" + it->text + "</color>");
    }
    activity_.clear();
    for (const auto& s : shown) activity_ += (activity_.empty() ? "" : "\n") + s;
    if (auto* t = activityText.get()) t->text = activity_;
}

}  // namespace testpanel
