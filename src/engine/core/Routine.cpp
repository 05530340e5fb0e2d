/*
 * Connects coroutines to the frame clock: an awaiter only writes into the promise what the routine
 * waits for, and Runtime::TickRoutines later decides when to resume it.
 */
#include "engine/core/Routine.h"

#include "engine/core/Time.h"

namespace engine {

namespace detail {
std::int64_t CurrentFrame(const Time* time) { return time ? time->frameCount : 0; }
double GameTime(const Time* time) { return time ? time->time : 0.0; }
double RealTime(const Time* time) { return time ? time->realtime : 0.0; }

void WaitAwaiter::await_suspend(Routine::Handle h) {
    auto& p = h.promise();
    p.wait = kind;
    p.since = CurrentFrame(p.time);
    p.predicate = std::move(predicate);
    if (kind == Routine::Wait::Seconds) p.until = GameTime(p.time) + seconds;
    if (kind == Routine::Wait::RealSeconds) p.until = RealTime(p.time) + seconds;
}
}  // namespace detail

bool Routine::await_suspend(Handle parent) {
    // Ownership leaves this object here; a child that has to wait is then owned through the
    // parent's promise.
    Handle child = release();
    child.promise().time = parent.promise().time;
    child.resume();
    if (child.done()) {
        std::exception_ptr error = child.promise().error;
        child.destroy();
        // Kept until await_resume rethrows it inside the parent.
        childError_ = error;
        return false;  // go straight on
    }
    auto& p = parent.promise();
    p.wait = Wait::Child;
    p.child = child;
    p.since = detail::CurrentFrame(p.time);
    return true;
}

void Routine::DestroyChain(Handle h) {
    while (h) {
        // The link is read first, because destroying the frame also destroys the promise that
        // holds it.
        Handle child = std::exchange(h.promise().child, {});
        h.destroy();
        h = child;
    }
}

}  // namespace engine
