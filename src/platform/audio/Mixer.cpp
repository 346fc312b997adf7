/*
 * Brings a volume into range, testing NaN first because std::clamp would return it unchanged.
 */
#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace hx {

float clampVolume(float volume) {
    return std::isnan(volume) ? 0.f : std::clamp(volume, 0.f, 1.f);
}

} // namespace hx
