#include "play/PlaySeams.h"

namespace PlaySeams {

void UpdateProgressBar(float) {}

} // namespace PlaySeams
