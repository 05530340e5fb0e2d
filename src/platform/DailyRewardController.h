#pragma once
// The daily reward's clock: a reward is due once the stored next-reward time has come, and
// taking one restarts the interval (six hours by default). The next-reward time is kept in
// the stored settings as whole seconds since 1970 (decimal text, so it never overflows), so
// the wait survives restarts of the game. A first start has no stored time: a reward is due.
//
// A clock set back by the player cannot lock the reward away for longer than one interval:
// a stored time further ahead than that is pulled back to now + interval.
//
// It also keeps the reward button's faces up to date: `readyFace` while a reward is due,
// `waitingFace` with `waitingText` ("Next gift in 5:42:07") while it is not.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "platform/StoredKeys.h"

namespace engine {
class SceneObject;
class Text;
}  // namespace engine

namespace platform {

class DailyRewardController : public engine::Component {
public:
    // Stored-settings key of the next reward's time (string: seconds since 1970).
    static constexpr const char* NEXT_REWARD_TIME_KEY = platform::keys::kNextRewardTime;

    double intervalSeconds = 6.0 * 3600.0;  // seconds between two rewards
    int minRewardValue = 20;                 // coins, smallest reward (inclusive)
    int maxRewardValue = 60;                 // coins, largest reward (inclusive)
    // Seconds since 1970 now; the wall clock unless replaced (tests).
    std::function<std::int64_t()> clock;

    engine::Ref<engine::SceneObject> readyFace;    // shown while a reward is due
    engine::Ref<engine::SceneObject> waitingFace;  // shown while it is not
    engine::Ref<engine::Text> waitingText;         // the time left, on the waiting face
    std::string waitingPrefix = "Next gift in ";   // before the time left

    // True when a reward may be taken now.
    bool IsRewardDue() const;
    // Whole seconds until the next reward (0 when due).
    std::int64_t SecondsUntilReward() const;
    // The next reward waits a full interval from now; stored at once.
    void RestartInterval();
    // "h:mm:ss" for a number of seconds (negative reads as 0).
    static std::string FormatWait(std::int64_t seconds);

protected:
    void OnFrame() override;

private:
    std::int64_t Now() const;
    std::int64_t IntervalWhole() const;
    // The stored next time, pulled back into [.., now + interval]; nothing stored: now.
    std::int64_t NextTime() const;
    std::int64_t shownSeconds_ = -1;
    int shownDue_ = -1;
    double nextRefresh_ = 0.0;  // real time of the faces' next refresh
    mutable bool warnedBadTime_ = false;  // a bad stored time is logged once, not every look
};

}  // namespace platform
