#pragma once
// Surface properties shared by the colliders that hold the same material. Changing a value
// here changes every collider that uses it, from the next physics step (or query) on.
#include <cstdint>

namespace engine {

class Surface2D {
public:
    Surface2D() = default;
    Surface2D(float friction, float bounce) { SetFriction(friction); SetBounce(bounce); }

    // Coulomb friction coefficient, >= 0 (negative values are taken as 0). Two touching
    // colliders use the square root of the product of theirs.
    float friction() const { return friction_; }
    void SetFriction(float friction);
    // Restitution, 0 (no bounce) to 1 (elastic); out-of-range values are clamped. Two touching
    // colliders use the larger of theirs. Impacts slower than 1 world unit/s never bounce.
    float bounce() const { return bounce_; }
    void SetBounce(float bounce);
    // Rises with every change; colliders compare it to know when to re-apply.
    std::uint32_t version() const { return version_; }

    static constexpr float kDefaultFriction = 0.4f;
    static constexpr float kDefaultBounce = 0.0f;

private:
    float friction_ = kDefaultFriction;
    float bounce_ = kDefaultBounce;
    std::uint32_t version_ = 1;
};

}  // namespace engine
