#pragma once
#include "platform/Math.h"

// Calls from the level controller into parts of the level that are not built yet. Each does the least
// its caller needs so that a level can be played shot after shot and ended; the owning part replaces
// the call with the real operation.
namespace PlaySeams {

// The progress bar of the in-game display (UpdateDisplay): no bar yet.
void UpdateProgressBar(float fraction);

} // namespace PlaySeams
