#pragma once
// Made by tools/art/preview_balls.py from data/art/tut_mode_*.svg; run it again when they change.
#include <cstddef>
#include <span>

// A ball of a mode picture: its centre and radius in the picture's own pixels (x right, y down
// from the top left corner) and which of the picture's colours it has (0 the first one seen; -1 a
// target star drawn over the balls).
struct PreviewBall {
    float x, y, r;
    int colour;
};

inline constexpr PreviewBall kModeVerticalBalls[] = {
    {46.00f, 30.00f, 17.00f, 0},   {80.00f, 30.00f, 17.00f, 0},   {114.00f, 30.00f, 17.00f, 1},
    {148.00f, 30.00f, 17.00f, 1},  {182.00f, 30.00f, 17.00f, 2},  {216.00f, 30.00f, 17.00f, 2},
    {250.00f, 30.00f, 17.00f, 3},  {284.00f, 30.00f, 17.00f, 3},  {318.00f, 30.00f, 17.00f, 1},
    {352.00f, 30.00f, 17.00f, 1},  {97.00f, 59.58f, 17.00f, 1},   {131.00f, 59.58f, 17.00f, 1},
    {165.00f, 59.58f, 17.00f, 2},  {199.00f, 59.58f, 17.00f, 2},  {233.00f, 59.58f, 17.00f, 3},
    {267.00f, 59.58f, 17.00f, 3},  {301.00f, 59.58f, 17.00f, 0},  {335.00f, 59.58f, 17.00f, 0},
    {114.00f, 89.16f, 17.00f, 0},  {148.00f, 89.16f, 17.00f, 0},  {182.00f, 89.16f, 17.00f, 1},
    {216.00f, 89.16f, 17.00f, 1},  {46.00f, 28.00f, 10.00f, -1},  {114.00f, 28.00f, 10.00f, -1},
    {182.00f, 28.00f, 10.00f, -1}, {250.00f, 28.00f, 10.00f, -1}, {318.00f, 28.00f, 10.00f, -1},
    {200.00f, 256.00f, 17.00f, 0},
};
inline constexpr PreviewBall kModeRoundedBalls[] = {
    {262.00f, 140.00f, 18.00f, 0}, {250.16f, 176.44f, 18.00f, 1}, {219.16f, 198.97f, 18.00f, 2},
    {180.84f, 198.97f, 18.00f, 3}, {149.84f, 176.44f, 18.00f, 4}, {138.00f, 140.00f, 18.00f, 0},
    {149.84f, 103.56f, 18.00f, 1}, {180.84f, 81.03f, 18.00f, 2},  {219.16f, 81.03f, 18.00f, 3},
    {250.16f, 103.56f, 18.00f, 4},
};
inline constexpr PreviewBall kModeAnimalsBalls[] = {
    {46.00f, 34.00f, 17.00f, 0},  {114.00f, 34.00f, 17.00f, 1}, {148.00f, 34.00f, 17.00f, 1},
    {182.00f, 34.00f, 17.00f, 2}, {250.00f, 34.00f, 17.00f, 0}, {284.00f, 34.00f, 17.00f, 0},
    {318.00f, 34.00f, 17.00f, 1}, {352.00f, 34.00f, 17.00f, 1}, {97.00f, 63.58f, 17.00f, 1},
    {131.00f, 63.58f, 17.00f, 2}, {199.00f, 63.58f, 17.00f, 0}, {233.00f, 63.58f, 17.00f, 0},
    {267.00f, 63.58f, 17.00f, 1}, {335.00f, 63.58f, 17.00f, 2}, {114.00f, 93.16f, 17.00f, 0},
    {148.00f, 93.16f, 17.00f, 1}, {216.00f, 93.16f, 17.00f, 2}, {250.00f, 93.16f, 17.00f, 2},
};

// The balls of each mode's picture, in the order of the modes.
inline constexpr std::span<const PreviewBall> kPreviewBalls[] = {kModeVerticalBalls, kModeRoundedBalls,
                                                                 kModeAnimalsBalls};
inline constexpr std::size_t kMostPreviewBalls = 28;
