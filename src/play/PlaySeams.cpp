/*
 * Ignores the fraction it is given and only raises the UNFINISHED marker.
 */
#include "play/PlaySeams.h"

#include "platform/Unfinished.h"

namespace PlaySeams {

void UpdateProgressBar(float) {
    UNFINISHED("UpdateProgressBar");
}

} // namespace PlaySeams
