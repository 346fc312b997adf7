/*
 * Runs coroutines and delayed calls on behalf of behaviours, a piece at a time. start runs a
 * routine at once up to its first wait; the awaiter then reaches suspendCurrent, which notes on
 * the current task where to go on and what to wait for. The phase methods look through the tasks,
 * resume those whose wait is over and end with sweep. Stopping or cancelling only marks an entry,
 * since the lists may be in the middle of a walk; the entries are removed later.
 */
#include "platform/RoutineScheduler.h"

#include <algorithm>
#include <cstdio>

#include "platform/Behaviour.h"
#include "platform/Engine.h"

namespace hx {

struct RoutineScheduler::Task {
    RoutineId id;
    ObjectRef owner;
    // Only compared, never followed: the object may be gone while the task is still listed.
    const GameObject* ownerObject = nullptr;
    const Behaviour* behaviour = nullptr;
    Routine root;
    // The handle given at the last wait, empty while the task runs.
    std::coroutine_handle<> resumeAt;
    WaitKind kind = WaitKind::None;
    double until = 0;
    // The count at which the task may go on. Its unit depends on kind: frames, physics steps or
    // end-of-frame epochs.
    std::uint64_t want = 0;
    std::function<bool()> predicate;
    bool stopped = false;
    bool running = false;
};

namespace {
RoutineScheduler* activeScheduler = nullptr;
}

// An awaiter knows no scheduler, so it finds the one that resume has put in activeScheduler.
// Outside resume there is no task to record the wait on, and the program ends.
void detail::suspendCurrent(std::coroutine_handle<> h, WaitKind kind, float seconds, std::function<bool()> until) {
    if (!activeScheduler) {
        std::fputs("hexpop: a routine waited outside the scheduler\n", stderr);
        std::terminate();
    }
    activeScheduler->suspendCurrent(h, kind, seconds, std::move(until));
}

RoutineScheduler::RoutineScheduler() = default;

RoutineScheduler::~RoutineScheduler() {
    // Frames are destroyed by the tasks' Routine members.
    tasks_.clear();
}

// A routine that is already done gets a default id and no task. Otherwise its code runs before
// start returns, so the id may belong to a task that has already finished and waits for sweep.
RoutineId RoutineScheduler::start(Behaviour& owner, Routine routine) {
    if (routine.done()) return {};
    auto task = std::make_unique<Task>();
    task->id = RoutineId{nextId_++};
    task->owner = owner.object();
    task->ownerObject = &owner.gameObject();
    // Matched by the decrement in sweep, not by the stop methods, so stopped tasks count until
    // they are removed.
    ++owner.gameObject().routineCount_;
    task->behaviour = &owner;
    task->resumeAt = routine.handle();
    task->root = std::move(routine);
    Task& t = *task;
    tasks_.push_back(std::move(task));
    resume(t);
    return t.id;
}

// Calls can nest, as a routine may start another one. The previous task and scheduler are
// therefore put back afterwards, so that the outer routine's next wait lands on its own task.
void RoutineScheduler::resume(Task& t) {
    Task* previous = current_;
    RoutineScheduler* previousScheduler = activeScheduler;
    current_ = &t;
    activeScheduler = this;
    t.running = true;
    t.kind = WaitKind::None;
    auto h = t.resumeAt;
    t.resumeAt = {};
    h.resume();
    t.running = false;
    current_ = previous;
    activeScheduler = previousScheduler;
    if (t.root.done()) t.stopped = true;
}

void RoutineScheduler::suspendCurrent(std::coroutine_handle<> h, WaitKind kind, float seconds,
                                      std::function<bool()> until) {
    Task& t = *current_;
    Engine& e = Engine::current();
    t.resumeAt = h;
    t.kind = kind;
    t.predicate = std::move(until);
    switch (kind) {
    case WaitKind::Seconds:
        t.until = e.time() + double(seconds);
        // Even a wait of 0 seconds lasts until the next frame.
        t.want = e.frameCount() + 1;
        break;
    case WaitKind::Frame:
    case WaitKind::Until:
        t.want = e.frameCount() + 1;
        break;
    case WaitKind::EndOfFrame:
        // A wait begun inside the end-of-frame phase must not be met by that same pass. With the
        // epoch at 7 it asks for 8, which the running loop skips; the epoch then becomes 8 and the
        // next pass resumes it. Begun outside the phase, it asks for 7 and the coming pass takes
        // it.
        t.want = endOfFrameEpoch_ + (inEndOfFrame_ ? 1 : 0);
        break;
    case WaitKind::PhysicsStep:
        t.want = e.physicsStepCount() + 1;
        break;
    case WaitKind::None:
        break;
    }
}

void RoutineScheduler::stop(RoutineId id) {
    for (auto& t : tasks_)
        if (t->id.value == id.value) t->stopped = true;
}

void RoutineScheduler::stopAllOf(const Behaviour* owner) {
    for (auto& t : tasks_)
        if (t->behaviour == owner) t->stopped = true;
}

void RoutineScheduler::stopAllOfObject(const GameObject* owner) {
    // Most objects never run a routine: destroying a field of balls must not scan the list once each.
    if (owner->routineCount_ == 0) return;
    for (auto& t : tasks_)
        if (t->ownerObject == owner) t->stopped = true;
    // Within a routine this does nothing, and a later phase removes the tasks.
    sweep();
}

std::size_t RoutineScheduler::running() const {
    return std::size_t(std::count_if(tasks_.begin(), tasks_.end(), [](auto& t) { return !t->stopped; }));
}

void RoutineScheduler::invoke(Behaviour& owner, std::string operation, double at, std::uint64_t notBeforeFrame) {
    invokes_.push_back({owner.object(), &owner, std::move(operation), at, notBeforeFrame});
}

void RoutineScheduler::cancelInvoke(const Behaviour* owner, std::string_view operation) {
    for (auto& i : invokes_)
        if (i.behaviour == owner && (operation.empty() || i.operation == operation)) i.cancelled = true;
}

// An entry is marked cancelled before its call is made, so an operation asking about itself gets
// false unless it was queued again.
bool RoutineScheduler::isInvoking(const Behaviour* owner, std::string_view operation) const {
    return std::any_of(invokes_.begin(), invokes_.end(), [&](const Invocation& i) {
        return !i.cancelled && i.behaviour == owner && (operation.empty() || i.operation == operation) &&
               i.owner.alive();
    });
}

void RoutineScheduler::runPhysicsStepWaits(std::uint64_t completedSteps) {
    // By index, with the size read anew each time: a resumed routine may start others and make the
    // vector grow. The reference t survives that because each task has its own allocation.
    for (std::size_t i = 0; i < tasks_.size(); ++i) {
        Task& t = *tasks_[i];
        if (t.stopped || t.running || t.kind != WaitKind::PhysicsStep || completedSteps < t.want) continue;
        if (!t.owner.alive()) {
            t.stopped = true;
            continue;
        }
        resume(t);
    }
    sweep();
}

void RoutineScheduler::runFrameWaits(std::uint64_t frame, double time) {
    // Delayed calls first, in the order they were made.
    for (std::size_t i = 0; i < invokes_.size(); ++i) {
        if (invokes_[i].cancelled || frame < invokes_[i].notBeforeFrame || time < invokes_[i].at) continue;
        // Marked before the call, so an entry runs at most once; an operation that invokes itself
        // again adds a new entry.
        invokes_[i].cancelled = true;
        if (!invokes_[i].owner.alive()) continue;
        Behaviour* b = invokes_[i].behaviour;
        std::string op = invokes_[i].operation; // the vector may grow during the call
        if (!b->call(op))
            std::fprintf(stderr, "hexpop: %s has no operation named '%s'\n", b->typeName().c_str(), op.c_str());
    }
    std::erase_if(invokes_, [](const Invocation& i) { return i.cancelled; });

    for (std::size_t i = 0; i < tasks_.size(); ++i) {
        Task& t = *tasks_[i];
        if (t.stopped || t.running || frame < t.want) continue;
        // An Until wait without a predicate counts as met. Waits for a physics step or the end of
        // the frame are never due here.
        bool due = (t.kind == WaitKind::Frame) || (t.kind == WaitKind::Seconds && time >= t.until) ||
                   (t.kind == WaitKind::Until && (!t.predicate || t.predicate()));
        if (!due) continue;
        if (!t.owner.alive()) {
            t.stopped = true;
            continue;
        }
        resume(t);
    }
    sweep();
}

void RoutineScheduler::runEndOfFrameWaits() {
    inEndOfFrame_ = true;
    for (std::size_t i = 0; i < tasks_.size(); ++i) {
        Task& t = *tasks_[i];
        if (t.stopped || t.running || t.kind != WaitKind::EndOfFrame || t.want > endOfFrameEpoch_) continue;
        if (!t.owner.alive()) {
            t.stopped = true;
            continue;
        }
        resume(t);
    }
    inEndOfFrame_ = false;
    ++endOfFrameEpoch_;
    sweep();
}

void RoutineScheduler::sweep() {
    if (current_) return; // never free frames while a routine is on the stack
    std::erase_if(tasks_, [](const std::unique_ptr<Task>& t) {
        if (!t->stopped || t->running) return false;
        // Only while the owner is the same object: a destroyed one's slot may hold another by now.
        if (GameObject* o = t->owner.get(); o == t->ownerObject) --o->routineCount_;
        return true;
    });
}

} // namespace hx
