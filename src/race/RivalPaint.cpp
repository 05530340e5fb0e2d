/*
 * Picks a car whose body colour stands apart from colours already in use. DistinctCarChoice
 * measures each paint by its nearest taken colour, using PaintDistance for every pair.
 */
#include "race/RivalPaint.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace race {

float PaintDistance(const engine::Color& a, const engine::Color& b) {
    // The weighted sum of squares on 0..255 channels that leans red or blue by the mean red.
    const float meanRed = (a.r + b.r) * 0.5f * 255.0f;
    const float dr = (a.r - b.r) * 255.0f, dg = (a.g - b.g) * 255.0f, db = (a.b - b.b) * 255.0f;
    // Black against white: meanRed is 127.5, so the weights are about 2.5, 4 and 2.5, and the
    // result is about 765.
    return std::sqrt((2.0f + meanRed / 256.0f) * dr * dr + 4.0f * dg * dg + (2.0f + (255.0f - meanRed) / 256.0f) * db * db);
}

namespace {

float NearestTaken(const engine::Color& c, const std::vector<engine::Color>& taken) {
    float nearest = std::numeric_limits<float>::max();
    for (const engine::Color& t : taken) nearest = std::min(nearest, PaintDistance(c, t));
    return nearest;
}

}  // namespace

int DistinctCarChoice(const std::vector<engine::Color>& paints, int stored, const std::vector<engine::Color>& taken) {
    // An empty `taken` must stop here, because NearestTaken would give every paint the largest
    // float.
    if (stored < 0 || stored >= static_cast<int>(paints.size()) || taken.empty()) return stored;
    if (NearestTaken(paints[static_cast<std::size_t>(stored)], taken) >= kSamePaint) return stored;
    int best = stored;
    float bestGap = -1.0f;
    for (std::size_t i = 0; i < paints.size(); ++i) {
        const float gap = NearestTaken(paints[i], taken);
        // Strictly greater keeps the earlier index on a tie: gaps 40, 180, 180 give index 1.
        if (gap > bestGap) {
            bestGap = gap;
            best = static_cast<int>(i);
        }
    }
    return best;
}

}  // namespace race
