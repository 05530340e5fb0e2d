/*
 * Derives the on-road flag and the distance for the basic Update from a path follower; without a
 * track the car counts as on the road.
 */
#include "race/ProgressWatch.h"

#include <cmath>

#include "platform/racingkit/PathFollower.h"
#include "platform/racingkit/TrackCircuit.h"

namespace race {

float ProgressWatch::Update(const platform::PathFollower& path, float seconds) {
    const platform::TrackCircuit* track = path.track();
    const bool onRoad =
        !track || std::abs(path.lateralOffset()) <= track->HalfWidthAt(path.pathDistance()) + kOffRoadMargin;
    return Update(path.travelled(), onRoad, seconds);
}

}  // namespace race
