#pragma once
#include "platform/Math.h"

// Calls from the level controller into parts of the level that are not built yet, each an unfinished part
// (platform/Unfinished.h). Each does the least its caller needs so that a level can be played shot after
// shot and ended; the owning part replaces the body with the real operation.
namespace PlaySeams {

// The progress bar of the in-game display (UpdateDisplay). UNFINISHED: no bar yet, nothing is drawn.
void UpdateProgressBar(float fraction);

} // namespace PlaySeams
