#include "shot/PlaneGen1.h"

namespace shot {

platform::PerRuntime<engine::Event<>> PlaneGen1::ResetPositionPlayer;

// Places its twin (PlaneGen2, which starts at local x -width/2) with k = +1.
const TwinTable PlaneGen1::kTable{1, "Ground2", /*playableFirstBuild=*/false, /*twinPlacementSign=*/+1,
                                  &PlaneGen1::ResetPositionPlayer};

}  // namespace shot
