#include "platform/DailyRewardController.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/settings/SettingsStore.h"
#include "engine/ui/Text.h"

namespace platform {

std::int64_t DailyRewardController::Now() const {
    if (clock) return clock();
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

std::int64_t DailyRewardController::IntervalWhole() const {
    return static_cast<std::int64_t>(std::ceil(std::max(0.0, intervalSeconds)));
}

std::int64_t DailyRewardController::NextTime() const {
    const std::int64_t now = Now();
    if (!settings().HasKey(NEXT_REWARD_TIME_KEY)) return now;
    const std::string text = settings().GetString(NEXT_REWARD_TIME_KEY, "");
    std::int64_t next = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), next);
    if (ec != std::errc() || end != text.data() + text.size()) {
        log().Warning("[DailyRewardController] the stored next reward time \"" + text +
                      "\" is not a number; a reward is due now");
        return now;
    }
    return std::min(next, now + IntervalWhole());
}

bool DailyRewardController::IsRewardDue() const { return NextTime() <= Now(); }

std::int64_t DailyRewardController::SecondsUntilReward() const { return std::max<std::int64_t>(0, NextTime() - Now()); }

void DailyRewardController::RestartInterval() {
    settings().SetString(NEXT_REWARD_TIME_KEY, std::to_string(Now() + IntervalWhole()));
    shownSeconds_ = -1;
    nextRefresh_ = 0.0;
}

std::string DailyRewardController::FormatWait(std::int64_t seconds) {
    seconds = std::max<std::int64_t>(0, seconds);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%lld:%02d:%02d", static_cast<long long>(seconds / 3600),
                  static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
    return buf;
}

void DailyRewardController::OnFrame() {
    // The faces show whole seconds: a few looks a second are enough.
    if (shownDue_ >= 0 && time().realtime < nextRefresh_) return;
    nextRefresh_ = time().realtime + 0.25;
    const std::int64_t left = SecondsUntilReward();
    const int due = left == 0 ? 1 : 0;
    if (due != shownDue_) {
        if (auto* f = readyFace.get()) f->SetLive(due == 1);
        if (auto* f = waitingFace.get()) f->SetLive(due == 0);
        shownDue_ = due;
    }
    if (!due && left != shownSeconds_) {
        if (auto* t = waitingText.get()) t->text = waitingPrefix + FormatWait(left);
        shownSeconds_ = left;
    }
}

}  // namespace platform
