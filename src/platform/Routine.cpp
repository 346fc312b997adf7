/*
 * Links nested routines and frees their frames: awaiting a child records the parent in the child's
 * promise and switches to the child, whose end switches back. Returning handles instead of calling
 * resume() keeps deep nesting from growing the stack.
 */
#include "platform/Routine.h"

#include <cstdio>
#include <exception>

namespace hx {

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    // A routine nobody awaits has no continuation; the no-op handle returns control to whoever
    // resumed it.
    if (auto c = h.promise().continuation) return c;
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    // Game logic never throws; an exception escaping a routine is a programming error.
    std::fputs("hexpop: an exception escaped a timed routine\n", stderr);
    std::terminate();
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        // The frame held so far is destroyed first, or it would leak.
        if (handle_) handle_.destroy();
        handle_ = std::exchange(o.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

std::coroutine_handle<> Routine::await_suspend(std::coroutine_handle<> parent) noexcept {
    handle_.promise().continuation = parent;
    return handle_;
}

} // namespace hx
