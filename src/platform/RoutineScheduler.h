/*
 * Declares the bookkeeping behind Routine's awaiters: a co_await hands its wait to suspendCurrent,
 * and the phase methods let the frame loop resume waits by kind. Work is stopped by RoutineId, by
 * owner or, for delayed calls, by operation name.
 */
#pragma once
#include "platform/Compat.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ObjectRef.h"
#include "platform/Routine.h"

namespace hx {

class Behaviour;
class GameObject;

// Owns every running routine and delayed call, and resumes them in the frame's routine phases.
class RoutineScheduler {
public:
    RoutineScheduler();
    // Task is incomplete in this header, and deleting the unique_ptrs in tasks_ needs its full
    // type, so the destructor cannot be defaulted here.
    ~RoutineScheduler();

    RoutineId start(Behaviour& owner, Routine routine);
    void stop(RoutineId id);
    void stopAllOf(const Behaviour* owner);
    void stopAllOfObject(const GameObject* owner);
    std::size_t running() const;

    void invoke(Behaviour& owner, std::string operation, double at, std::uint64_t notBeforeFrame);
    void cancelInvoke(const Behaviour* owner, std::string_view operation);
    bool isInvoking(const Behaviour* owner, std::string_view operation) const;

    // The phases of a frame.
    void runPhysicsStepWaits(std::uint64_t completedSteps);
    void runFrameWaits(std::uint64_t frame, double time);
    void runEndOfFrameWaits();

    // Called by the awaiters through detail::suspendCurrent.
    void suspendCurrent(std::coroutine_handle<> h, WaitKind kind, float seconds, std::function<bool()> until);

private:
    struct Task;
    void resume(Task& task);
    void sweep();

    // Held by pointer, so a Task keeps its address when the vector grows.
    std::vector<std::unique_ptr<Task>> tasks_;
    Task* current_ = nullptr;
    // Starts at 1 because a RoutineId of 0 tests false.
    unsigned long long nextId_ = 1;
    std::uint64_t endOfFrameEpoch_ = 0;
    bool inEndOfFrame_ = false;

    struct Invocation {
        ObjectRef owner;
        Behaviour* behaviour;
        std::string operation;
        double at;
        std::uint64_t notBeforeFrame;
        bool cancelled = false;
    };
    std::vector<Invocation> invokes_;
};

} // namespace hx
