#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/AnimationCurve.h"
#include "platform/GameObject.h"
#include "platform/view/SpriteRenderer.h"

class mainscript;

// A spider: a bonus creature that flies in to one of the places under "Spiders", sits there and pays
// points when a shot ball bounces off it. A spider of the highest colour also drops a ball. The
// controller's combo brings spiders in (through the board builder's CreateBug) and sends them away
// (MoveOut).
//
// Life: arriving (child of its place, its circle a trigger, so shots pass through) -> sitting (circle
// solid) -> leaving (no parent) -> destroyed.
class Bug : public hx::ComponentOf<Bug, hx::Behaviour> {
public:
    static constexpr int kMaxHitSounds = 4; // hit sounds heard at once at most
    static constexpr float kHitSoundWindow = 0.3f;
    // Children of the template that show the colour's worth by text and shape: the points multiplier
    // (a TextMesh, hidden on the plainest spider) and the ball the top colour drops.
    static constexpr std::string_view kMarkName = "Mark";
    static constexpr std::string_view kDropName = "DropMark";
    // The multiplier's text for a colour ("" for 0, "x2", "x3").
    static std::string markText(int color);

    hx::ObjectRef spiders;            // "Spiders", the holder of the places; found at start
    std::vector<hx::Sprite> textures; // one sprite per colour (template data)
    int color = 0;                    // 0, 1 or 2; higher is worth more
    int score = 25;                   // base points of a hit

    void start() override;                                            // colour by the combo, then SelectPlace
    void onCollisionEnter(const hx::Collision2D& collision) override; // hit by a ball
    bool call(std::string_view operation) override;                   // "MoveOut"
    void dumpFields(nlohmann::json& out) const override;

    void ChangeColor(int i);
    void SelectPlace(); // flies to a random free place
    hx::Routine MoveToPlace(hx::GameObject& place);
    void MoveOut();                          // leaves its place and flies off the top, then is gone
    hx::Routine StartAnim(hx::Vec3 ballPos); // the recoil of a hit
    // Counts one hit sound on the controller's bugSounds for kHitSoundWindow seconds. It runs on the
    // controller, so a spider that leaves or is destroyed meanwhile does not leave the count raised.
    static hx::Routine SoundsCounter(mainscript& controller);

    // The height curve of a spider's flight: from `from` at 0, up to from + 3 at 0.5, to `to` at 1,
    // level at both ends and smooth through the middle; it holds `to` after 1.
    static hx::AnimationCurve arc(float from, float to);

    bool leaving() const { return leaving_; }
    bool settled() const { return settled_; }

private:
    hx::Routine MoveOutCor();
    bool leaving_ = false;
    bool settled_ = false;
};
