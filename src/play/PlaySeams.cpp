#include "play/PlaySeams.h"

namespace PlaySeams {

void CreateBug(hx::Vec3, int) {}
void UpdateProgressBar(float) {}

} // namespace PlaySeams
