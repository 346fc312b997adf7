#pragma once

// Drawing orders of balls: lower balls are drawn over higher ones.
namespace DrawingOrder {

inline constexpr int CenterBall = 100;
inline constexpr int EmptyPlaceholder = 20;
inline constexpr int FireBall = 10;

// The highest order the slot rule hands out. A slot at or below y = -10 (where the rule has no
// value) also gets it; no slot of the game sits there.
inline constexpr int MaxSlotOrder = 1000;

// The order of a ball placed in a cell or launcher slot at world height y: floor(100 / (y + 10)).
int forSlot(float y);

} // namespace DrawingOrder
