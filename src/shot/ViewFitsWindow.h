#pragma once
// Keeps the shot game's orthographic view fitted to the window as it is resized: the view stays
// as wide in the world as when the scene was built (the terrain is laid out for that width) and
// keeps its bottom edge; a taller window shows more sky above, a wider one more to the sides.
// What rides at the view's top (the wind box, the falling flakes) rises with it; a rider may
// follow only a share of the rise (the sun, which comes down the sky clear of a tall window's
// cards).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
class SceneObject;
}  // namespace engine

namespace shot {

class CameraFollow;

class ViewFitsWindow : public engine::Component {
public:
    engine::Ref<engine::Camera> cam;
    engine::Ref<CameraFollow> follow;
    float framingHalfHeight = 5.0f;  // a landscape view's half height: never shorter than it
    struct Rider {
        engine::Ref<engine::SceneObject> object;  // a child of the camera
        float share = 1.0f;                       // of the view's rise it follows: 1 stays at the top
    };
    std::vector<Rider> riders;

    // The half height for a window of `aspect` (width over height), keeping `worldWidth`.
    float HalfHeightFor(float aspect) const;
    // The first call takes the view as built; later ones refit when the window's shape changed.
    void Fit();
    float worldWidth() const { return worldWidth_; }

protected:
    void OnFrame() override { Fit(); }

private:
    float worldWidth_ = 0.0f;  // world units across, kept
    float fittedAspect_ = 0.0f;
};

}  // namespace shot
