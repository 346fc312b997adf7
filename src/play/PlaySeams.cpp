#include "board/creatorBall.h"
#include "play/PlaySeams.h"

#include <string>

#include "core/Layers.h"
#include "core/Tags.h"
#include "platform/Engine.h"

namespace PlaySeams {

namespace {
constexpr float kLeavePlayDelay = 0.5f;

void leavePlay(hx::GameObject& o) {
    o.setTag(std::string(Tags::Ball));
    o.setLayer(Layers::Falling);
    o.setParent(nullptr, true);
    o.engine().destroy(o, kLeavePlayDelay);
}
} // namespace

void StartFall(hx::GameObject& ballObject) { leavePlay(ballObject); }
void PushBallAFterWin(hx::GameObject& ballObject) { leavePlay(ballObject); }
void CreateBug(hx::Vec3, int) {}
void MoveLevelDown() {
    if (creatorBall::Instance) creatorBall::Instance->MoveLevelDown();
}
void ArcadeRowDrop() {}
bool sweepFindsDetachedGroups() { return false; }
void UpdateProgressBar(float) {}
void RescueCheck() {}

} // namespace PlaySeams
