#pragma once
#include <memory>
#include <span>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "core/BallList.h"
#include "platform/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/view/SpriteRenderer.h"

// The behaviour every ball carries. A ball in the field has it disabled; the ball in the launcher and a
// ball in flight run it: the launch on release, the regulated flight, the contacts, the search for a
// free cell and the snap into it (ball.cpp, ballAttach.cpp). Matching and bursting work on any ball
// (ballMatch.cpp).
class ball : public hx::ComponentOf<ball, hx::Behaviour> {
public:
    // The free-cell search of a ball that has stopped: each physics step it looks for free cells
    // within kSearchInner, then within a circle that starts at kSearchStep and grows by kSearchStep.
    static constexpr float kSearchInner = 0.1f;
    static constexpr float kSearchStep = 0.2f;

    std::vector<hx::Sprite> boosts; // element 0: colour-ball sprite, element 1: fire-ball sprite
    bool isTarget = false;          // counts for the level target
    hx::Vec3 target;
    hx::Vec2 worldPos;
    bool setTarget = false; // in flight
    hx::ObjectRef mesh;     // the cell that holds this ball
    bool findMesh = false;
    hx::Vec3 dropTarget;
    bool newBall = false; // arrived in the launcher, may be launched
    bool stopedBall = false;
    bool NotSorting = false; // template flag: cells leave order and `mesh` alone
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
    void Destroyed(bool value); // true also hides the ball and switches off its box shape
    int HitBug1() const { return HitBug; }
    void HitBug1(int value) {
        if (value <= 2) HitBug = value;
    }

    // --- flight and attachment ----------------------------------------------------------------
    void start() override;       // initialisation of a launcher ball
    void update() override;      // launch check, speed regulation, border and off-screen rules
    void fixedUpdate() override; // the snap into the chosen cell
    void onTriggerEnter(hx::Collider2D& other) override;
    void onCollisionEnter(const hx::Collision2D& collision) override;
    bool call(std::string_view operation) override; // "CanceltouchedSide"
    void triggerEnter();                            // the border rules of a flying ball
    // The flight speed rule: held between 15 and 20 units per second (at rest stays at rest), and a
    // climb flatter than 1.5 made 1.7.
    static hx::Vec2 regulatedVelocity(hx::Vec2 v);
    // The box shape of a ball in the field: a 0.5 square on the ball's centre.
    static void resetBox(hx::GameObject& o);
    void StopBall(bool pulltoMesh);
    hx::Routine pullToMesh(); // the cell search
    // The hit wobble around a newly placed ball. `force` is the push the touching balls get (0.15 for
    // a shot); the wobbling balls are kept in the controller's animTable, at most 50 of them.
    void PlayHitAnim(hx::Vec3 newBallPos, float force);
    void PlayHitAnimCorStart(hx::Vec3 newBallPos, float force);
    hx::Routine PlayHitAnimCor(hx::Vec3 newBallPos, float force);
    void CheckBallCrossedBorder();

    // --- matching and bursting ------------------------------------------------------------------
    void checkNearestColor();
    void checkNextNearestColor(std::vector<hx::ObjectRef>& b, int counter);
    hx::Routine DestroyCor(std::vector<hx::ObjectRef> b, float speed); // a list nobody empties
    // The same on a list the caller may empty while the routine runs: the pacing and the "perfect"
    // chance read the list as it is at each step (the matcher empties its group at once).
    hx::Routine DestroyCor(std::shared_ptr<std::vector<hx::ObjectRef>> given, float speed);
    void DestroySingle(hx::GameObject& obj, float speed);
    hx::Routine explode();
    void growUp();
    void SplashDestroy();

    // --- boost balls and special field balls (ballBoost.cpp) -------------------------------------
    std::vector<hx::ObjectRef> fireballArray; // a fire ball's own burst list: the fire ball itself
    static int fireworks;                     // ShowFirework calls so far
    // Turns this launcher ball into a boost ball: 1 the colour ball, 2 the fire ball. Five extra moves
    // (0) has no ball and changes nothing here, nor does a ball that already carries a boost.
    void SetBoost(int boostType);
    // The boost this ball carries: 0 none, 1 the colour ball, 2 the fire ball.
    int boost() const;
    void DestroyAround();                 // the colour ball's blast where it stopped
    void FindLight(hx::GameObject& shot); // a light or cloud next to a placed shot reacts
    void CheckNearCloud();                // the clouds next to this bursting ball change colour
    void DestroyLine();                   // this light's row falls
    void ShowFirework();                  // the hit clip, for the first two calls only

    // --- detached balls, falling and pots -------------------------------------------------------
    int countNEarBalls = 0;
    void connectNearBalls(); // rebuilds nearBalls (layer 9, radius 0.5, at most 8)
    // Every ball on the field relinked at once, as each one's connectNearBalls would (one pass over the field).
    static void connectAllNearBalls(const std::vector<hx::GameObject*>& onBallLayer);
    bool checkNearestBall(std::vector<hx::ObjectRef>& b); // true: anchored (b emptied); false: b = detached group
    static std::vector<hx::ObjectRef>& addFrom(const std::vector<hx::ObjectRef>& b, std::vector<hx::ObjectRef>& b2);
    void StartFall();
    hx::Routine FlyToTarget();
    void PushBallAFterWin();
    hx::Routine fallAfter(float seconds); // StartFall once the delay has passed

    void dumpFields(nlohmann::json& out) const override;

private:
    void linkNear(std::span<hx::Collider2D* const> found); // nearBalls from the shapes a query found

private:
    // The anchored search with the objects of its list kept beside the list.
    bool checkNearestBall(std::vector<hx::ObjectRef>& b, std::unordered_set<const hx::GameObject*>& listed);
    void launch();
    void contactRules(hx::GameObject& other);
    void swallowedBy(hx::GameObject& hole);
    bool takeFreeCell(float radius, hx::Vec3 centre, hx::GameObject*& chosen); // one pass of the search
    bool destroyed = false;
    int HitBug = 0;
};
