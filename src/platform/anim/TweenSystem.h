#pragma once
#include <cstdint>
#include <vector>

#include "platform/EngineSystem.h"
#include "platform/Math.h"
#include "platform/ObjectRef.h"
#include "platform/anim/Ease.h"
#include "platform/anim/TweenCompletion.h"

namespace hx {

using TweenId = std::uint64_t; // 0 = none

enum class TweenProperty { Position, LocalPosition, Scale, Rotation };

// Runs the tweens after the frame updates and routines (lateFrame), on game time.
//   - Each frame a tween sets its property to from + (to - from) * ease(elapsed / duration).
//   - On the frame its time is up it sets exactly `to`, is removed, and then its completion runs once.
//     A tween of no duration ends on the next lateFrame.
//   - A tween whose object is destroyed vanishes without its completion.
//   - Starting a tween on an object that is already tweening the same property replaces the old one,
//     whose completion never runs. Position and local position count as the same property; scale
//     and rotation are separate, so a move and a scale run side by side.
class TweenSystem : public EngineSystem {
public:
    TweenId start(GameObject& obj, TweenProperty property, Vec3 to, float seconds, Ease ease, TweenCompletion done,
                  bool relative = false);
    bool stop(TweenId id);               // without completion; false if it was not running
    void stopAll(const GameObject& obj); // without completions
    bool isRunning(TweenId id) const;
    bool isTweening(const GameObject& obj) const;
    std::size_t activeCount() const;

    void lateFrame(float dt) override;

private:
    struct Entry {
        TweenId id = 0;
        ObjectRef object;
        TweenProperty property = TweenProperty::Position;
        Vec3 from, to;
        double duration = 0, elapsed = 0;
        Ease ease = Ease::Linear;
        TweenCompletion done;
        bool dead = false;
    };
    static Vec3 read(const GameObject& obj, TweenProperty p);
    static void write(GameObject& obj, TweenProperty p, Vec3 v);
    static bool sameChannel(TweenProperty a, TweenProperty b);

    std::vector<Entry> tweens_;
    TweenId nextId_ = 1;
};

} // namespace hx
