#pragma once
// A body's compound against a track mesh that stays put: most steps the body is nowhere near
// the mesh's triangles, and the pair's contact search then finds nothing and changes nothing.
// Such steps are told apart beforehand from boxes alone, so that the dispatcher passes them by
// with the same outcome. Private to src/engine/physics3d.
#include <btBulletDynamicsCommon.h>

namespace engine::physics3d {

class QuietPairs {
public:
    // Whether searching the pair this step would leave every manifold and search as it is:
    // the pair's search is made and the body's compound has not changed since it joined the
    // world; every child has its search, none with a contact point; the body's box lies well
    // inside the mesh's (so no child's search is dropped); and no triangle of the mesh lies
    // near the body's box (so none is examined).
    bool Quiet(const btBroadphasePair& pair);

private:
    btManifoldArray manifolds_;
};

}  // namespace engine::physics3d
