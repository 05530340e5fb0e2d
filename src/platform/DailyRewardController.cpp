#include "platform/DailyRewardController.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "engine/base/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/replay/RunClock.h"
#include "engine/settings/SettingsStore.h"
#include "engine/ui/Text.h"

namespace platform {

namespace {

std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? INT64_MAX : INT64_MIN;
}

}  // namespace

std::int64_t DailyRewardController::Now() const {
    if (clock) return clock();
    // A recorded or replayed run reads the wall clock of the run, so it plays back the same.
    if (const auto* run = engine::RunClock::Of(runtime()))
        return static_cast<std::int64_t>(run->Milliseconds(runtime()) / 1000.0);
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

std::int64_t DailyRewardController::IntervalWhole() const {
    constexpr double kLongest = 100.0 * 365 * 24 * 3600;  // bounded so the cast cannot overflow
    return static_cast<std::int64_t>(std::ceil(std::clamp(intervalSeconds, 0.0, kLongest)));
}

std::int64_t DailyRewardController::NextTime() const {
    const std::int64_t now = Now();
    if (!settings().HasKey(NEXT_REWARD_TIME_KEY)) return now;
    const std::string text = settings().GetString(NEXT_REWARD_TIME_KEY, "");
    std::int64_t next = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), next);
    if (ec != std::errc() || end != text.data() + text.size()) {
        if (!warnedBadTime_)
            log().Warning("[DailyRewardController] the stored next reward time " + engine::Quoted(text) +
                          " is not a number; a reward is due now");
        warnedBadTime_ = true;
        return now;
    }
    return std::min(next, SaturatingAdd(now, IntervalWhole()));
}

bool DailyRewardController::IsRewardDue() const { return NextTime() <= Now(); }

std::int64_t DailyRewardController::SecondsUntilReward() const {
    // The stored time may be any 64-bit number: compare before subtracting. A time ahead of now
    // is at most one interval ahead, so the difference fits.
    const std::int64_t next = NextTime(), now = Now();
    return next <= now ? 0 : next - now;
}

void DailyRewardController::RestartInterval() {
    settings().SetString(NEXT_REWARD_TIME_KEY, std::to_string(SaturatingAdd(Now(), IntervalWhole())));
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
