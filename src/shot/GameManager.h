#pragma once
// The shot game's one state holder: the state machine (Prepare, Playing, GameOver), the
// state-change event the screens follow, the end of a game when the ball has no strokes left,
// the restart by reloading the scene, the current wind with the falling particles that drift
// with it, and the tuning record that the ball, the camera, the wind indicator and the
// terrain read through GameManager::Instance(runtime).
#include <memory>

#include "engine/core/Color.h"
#include "engine/core/Layers.h"
#include "engine/core/Ref.h"
#include "platform/GameState.h"
#include "platform/PerRuntime.h"
#include "platform/ShotGameView.h"
#include "platform/SingleInstance.h"

namespace engine {
class Material;
class ParticleSystem;
class SceneObject;
}  // namespace engine

namespace shot {

class PlayerController;

class GameManager : public platform::ShotGameView {
public:
    using GameState = platform::GameState;

    // The runtime's live manager (`Instance(runtime)`): set at creation, empty once that
    // manager is destroyed.
    static platform::SingleInstance<GameManager> Instance;
    // GameStateChanged (raised on every real change of the state) is the view's.
    // Set by RestartGame: the next scene's manager starts playing at once; cleared when another
    // scene is built before it. One per runtime, false in a new one.
    static platform::PerRuntime<bool> isRestart;

    // --- Tuning record (scene values; defaults as constructed) ----------------------------
    int targetFrameRate = 30;        // frames per second asked of the platform at start
    int len = 10000;                 // segments start at height len / 2 and reach down by len
    float width = 100.0f;            // world units across a segment; the camera overwrites it
    int levelComplicated = 10;       // surface points of a segment outside its hole
    float minSlope = -5.0f;          // lowest random height offset of a surface point
    float maxSlope = 5.0f;           // highest random height offset of a surface point
    float holeWidth = 2.0f;          // world units; also the landing platform's width
    float holeHeight = 3.0f;         // world units
    int complicatedOfHole = 5;       // points per half of a hole profile
    float startPointSize = 5.0f;     // width of the first segment's start platform
    std::shared_ptr<engine::Material> spriteMaterial;  // given to each segment mesh when set
    engine::Ref<engine::SceneObject> holeCheckPoint;   // marker moved under each new hole
    float checkPointBelow = 0.0f;    // world units the marker sits below a hole's lowest point
    engine::Color isNotMoving;       // aim-arrow colour while a launch is not possible
    engine::Color isMoving;          // aim-arrow colour while a launch is possible
    float force = 200.0f;            // launch force per world unit of drag
    float checkRate = 0.2f;          // seconds between two rest checks of the ball
    engine::Ref<engine::SceneObject> dragArrow;      // the visible aim arrow ("Body", "Head")
    engine::Ref<engine::SceneObject> targetArrow;    // where the arrow's head is drawn
    engine::Ref<engine::SceneObject> inviArrow;      // invisible arrow turning with the drag
    engine::Ref<engine::SceneObject> targetInArrow;  // point on it giving the launch direction
    engine::Ref<engine::SceneObject> checkGround;    // probe point of the ground test
    float checkGroundRadius = 0.1f;  // world units
    engine::LayerMask groundLayer = 0;  // layers that count as ground
    float friction = 0.03f;          // of the ball's physics material
    float bounciness = 0.2f;         // of the ball's physics material
    int numberOfStroke = 5;          // strokes at the start of a game
    int strokeAdd = 3;               // strokes added for each completed hole
    float minWindForce = 0.0f;       // smallest wind magnitude
    float maxWindForce = 0.0f;       // largest wind magnitude
    float bodyXscale = 0.2f;         // wind-arrow length per unit of wind
    float smoothTime = 2.0f;         // seconds of the camera's pan to the next segment
    float distanceBottoCam = 15.0f;  // camera height above the middle of the current surface
    float minFallingSpeed = -20.0f;  // lower bound of the falling particles' vertical speed
    float maxFallingSpeed = 5.0f;    // upper bound of it while there is wind
    float ratioWithWindForce = 1.0f; // from wind to the particles' horizontal drift
    engine::Ref<PlayerController> playerController;  // read by the screens for the strokes left
    engine::Ref<engine::ParticleSystem> fallingEffect;  // the wind-driven falling particles

    // --- Wind ------------------------------------------------------------------------------
    // The current wind, written by the terrain for every new segment; positive pushes the ball
    // towards negative x.
    float windForce = 0.0f;
    // The wind last applied to the falling particles.
    float curWindForce = 0.0f;

    // --- State -----------------------------------------------------------------------------
    GameState gameState() const override { return gameState_; }
    // Strokes left of playerController; -1 without one.
    int strokesLeft() const override;
    // Stores a different value and raises GameStateChanged(new, old); an equal one does nothing.
    void SetGameState(GameState value);

    // Enters Prepare: the ball's controller off, the arrow hidden; straight on to Playing
    // after a restart.
    void PrepareGame();
    // Enters Playing: the music starts, the ball's controller is enabled.
    void StartGame() override;
    // Stops the music, plays the game-over sound, enters GameOver, the ball's controller off.
    void GameOver() override;
    // While Playing: the ball's death is announced at once (the screenshot, then GameOver),
    // as when its strokes run out; the report's "ended_by" says "player".
    void EndGame() override;
    // Reloads the scene after `delay` game seconds; the new scene plays at once.
    void RestartGame(float delay) override;
    // Handler of PlayerController::PlayerDied: ends the game.
    void PlayerController_PlayerDied();
    // Called by the terrain when the ball drops into a hole (after the score's addition): the
    // players' progress (holes sunk, the best game's holes) goes to the game services.
    void HoleSunk();
    int holesThisGame() const { return holesThisGame_; }

protected:
    void OnCreate() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    engine::Routine CRRestartGame(float delay);
    void SetBallControl(bool enabled);
    void HideArrow();
    void UpdateFallingEffect();

    GameState gameState_ = GameState::Prepare;
    bool endedByPlayer_ = false;
    int holesThisGame_ = 0;
};

}  // namespace shot
