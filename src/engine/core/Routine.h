#pragma once
// Resumable routines as C++20 coroutines. A routine is a member function returning `Routine`
// that a component starts with StartRoutine; it runs at once up to its first wait:
//
//   Routine Blink() {
//       co_await Seconds(0.5f);       // game time
//       co_await NextFrame();
//       co_await Until([&] { return ready; });
//       co_await Countdown();         // another routine, finished before this one goes on
//   }
//
// Except for EndOfFrame, a wait never ends in the frame it started in.
//
// A wait whose predicate captures anything that counts references (a Ref, a shared_ptr, a
// string) is built as a named awaiter first and then awaited:
//
//       auto done = Until([s = sharer] { return !s || !s->capturing(); });
//       co_await done;
//
// GCC 12 destroys the temporaries of a co_await expression twice, which releases such a
// capture once too often and frees what is still in use.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

struct Time;

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    enum class Wait { None, NextFrame, Seconds, RealSeconds, EndOfFrame, Until, Child };

    struct promise_type {
        Wait wait = Wait::None;
        double until = 0.0;
        std::int64_t since = -1;  // frame in which the wait began
        std::function<bool()> predicate;
        Handle child;
        const Time* time = nullptr;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) { Destroy(); handle_ = std::exchange(o.handle_, {}); }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Destroy(); }

    bool valid() const { return static_cast<bool>(handle_); }
    Handle release() { return std::exchange(handle_, {}); }

    // Awaiting a routine runs it as a child: the caller goes on once the child has finished.
    bool await_ready() const noexcept { return !handle_; }
    bool await_suspend(Handle parent);
    void await_resume() const {
        if (childError_) std::rethrow_exception(childError_);
    }

    // Destroys a routine frame and the chain of children it waits on.
    static void DestroyChain(Handle h);

private:
    void Destroy() {
        if (handle_) DestroyChain(std::exchange(handle_, {}));
    }
    Handle handle_;
    std::exception_ptr childError_;
};

namespace detail {
std::int64_t CurrentFrame(const Time* time);
double GameTime(const Time* time);
double RealTime(const Time* time);

struct WaitAwaiter {
    Routine::Wait kind;
    double seconds = 0.0;
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
}  // namespace detail

// Wait until the next frame's routine phase.
inline detail::WaitAwaiter NextFrame() { return {Routine::Wait::NextFrame}; }
// Wait `seconds` of game time (scaled, frozen while paused by time scale).
inline detail::WaitAwaiter Seconds(double seconds) { return {Routine::Wait::Seconds, seconds}; }
// Wait `seconds` of real time.
inline detail::WaitAwaiter RealSeconds(double seconds) { return {Routine::Wait::RealSeconds, seconds}; }
// Wait until the end of this frame, after rendering.
inline detail::WaitAwaiter EndOfFrame() { return {Routine::Wait::EndOfFrame}; }
// Wait until `predicate` is true; it is tested once a frame.
inline detail::WaitAwaiter Until(std::function<bool()> predicate) {
    return {Routine::Wait::Until, 0.0, std::move(predicate)};
}

// Identifies a started routine, for StopRoutine.
struct RoutineId {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    friend bool operator==(RoutineId, RoutineId) = default;
};

}  // namespace engine
