#pragma once
#include "platform/Compat.h"
#include <functional>
#include <utility>

namespace hx {

// A timed routine: a coroutine that a behaviour starts and that resumes only at its waits.
//   co_await WaitSeconds{0.5f};   game time
//   co_await NextFrame{};         the next frame's routine phase
//   co_await EndOfFrame{};        after this frame's rendering
//   co_await NextPhysicsStep{};   after the next physics step (and its contact callbacks)
//   co_await WaitUntil{pred};     the first frame (after this one) on which pred() holds
//   co_await otherRoutine();      runs another routine to its end, then continues
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        std::coroutine_handle<> continuation;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

    bool done() const { return !handle_ || handle_.done(); }
    Handle handle() const { return handle_; }
    Handle release() { return std::exchange(handle_, {}); }

    // Awaiting a routine runs it as a nested routine.
    bool await_ready() const noexcept { return done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept;
    void await_resume() const noexcept {}

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

enum class WaitKind { None, Seconds, Frame, EndOfFrame, PhysicsStep, Until };

namespace detail {
// Registers the wait of the routine currently being run by the scheduler.
void suspendCurrent(std::coroutine_handle<> h, WaitKind kind, float seconds, std::function<bool()> until);
} // namespace detail

struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const { detail::suspendCurrent(h, WaitKind::Seconds, seconds, {}); }
    void await_resume() const noexcept {}
};
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const { detail::suspendCurrent(h, WaitKind::Frame, 0, {}); }
    void await_resume() const noexcept {}
};
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const { detail::suspendCurrent(h, WaitKind::EndOfFrame, 0, {}); }
    void await_resume() const noexcept {}
};
struct NextPhysicsStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const { detail::suspendCurrent(h, WaitKind::PhysicsStep, 0, {}); }
    void await_resume() const noexcept {}
};
struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const { detail::suspendCurrent(h, WaitKind::Until, 0, predicate); }
    void await_resume() const noexcept {}
};

// Identifies a started routine so it can be stopped.
struct RoutineId {
    unsigned long long value = 0;
    explicit operator bool() const { return value != 0; }
};

} // namespace hx
