/*
 * Keeps the running tweens in one list and advances them in lateFrame. start, stop and stopAll
 * never erase entries but mark them dead; lateFrame skips those and removes them after its loop.
 * Completions are collected during the loop and run last, when the list is settled, so they can
 * start or stop tweens themselves.
 */
#include "platform/anim/TweenSystem.h"

#include <algorithm>
#include <utility>

#include "platform/GameObject.h"

namespace hx {

Vec3 TweenSystem::read(const GameObject& obj, TweenProperty p) {
    switch (p) {
    case TweenProperty::Position:
        return obj.position();
    case TweenProperty::LocalPosition:
        return obj.localPosition();
    case TweenProperty::Scale:
        return obj.localScale();
    case TweenProperty::Rotation:
        // Rotation is one angle, kept in x so that every property can share the same Vec3
        // arithmetic.
        return {obj.localRotation(), 0, 0};
    }
    return {};
}

void TweenSystem::write(GameObject& obj, TweenProperty p, Vec3 v) {
    switch (p) {
    case TweenProperty::Position:
        obj.setPosition(v);
        break;
    case TweenProperty::LocalPosition:
        obj.setLocalPosition(v);
        break;
    case TweenProperty::Scale:
        obj.setLocalScale(v);
        break;
    case TweenProperty::Rotation:
        obj.setLocalRotation(v.x);
        break;
    }
}

// World and local position both move the object, so two such tweens would overwrite each other
// every frame.
bool TweenSystem::sameChannel(TweenProperty a, TweenProperty b) {
    auto isMove = [](TweenProperty p) { return p == TweenProperty::Position || p == TweenProperty::LocalPosition; };
    return a == b || (isMove(a) && isMove(b));
}

TweenId TweenSystem::start(GameObject& obj, TweenProperty property, Vec3 to, float seconds, Ease ease,
                           TweenCompletion done, bool relative) {
    ObjectRef ref = obj.ref();
    for (auto& t : tweens_)
        if (!t.dead && t.object == ref && sameChannel(t.property, property)) t.dead = true;
    Entry e;
    e.id = nextId_++;
    e.object = ref;
    e.property = property;
    // Reads the present value, so a replacement goes on from where the old tween left the object.
    // If a move from 0 to 10 is replaced at 4, the new one starts at 4, and a relative 3 ends at
    // 7.
    e.from = read(obj, property);
    e.to = relative ? e.from + to : to;
    // Negative times become zero. Such a tween meets the end test on its first step, so the
    // division by duration is never reached with zero.
    e.duration = seconds > 0 ? double(seconds) : 0;
    e.ease = ease;
    e.done = std::move(done);
    tweens_.push_back(std::move(e));
    return tweens_.back().id;
}

bool TweenSystem::stop(TweenId id) {
    for (auto& t : tweens_)
        if (t.id == id && !t.dead) {
            t.dead = true;
            return true;
        }
    return false;
}

void TweenSystem::stopAll(const GameObject& obj) {
    ObjectRef ref = obj.ref();
    for (auto& t : tweens_)
        if (t.object == ref) t.dead = true;
}

bool TweenSystem::isRunning(TweenId id) const {
    return std::any_of(tweens_.begin(), tweens_.end(),
                       [&](const Entry& t) { return t.id == id && !t.dead && t.object.alive(); });
}

bool TweenSystem::isTweening(const GameObject& obj) const {
    ObjectRef ref = obj.ref();
    return std::any_of(tweens_.begin(), tweens_.end(), [&](const Entry& t) { return !t.dead && t.object == ref; });
}

std::size_t TweenSystem::activeCount() const {
    return std::size_t(
        std::count_if(tweens_.begin(), tweens_.end(), [](const Entry& t) { return !t.dead && t.object.alive(); }));
}

void TweenSystem::lateFrame(float dt) {
    struct Finished {
        TweenCompletion done;
        ObjectRef object;
    };
    std::vector<Finished> finished;
    // Only the tweens that exist now advance; ones started by completions wait for the next frame.
    const std::size_t n = tweens_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Entry& t = tweens_[i];
        if (t.dead) continue;
        GameObject* obj = t.object.get();
        if (!obj) {
            t.dead = true;
            continue;
        }
        t.elapsed += double(dt);
        // A hair of tolerance so that 18 frames of 1/60 s end a 0.3 s move, as a person would expect.
        if (t.elapsed >= t.duration - 1e-6) {
            // Writes the target itself rather than an eased value, so no rounding error remains at
            // the end.
            write(*obj, t.property, t.to);
            t.dead = true;
            // The completion is moved out because its entry is erased before it runs.
            if (!t.done.empty()) finished.push_back({std::move(t.done), t.object});
            continue;
        }
        float k = applyEase(t.ease, float(t.elapsed / t.duration));
        write(*obj, t.property, t.from + (t.to - t.from) * k);
    }
    std::erase_if(tweens_, [](const Entry& t) { return t.dead; });
    // By now the finished tweens are gone, so a completion that asks about its own tween's id
    // finds it no longer running.
    for (auto& f : finished) f.done.run(f.object);
}

} // namespace hx
