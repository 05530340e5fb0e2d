#include "engine/physics3d/MeshRayGrid.h"

#include <BulletCollision/CollisionShapes/btOptimizedBvh.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace engine::physics3d {

namespace {

constexpr int kMaxCells = 9;            // cells a ray may cover before the tree walk is cheaper
constexpr int kMaxBoxCells = 64;        // cells a box query may cover
constexpr std::size_t kMaxLeaves = 512; // leaves passed from several cells, before sorting
constexpr int kMaxGridCells = 1 << 20;

// Hands the tree's triangle hits to the result as the world's ray test does for a mesh.
struct TriangleHits final : btTriangleRaycastCallback {
    TriangleHits(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& r,
                 const btCollisionObject& o, const btTransform& pose)
        : btTriangleRaycastCallback(from, to, r.m_flags), result(r), object(o), objectPose(pose) {}
    btScalar reportHit(const btVector3& hitNormalLocal, btScalar hitFraction, int partId, int triangleIndex) override {
        btCollisionWorld::LocalShapeInfo shapeInfo;
        shapeInfo.m_shapePart = partId;
        shapeInfo.m_triangleIndex = triangleIndex;
        const btVector3 hitNormalWorld = objectPose.getBasis() * hitNormalLocal;
        btCollisionWorld::LocalRayResult hit(&object, &shapeInfo, hitNormalWorld, hitFraction);
        return result.addSingleResult(hit, true);
    }
    btCollisionWorld::RayResultCallback& result;
    const btCollisionObject& object;
    btTransform objectPose;
};

// The corners of one triangle, read as the tree's own walk reads them.
void ReadTriangle(const btStridingMeshInterface& mesh, int partId, int triangleIndex, btVector3 (&corners)[3]) {
    const unsigned char *vertices, *indices;
    int vertexCount, stride, indexStride, faces;
    PHY_ScalarType vertexType, indexType;
    mesh.getLockedReadOnlyVertexIndexBase(&vertices, vertexCount, vertexType, stride, &indices, indexStride, faces,
                                          indexType, partId);
    const auto* triangle = reinterpret_cast<const unsigned int*>(indices + triangleIndex * indexStride);
    const btVector3& scaling = mesh.getScaling();
    for (int j = 2; j >= 0; --j) {
        const auto* v = reinterpret_cast<const float*>(vertices + static_cast<int>(triangle[j]) * stride);
        corners[j] = btVector3(v[0] * scaling.getX(), v[1] * scaling.getY(), v[2] * scaling.getZ());
    }
    mesh.unLockReadOnlyVertexBase(partId);
}

// Whether two quantized boxes overlap, edges touching: the tree walk's test, without its
// branch-free select.
inline bool Meets(const unsigned short* min1, const unsigned short* max1, const unsigned short* min2,
                  const unsigned short* max2) {
    return (min1[0] <= max2[0]) & (max1[0] >= min2[0]) & (min1[2] <= max2[2]) & (max1[2] >= min2[2]) &
           (min1[1] <= max2[1]) & (max1[1] >= min2[1]);
}

// Smallest shift that makes cells at least `size` quantized units wide.
int ShiftFor(double size) {
    int shift = 1;
    while (shift < 16 && static_cast<double>(1 << shift) < size) ++shift;
    return shift;
}

}  // namespace

MeshRayGrid::MeshRayGrid(btBvhTriangleMeshShape& tree) : tree_(&tree) {
    btOptimizedBvh* bvh = tree.getOptimizedBvh();
    if (!bvh || !bvh->isQuantized()) return;
    const btStridingMeshInterface* mesh = tree.getMeshInterface();
    for (int part = 0; part < mesh->getNumSubParts(); ++part) {
        const unsigned char *vertices, *indices;
        int vertexCount, stride, indexStride, faces;
        PHY_ScalarType vertexType, indexType;
        mesh->getLockedReadOnlyVertexIndexBase(&vertices, vertexCount, vertexType, stride, &indices, indexStride, faces,
                                               indexType, part);
        mesh->unLockReadOnlyVertexBase(part);
        if (vertexType != PHY_FLOAT || indexType != PHY_INTEGER) return;
    }
    const auto& nodes = bvh->getQuantizedNodeArray();
    // The array holds a spare node past the tree (zeroed, so it reads as a leaf); the root's
    // escape index counts the tree's nodes.
    const int used = nodes.size() == 0 ? 0 : nodes[0].isLeafNode() ? 1 : nodes[0].getEscapeIndex();
    double sumX = 0.0, sumZ = 0.0;
    int leafCount = 0;
    for (int i = 0; i < used; ++i) {
        if (!nodes[i].isLeafNode()) continue;
        sumX += nodes[i].m_quantizedAabbMax[0] - nodes[i].m_quantizedAabbMin[0];
        sumZ += nodes[i].m_quantizedAabbMax[2] - nodes[i].m_quantizedAabbMin[2];
        ++leafCount;
    }
    if (leafCount == 0) return;
    // Cells one to two leaves wide hold a handful of leaves each.
    shiftX_ = ShiftFor(sumX / leafCount);
    shiftZ_ = ShiftFor(sumZ / leafCount);
    auto cells = [&] { return ((0xffff >> shiftX_) + 1) * ((0xffff >> shiftZ_) + 1); };
    while (cells() > std::max(kMaxGridCells / 16, 4 * leafCount) && (shiftX_ < 16 || shiftZ_ < 16)) {
        if (shiftX_ <= shiftZ_ && shiftX_ < 16) ++shiftX_;
        else ++shiftZ_;
    }
    cellsX_ = (0xffff >> shiftX_) + 1;
    cellsZ_ = (0xffff >> shiftZ_) + 1;
    start_.assign(static_cast<std::size_t>(cellsX_) * cellsZ_ + 1, 0);
    auto each = [&](const btQuantizedBvhNode& n, auto&& call) {
        for (int z = n.m_quantizedAabbMin[2] >> shiftZ_; z <= n.m_quantizedAabbMax[2] >> shiftZ_; ++z)
            for (int x = n.m_quantizedAabbMin[0] >> shiftX_; x <= n.m_quantizedAabbMax[0] >> shiftX_; ++x)
                call(z * cellsX_ + x);
    };
    for (int i = 0; i < used; ++i)
        if (nodes[i].isLeafNode()) each(nodes[i], [&](int c) { ++start_[static_cast<std::size_t>(c) + 1]; });
    for (std::size_t c = 1; c < start_.size(); ++c) start_[c] += start_[c - 1];
    leaves_.resize(static_cast<std::size_t>(start_.back()));
    std::vector<int> fill(start_.begin(), start_.end() - 1);
    cells_.assign(start_.size() - 1, Cell{{0xffff, 0xffff, 0xffff}, {0, 0, 0}});
    corners_.reserve(static_cast<std::size_t>(leafCount) * 3);
    scaling_ = mesh->getScaling();
    for (int i = 0; i < used; ++i)
        if (nodes[i].isLeafNode()) {
            const btQuantizedBvhNode& n = nodes[i];
            const btVector3 low = bvh->unQuantize(n.m_quantizedAabbMin), high = bvh->unQuantize(n.m_quantizedAabbMax);
            const Leaf leaf{{n.m_quantizedAabbMin[0], n.m_quantizedAabbMin[1], n.m_quantizedAabbMin[2]},
                            {n.m_quantizedAabbMax[0], n.m_quantizedAabbMax[1], n.m_quantizedAabbMax[2]},
                            {low.x(), low.y(), low.z()},
                            {high.x(), high.y(), high.z()},
                            i, n.getPartId(), n.getTriangleIndex(), static_cast<int>(corners_.size())};
            btVector3 corners[3];
            ReadTriangle(*mesh, leaf.part, leaf.triangle, corners);
            corners_.insert(corners_.end(), corners, corners + 3);
            each(n, [&](int c) {
                leaves_[static_cast<std::size_t>(fill[c]++)] = leaf;
                Cell& cell = cells_[static_cast<std::size_t>(c)];
                for (int a = 0; a < 3; ++a) {
                    cell.boxMin[a] = std::min(cell.boxMin[a], leaf.boxMin[a]);
                    cell.boxMax[a] = std::max(cell.boxMax[a], leaf.boxMax[a]);
                }
            });
        }
    usable_ = true;
}

// The triangle of one leaf, as the tree's own walk hands it over. The corners were read when
// the grid was made; a mesh scaled since is read afresh.
void MeshRayGrid::ProcessLeaf(const Leaf& leaf, btTriangleCallback& callback) const {
    const btStridingMeshInterface& mesh = *tree_->getMeshInterface();
    btVector3 corners[3];
    if (mesh.getScaling() == scaling_) {
        const btVector3* kept = &corners_[static_cast<std::size_t>(leaf.corners)];
        corners[0] = kept[0];
        corners[1] = kept[1];
        corners[2] = kept[2];
    } else {
        ReadTriangle(mesh, leaf.part, leaf.triangle, corners);
    }
    callback.processTriangle(corners, leaf.part, leaf.triangle);
}

bool MeshRayGrid::CellRange(const btVector3& boxMin, const btVector3& boxMax, int maxCells, unsigned short* queryMin,
                            unsigned short* queryMax, int& x0, int& x1, int& z0, int& z1) const {
    const btOptimizedBvh& bvh = *tree_->getOptimizedBvh();
    bvh.quantizeWithClamp(queryMin, boxMin, 0);
    bvh.quantizeWithClamp(queryMax, boxMax, 1);
    x0 = queryMin[0] >> shiftX_;
    x1 = queryMax[0] >> shiftX_;
    z0 = queryMin[2] >> shiftZ_;
    z1 = queryMax[2] >> shiftZ_;
    return (x1 - x0 + 1) * (z1 - z0 + 1) <= maxCells;
}

template <class Pass, class Take>
bool MeshRayGrid::Walk(const unsigned short* queryMin, const unsigned short* queryMax, int x0, int x1, int z0, int z1,
                       Pass&& pass, Take&& take) const {
    auto cellMet = [&](std::size_t c) {
        return Meets(queryMin, queryMax, cells_[c].boxMin, cells_[c].boxMax);
    };
    if (x0 == x1 && z0 == z1) {
        const std::size_t c = static_cast<std::size_t>(z0) * cellsX_ + x0;
        if (!cellMet(c)) return true;
        for (int i = start_[c]; i < start_[c + 1]; ++i) {
            const Leaf& leaf = leaves_[static_cast<std::size_t>(i)];
            if (pass(leaf)) take(leaf);
        }
        return true;
    }
    // Several cells: the leaves that pass, merged into the tree's order, each once. Whether a
    // leaf passes does not depend on the order, only the callback's calls do.
    std::array<const Leaf*, kMaxLeaves> passed;
    std::size_t n = 0;
    for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x) {
            const std::size_t c = static_cast<std::size_t>(z) * cellsX_ + x;
            if (!cellMet(c)) continue;
            for (int i = start_[c]; i < start_[c + 1]; ++i) {
                const Leaf& leaf = leaves_[static_cast<std::size_t>(i)];
                if (!pass(leaf)) continue;
                if (n == passed.size()) return false;
                passed[n++] = &leaf;
            }
        }
    const auto end = passed.begin() + static_cast<std::ptrdiff_t>(n);
    std::sort(passed.begin(), end, [](const Leaf* a, const Leaf* b) { return a->node < b->node; });
    const Leaf* previous = nullptr;
    for (auto it = passed.begin(); it != end; ++it) {
        if (previous && (*it)->node == previous->node) continue;
        previous = *it;
        take(**it);
    }
    return true;
}

// The terms as the tree walk works them out for its ray: one sum for every mesh. (The walk's
// safe normalising differs only for rays too short for any cast to take.)
MeshRayGrid::Ray::Ray(const btVector3& a, const btVector3& b) : from(a), to(b) {
    btVector3 direction = to - from;
    direction.normalize();
    length = direction.dot(to - from);
    for (int i = 0; i < 3; ++i) {
        inverse[i] = direction[i] == btScalar(0.0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / direction[i];
        signs[i] = inverse[i] < btScalar(0.0);
    }
    noZeroPart = (from[0] != 0) & (from[1] != 0) & (from[2] != 0) & (to[0] != 0) & (to[1] != 0) & (to[2] != 0);
    boxMin = from;
    boxMax = from;
    boxMin.setMin(to);
    boxMax.setMax(to);
    span2 = (to - from).length2();
}

void PremakeLocalBox(const btTriangleIndexVertexArray& mesh) {
    // Each pass keeps the first corner furthest along its direction, starting from far behind,
    // and hands it back through an identity pose (turning a zero into +0), plus the margin.
    btScalar most[3], least[3];
    for (int a = 0; a < 3; ++a) most[a] = least[a] = -btScalar(BT_LARGE_FLOAT);
    bool any[6] = {};
    for (int part = 0; part < mesh.getNumSubParts(); ++part) {
        const unsigned char *vertices, *indices;
        int vertexCount, stride, indexStride, faces;
        PHY_ScalarType vertexType, indexType;
        mesh.getLockedReadOnlyVertexIndexBase(&vertices, vertexCount, vertexType, stride, &indices, indexStride, faces,
                                              indexType, part);
        mesh.unLockReadOnlyVertexBase(part);
        if (vertexType != PHY_FLOAT || indexType != PHY_INTEGER) return;
        const btVector3& scaling = mesh.getScaling();
        for (int t = 0; t < faces; ++t) {
            const auto* triangle = reinterpret_cast<const unsigned int*>(indices + t * indexStride);
            for (int j = 0; j < 3; ++j) {
                const auto* v = reinterpret_cast<const float*>(vertices + static_cast<int>(triangle[j]) * stride);
                const btScalar p[3] = {v[0] * scaling.getX(), v[1] * scaling.getY(), v[2] * scaling.getZ()};
                for (int a = 0; a < 3; ++a) {
                    if (p[a] > most[a]) most[a] = p[a], any[a] = true;
                    if (-p[a] > least[a]) least[a] = -p[a], any[3 + a] = true;
                }
            }
        }
    }
    btVector3 low(0, 0, 0), high(0, 0, 0);
    for (int a = 0; a < 3; ++a) {
        high[a] = (any[a] ? most[a] + btScalar(0) : btScalar(0)) + btScalar(0);
        low[a] = (any[3 + a] ? -least[a] + btScalar(0) : btScalar(0)) - btScalar(0);
    }
    mesh.setPremadeAabb(low, high);
}

bool IsIdentity(const btTransform& pose) {
    const btMatrix3x3& b = pose.getBasis();
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            if (b[r][c] != btScalar(r == c ? 1 : 0)) return false;
    return pose.getOrigin() == btVector3(0, 0, 0);
}

bool MeshRayGrid::Cast(const Ray& ray, const btCollisionObject& object, bool identityPose,
                       btCollisionWorld::RayResultCallback& result) const {
    if (!usable_) return false;
    const btTransform& pose = object.getWorldTransform();
    // No change of frame when it would leave the ends as they are, to the bit (the frame's sums
    // could flip the sign of a zero).
    const bool unmoved = identityPose && ray.noZeroPart;
    std::optional<Ray> moved;
    if (!unmoved) {
        const btTransform toLocal = pose.inverse();
        moved.emplace(toLocal * ray.from, toLocal * ray.to);
    }
    const Ray& local = unmoved ? ray : *moved;
    if (local.span2 < SIMD_EPSILON * SIMD_EPSILON) return false;
    const btVector3 &source = local.from, &target = local.to;
    const btVector3 &boxMin = local.boxMin, &boxMax = local.boxMax;
    unsigned short queryMin[3], queryMax[3];
    int x0, x1, z0, z1;
    if (!CellRange(boxMin, boxMax, kMaxCells, queryMin, queryMax, x0, x1, z0, z1)) return false;
    // The triangle test is set up for the first leaf that passes; most casts pass none.
    std::optional<TriangleHits> hits;
    auto take = [&](const Leaf& leaf) {
        if (!hits) {
            hits.emplace(source, target, result, object, pose);
            hits->m_hitFraction = result.m_closestHitFraction;
        }
        ProcessLeaf(leaf, *hits);
    };
    auto met = [&](const Leaf& leaf) {
        if (!Meets(queryMin, queryMax, leaf.boxMin, leaf.boxMax)) return false;
        const btVector3 bounds[2] = {btVector3(leaf.low[0], leaf.low[1], leaf.low[2]),
                                     btVector3(leaf.high[0], leaf.high[1], leaf.high[2])};
        btScalar param = 1.0;
        return btRayAabb2(source, local.inverse, local.signs, bounds, param, 0.0f, local.length);
    };
    return Walk(queryMin, queryMax, x0, x1, z0, z1, met, take);
}

bool MeshRayGrid::Overlap(const btVector3& boxMin, const btVector3& boxMax, btTriangleCallback& callback) const {
    if (!usable_) return false;
    unsigned short queryMin[3], queryMax[3];
    int x0, x1, z0, z1;
    if (!CellRange(boxMin, boxMax, kMaxBoxCells, queryMin, queryMax, x0, x1, z0, z1)) return false;
    auto met = [&](const Leaf& leaf) {
        return Meets(queryMin, queryMax, leaf.boxMin, leaf.boxMax);
    };
    return Walk(queryMin, queryMax, x0, x1, z0, z1, met, [&](const Leaf& leaf) { ProcessLeaf(leaf, callback); });
}

bool MeshRayGrid::MayMeet(const btVector3& boxMin, const btVector3& boxMax) const {
    if (!usable_) return true;
    unsigned short queryMin[3], queryMax[3];
    int x0, x1, z0, z1;
    if (!CellRange(boxMin, boxMax, kMaxBoxCells, queryMin, queryMax, x0, x1, z0, z1)) return true;
    for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x) {
            const std::size_t c = static_cast<std::size_t>(z) * cellsX_ + x;
            if (!Meets(queryMin, queryMax, cells_[c].boxMin, cells_[c].boxMax)) continue;
            for (int i = start_[c]; i < start_[c + 1]; ++i)
                if (Meets(queryMin, queryMax, leaves_[static_cast<std::size_t>(i)].boxMin,
                          leaves_[static_cast<std::size_t>(i)].boxMax))
                    return true;
        }
    return false;
}

namespace {

// The three parts (the fourth is padding, possibly never set).
bool SameBox(const btVector3& a, const btVector3& b) { return a.x() == b.x() && a.y() == b.y() && a.z() == b.z(); }

}  // namespace

MeshTree::MeshTree(btStridingMeshInterface* mesh, bool quick) : btBvhTriangleMeshShape(mesh, true, !quick) {
    if (quick) {
        built_ = std::make_unique<BuiltTree>();
        built_->Build(*mesh, m_localAabbMin, m_localAabbMax);
        setOptimizedBvh(built_.get(), btVector3(1, 1, 1));
    }
    btTriangleMeshShape::getAabb(btTransform::getIdentity(), identityMin_, identityMax_);
    keptLocalMin_ = m_localAabbMin;
    keptLocalMax_ = m_localAabbMax;
    keptMargin_ = getMargin();
}

void MeshTree::getAabb(const btTransform& pose, btVector3& aabbMin, btVector3& aabbMax) const {
    // The identity (a zero of either sign makes the same box, the extents being positive) from
    // the same local box and margin: the kept box. Anything else is worked out afresh.
    if (IsIdentity(pose) && SameBox(m_localAabbMin, keptLocalMin_) && SameBox(m_localAabbMax, keptLocalMax_) &&
        m_collisionMargin == keptMargin_) {
        aabbMin = identityMin_;
        aabbMax = identityMax_;
        return;
    }
    btTriangleMeshShape::getAabb(pose, aabbMin, aabbMax);
}

void MeshTree::processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                                   const btVector3& aabbMax) const {
    if (!grid || !grid->Overlap(aabbMin, aabbMax, *callback))
        btBvhTriangleMeshShape::processAllTriangles(callback, aabbMin, aabbMax);
}

}  // namespace engine::physics3d
