#pragma once
// A smoothing follow camera with a blur switch and a shake. Nothing in the game calls it yet;
// its frame update only acts while the shot game is Playing and something is followed.
#include "engine/core/Component.h"
#include "engine/core/Maths.h"
#include "engine/core/Ref.h"

namespace engine {
class BlurEffect;
class SceneObject;
}  // namespace engine

namespace shot {

class CameraController : public engine::Component {
public:
    engine::Ref<engine::SceneObject> playerTransform;  // what it follows; empty: it stays put
    engine::vec3 velocity{0.0f};                       // running velocity of the smoothing
    engine::vec3 originalDistance{0.0f};               // camera minus followed position at start
    float smoothTime = 0.1f;                           // seconds to reach the goal
    float shakeDuration = 0.1f;                        // shake budget
    float shakeAmount = 0.2f;                          // shake radius, world units
    float decreaseFactor = 0.3f;                       // how fast the budget is used up
    engine::vec3 originalPos{0.0f};                    // where the shake returns to
    engine::Ref<engine::BlurEffect> blurComp;          // the blur on this camera, taken at start
    float currentShakeDuration = 0.0f;                 // remaining shake budget

    // Switch the blur on / off (when there is one).
    void EnableBlur();
    void DisableBlur();
    // Jumps to the followed position plus originalDistance.
    void FixPosition();
    // Starts the shake: random offsets within shakeAmount until the budget is used up.
    void ShakeCamera();

protected:
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    engine::Routine CRShake();
};

}  // namespace shot
