#pragma once
// Rivals the player can tell apart: a computer slot keeps its stored car unless that car's body
// is near the colour of a person's car, and then takes the car of its slot that stands furthest
// from every person's colour.
#include <vector>

#include "engine/core/Color.h"

namespace race {

// How far apart two colours look, 0 (the same) to about 765 (black and white); weighted by what
// the eye tells apart best, so two yellows are near and yellow and orange are not.
float PaintDistance(const engine::Color& a, const engine::Color& b);

// Colours nearer than this are the same colour to a player glancing at the grid or the minimap.
constexpr float kSamePaint = 100.0f;

// The car (index into `paints`) a computer slot races: `stored` when it is clear of every colour
// in `taken`, otherwise the furthest from them (the first on a tie). `stored` out of range or no
// paints known: `stored` unchanged (the caller's own checks apply).
int DistinctCarChoice(const std::vector<engine::Color>& paints, int stored, const std::vector<engine::Color>& taken);

}  // namespace race
