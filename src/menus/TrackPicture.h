#pragma once
// Track pictures for the menus, drawn from a track's own centre line: the closed road as a
// smooth ribbon on the track's ground colour, fitted into the picture with a margin, and the
// start marked. Also the soft backdrop behind the track page.
#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Maths.h"
#include "engine/render/Draw2D.h"

namespace menus {

struct TrackPictureStyle {
    engine::Color groundTop, groundBottom;  // background gradient
    engine::Color road, edge, start;
    float roadWidth = 9.0f;   // pixels
    float edgeWidth = 2.5f;   // pixels on each side of the road
};

// The closed loop `points` (ground x, z) fitted into a w × h picture; `start` is the index of
// the point nearest the start line.
std::shared_ptr<engine::Image> DrawTrackPicture(const std::vector<engine::vec2>& points, int width, int height,
                                                const TrackPictureStyle& style, int start = 0);
// A vertical gradient, bottom to top.
std::shared_ptr<engine::Image> DrawGradient(int width, int height, engine::Color bottom, engine::Color top);

}  // namespace menus
