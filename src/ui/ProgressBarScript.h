#pragma once
#include "platform/GameObject.h"

namespace hx {
class UiSlider;
}

// The score bar of the level: full at the third star threshold, with markers for the first two
// thresholds placed along it when the scene starts. It follows the score itself, every frame: the
// score over the third threshold (play cannot see the interface, and nothing else moves the bar).
class ProgressBarScript : public hx::ComponentOf<ProgressBarScript, hx::Behaviour> {
public:
    static hx::Ref<ProgressBarScript> Instance; // the bar of the current level scene; none once it is gone

    hx::UiSlider* slider = nullptr; // the bar, on the same object
    float maxWidth = 1;             // the slider value of a full bar: its value as laid out, taken at start

    void UpdateDisplay(float x); // value = maxWidth * x, never above maxWidth
    void AddValue(float x);      // the current fraction plus x
    void ResetBar() { UpdateDisplay(0); }
    bool IsFull(); // a full bar answers true and is emptied
    void PrepareStars();
    // Draws each marker's star inside the bar and at least most of a star apart from the next, moving
    // only the drawing ("Mark" and "Reached"): the markers themselves keep their places.
    void SpreadMarks();
    static constexpr float kMarkSize = 26;
    // The drawn x of the three stars for markers at `at` on a bar of width barW, left to right.
    static void spreadMarks(float barW, const float at[3], float drawn[3]);

    // The part of the bar that is filled, 0..1.
    float fraction() const;
    // What the bar shows for this score: the score over the third threshold (empty without one).
    static float scoreFraction(int score, int star3);

    void start() override;
    void update() override;
    // After the board builder, which reads the level's thresholds, and after the controller's frame.
    int executionOrder() const override { return 40; }
};
