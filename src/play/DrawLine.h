#pragma once
#include <array>
#include <optional>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/anim/LineRenderer.h"
#include "platform/physics/RaycastHit2D.h"
#include "platform/render/Color.h"

// The aim line. While the finger is down it shows, as crawling dots in the colour of the ball ready
// to shoot, where that ball would go: a straight run from this object's position (the launcher)
// towards the finger, up to the first field ball or side wall, and after a side wall a short run in
// the mirrored direction. It only shows the path; the launch happens in the ball when the finger lifts.
class DrawLine : public hx::ComponentOf<DrawLine, hx::Behaviour> {
public:
    static constexpr int kFirstRunDots = 15;
    static constexpr int kSecondRunDots = 3;
    static constexpr float kFirstRunDotsPerUnit = 1.5f; // dots two thirds of a unit apart
    static constexpr float kSecondRunDotsPerUnit = 2;   // and half a unit apart
    static constexpr float kCastLength = 10;            // how far ahead the path is looked for
    static constexpr float kMirrorLength = 100;         // the second run's end lies far beyond the wall

    // The origin, the first stop and the end of the second run.
    static std::array<hx::Vec2, 3> waypoints;

    bool draw = false;                    // the finger is down
    hx::Color col = hx::Color::clear();   // the dots' colour, until a launcher ball is first seen
    hx::ObjectRef pointer;                // the dot template (a sprite and a LinePoint)
    std::vector<hx::ObjectRef> pointers;  // the dots of the first run
    std::vector<hx::ObjectRef> pointers2; // the dots of the second run
    hx::Vec3 lastMousePos;                // the finger's world point in the previous frame
    bool startAnim = false;               // the finger has not moved since the previous frame
    // Optional: a three-point line fed every frame (origin, first stop or finger, end of the second run).
    // Taken from this object when not set.
    hx::Ref<hx::LineRenderer> line;
    // While set and the finger is up, the line is drawn as if the finger were released there (the
    // hint's shot); the finger on the screen always comes first.
    std::optional<hx::Vec2> guide;

    void start() override;  // makes the dots
    void update() override; // follows the finger

    void dumpFields(nlohmann::json& out) const override;

private:
    void findPath(hx::Vec2 origin, hx::Vec2 finger);
    void layOut();
    void hideAll();
    // Shows the dots of one run from a towards b, `perUnit` to a unit, and links each to the next.
    void placeRun(const std::vector<hx::ObjectRef>& dots, hx::Vec2 a, hx::Vec2 b, float perUnit);
    hx::GameObject* catapultBall() const;
    void feedLine(hx::Vec2 finger);

    std::vector<hx::RaycastHit2D> hits_;
    bool bent_ = false;                  // the last path was bent by a side wall
    std::optional<hx::Vec2> guideDrawn_; // the guide the dots are laid out for now
};
