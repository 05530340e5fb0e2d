#include "shot/PlaneGen2.h"

namespace shot {

platform::PerRuntime<engine::Event<>> PlaneGen2::ResetPositionPlayer;

// Places its twin (PlaneGen1, which starts at local x 0) with k = -1.
const TwinTable PlaneGen2::kTable{2, "Ground1", /*playableFirstBuild=*/true, /*twinPlacementSign=*/-1,
                                  &PlaneGen2::ResetPositionPlayer};

}  // namespace shot
