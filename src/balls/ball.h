#pragma once
#include <vector>

#include "platform/GameObject.h"
#include "platform/view/SpriteRenderer.h"

// The behaviour every ball carries. A ball in the field has it disabled; the ball in the launcher and a
// ball in flight run it. This holds the ball's state; the flight itself is added by the shot code.
class ball : public hx::ComponentOf<ball, hx::Behaviour> {
public:
    std::vector<hx::Sprite> boosts;   // element 0: colour-ball sprite, element 1: fire-ball sprite
    bool isTarget = false;            // counts for the level target
    hx::Vec3 target;
    hx::Vec2 worldPos;
    bool setTarget = false;           // in flight
    hx::ObjectRef mesh;               // the cell that holds this ball
    bool findMesh = false;
    hx::Vec3 dropTarget;
    bool newBall = false;             // arrived in the launcher, may be launched
    bool stopedBall = false;
    bool NotSorting = false;          // template flag: cells leave order and `mesh` alone
    std::vector<hx::ObjectRef> fireballArray;
    std::vector<hx::ObjectRef> nearBalls;
    hx::ObjectRef Meshes;
    float bottomBorder = 0, topBorder = 0, leftBorder = 0, rightBorder = 0;
    bool isPaused = false;
    hx::Vec3 meshPos;
    bool falling = false;
    bool fireBall = false;
    bool touchedTop = false;
    bool touchedSide = false;
    int fireBallLimit = 10;
    bool launched = false;
    bool animStarted = false;

    bool Destroyed() const { return destroyed; }
    void Destroyed(bool value);       // true also hides the ball and switches off its box shape
    int HitBug1() const { return HitBug; }
    void HitBug1(int value) {
        if (value <= 2) HitBug = value;
    }

    void dumpFields(nlohmann::json& out) const override;

private:
    bool destroyed = false;
    int HitBug = 0;
};
