/*
 * Plays one-shot effects through the shared SoundBase and stays silent when there is none; call()
 * maps operation names to the methods and returns false for an unknown name.
 */
#include "ui/SoundParticle.h"

#include "core/SoundBase.h"

void SoundParticle::Stop() {
    if (SoundBase::Instance && !SoundBase::Instance->swish.empty())
        SoundBase::Instance->PlayOneShot(SoundBase::Instance->swish[0], 1);
}

void SoundParticle::Hit() {
    if (SoundBase::Instance) SoundBase::Instance->PlayOneShot(SoundBase::Instance->hit, 1);
}

bool SoundParticle::call(std::string_view operation) {
    if (operation == "Stop")
        Stop();
    else if (operation == "Hit")
        Hit();
    else
        return false;
    return true;
}
