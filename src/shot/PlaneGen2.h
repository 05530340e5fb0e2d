#pragma once
// The terrain segment on the object tagged "Ground2": the first playable segment, with a start
// platform of width startPointSize on which the ball starts; its rebuilt segments start at
// local x -width/2.
#include "engine/core/Event.h"
#include "platform/PerRuntime.h"
#include "shot/TerrainSegment.h"

namespace shot {

class PlaneGen2 final : public TerrainSegment {
public:
    // Raised just before an out-of-view ball is put back on this segment's platform; one
    // event per runtime (`ResetPositionPlayer.Of(runtime)`).
    static platform::PerRuntime<engine::Event<>> ResetPositionPlayer;
    static const TwinTable kTable;

    PlaneGen2() : TerrainSegment(kTable) {}
};

}  // namespace shot
