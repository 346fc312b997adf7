#pragma once

// The three boosts the player can buy and spend.
enum class BoostType : int {
    FiveBallsBoost = 0, // five extra moves
    ColorBallBoost = 1, // a ball that bursts everything around where it stops
    FireBallBoost = 2,  // a ball that bursts what it passes
};
