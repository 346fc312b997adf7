#pragma once
#include <string_view>

namespace hx {
class Animation;
struct AnimationClip;
class GameObject;
} // namespace hx

// The animation clips of the ball template.
namespace BallClips {

inline constexpr std::string_view Idle = "idle";                // the launcher ball breathing while it waits
inline constexpr std::string_view PlaceholderIdle = "cat_idle"; // the placeholder's sleepy cat dozing

// The launcher ball's breath: it swells by a few hundredths and settles again, width a little ahead of
// height, every 2.4 s; it starts and ends at its own size, so starting or stopping it never jumps.
hx::AnimationClip idle();
// The placeholder cat's doze: a slow nod to either side with a breath in between, every 3.2 s.
hx::AnimationClip placeholderIdle();

// The ball's animation with both clips, the breath as the default one (nothing plays until asked),
// made the first time a ball needs it. Only the balls that animate carry one (the launcher's and the
// placeholder), so the hundreds of balls of a field cost the animation system nothing.
hx::Animation& of(hx::GameObject& ball);

// A ball that leaves the launcher (shot, or thrown out after a win) stops breathing and is back at
// its own size, so its flight and contacts are those of a ball that never breathed.
void stopIdle(hx::GameObject& ball);

} // namespace BallClips
