#pragma once
// The terrain segment on the object tagged "Ground1". Its first build is a preview without a
// platform, shown where the scene put it until the first hole is completed; from then on its
// rebuilt segments start at local x `a`.x (0).
#include "engine/core/Event.h"
#include "platform/PerRuntime.h"
#include "shot/TerrainSegment.h"

namespace shot {

class PlaneGen1 final : public TerrainSegment {
public:
    // Raised just before an out-of-view ball is put back on this segment's platform; one
    // event per runtime (`ResetPositionPlayer.Of(runtime)`).
    static platform::PerRuntime<engine::Event<>> ResetPositionPlayer;
    static const TwinTable kTable;

    PlaneGen1() : TerrainSegment(kTable) {}
};

}  // namespace shot
