#pragma once
// A circle collider: the ball of the shot game.
#include "engine/physics2d/Shape2D.h"

namespace engine {

class Circle2D : public Shape2D {
public:
    // World units before scale (0.5 by default); scaled by the larger of the object's x and y
    // scale. A radius <= 0 gives no shape (and a warning).
    float radius() const { return radius_; }
    void SetRadius(float radius);

protected:
    void BuildShapes(physics2d_detail::ShapeSink& out, const vec2& scale, bool solidBody) override;
    bool ContainsLocal(const vec2& point, const vec2& scale) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace engine
