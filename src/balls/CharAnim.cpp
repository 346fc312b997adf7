/*
 * Starts the object's animation unless it is already playing, and acknowledges "Idle" without
 * acting on it.
 */
#include "balls/CharAnim.h"

#include "platform/anim/Animation.h"

void CharAnim::start() {
    anim = gameObject().getComponent<hx::Animation>();
    if (anim && !anim->isPlaying()) anim->play();
}

bool CharAnim::call(std::string_view operation) {
    if (operation != "Idle") return false;
    Idle();
    return true;
}
