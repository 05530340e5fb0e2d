#pragma once
// A player for headless runs and demos (`--bot`): it starts the game, aims at the hole taking
// slope and wind into account, and presses, drags and releases through the same input path
// as a person (the pointer and "Fire1"), and restarts after game over.
//
// Aiming: for launch angles a few degrees apart it solves for the launch speed whose flight
// passes through the hole's opening, with the game's own integration (the physics' fixed step,
// gravity, the wind's per-frame push), then flies each candidate against the terrain's
// outline to see what it meets first. It picks the slowest launch that drops into the hole and
// still does when angle and speed are a little off; without one, the launch that comes
// nearest. After each launch it compares the real flight with the predicted one and keeps a
// correction for the wind's push.
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Maths.h"
#include "engine/input/Input.h"
#include "shot/Remembered.h"

namespace engine {
class Body2D;
class Runtime;
}  // namespace engine

namespace shot {

class CameraFollow;
class PlayerController;

// What the aim needs to know, in world units and seconds.
struct AimProblem {
    engine::vec2 ball{0.0f};
    float radius = 0.35f;
    engine::vec2 gravity{0.0f, -9.81f};
    engine::vec2 wind{0.0f};     // acceleration the wind gives the ball in the air
    float mass = 1.0f;           // kg
    float force = 200.0f;        // launch force per unit of drag
    float fixedDt = 0.02f;       // physics step, seconds
    float viewLeft = -1e9f;      // the ball is put back when its centre leaves [left, right]
    float viewRight = 1e9f;
    std::vector<std::pair<engine::vec2, engine::vec2>> ground;  // surface edges, world
    std::vector<char> holeEdge;  // per edge: part of the target hole
    engine::vec2 rimLeft{0.0f}, rimRight{0.0f};  // the target hole's rims
};

struct AimResult {
    engine::vec2 velocity{0.0f};  // launch velocity, world units per second
    float dragLength = 0.0f;      // world units of drag that give it
    engine::vec2 direction{1.0f, 0.0f};
    bool intoHole = false;        // the predicted flight drops into the hole
    bool robust = false;          // ... and still does a little off
    engine::vec2 landing{0.0f};   // where the flight first meets the ground (predicted)
};

// Chooses a launch (see above). Pure: depends on `problem` only.
AimResult Aim(const AimProblem& problem);

// Flies a launch with the game's integration; the first contact (or leaving the view) ends it.
struct Flight {
    bool contact = false;   // met the ground (false: left the view or the time ran out)
    bool intoHole = false;  // the contact is inside the target hole
    engine::vec2 point{0.0f};  // ball centre at the end
    int steps = 0;
};
Flight Fly(const AimProblem& problem, engine::vec2 velocity, int maxSteps = 400);

class ShotBot : public engine::Component {
public:
    // Whether scenes add the bot; `--bot` switches it on for the run.
    static void Enable(engine::Runtime& runtime);
    static bool Enabled(engine::Runtime& runtime);

    float startDelay = 0.5f;    // seconds in Prepare before it starts the game
    float restartDelay = 1.0f;  // seconds after game over before it restarts
    float thinkTime = 0.3f;     // seconds the ball must be launchable before it aims
    int dragFrames = 10;        // frames the drag takes from press to the end point

    int shots() const { return shots_; }
    // The aim problem as the scene stands now (the ball, the current hole, the terrain).
    std::optional<AimProblem> Observe() const;

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFrame() override;

private:
    // Writes the bot's hand into the input feed each frame.
    class Hand final : public engine::InputSource {
    public:
        void Poll(engine::InputFeed& feed, std::int64_t frame) override;
        engine::vec2 pointer{0.0f};
        bool down = false;
        bool active = false;  // only then does the hand touch the feed
    };
    void Play();
    void Learn();

    enum class Phase { Waiting, Dragging, Flying };
    Hand hand_;
    Phase phase_ = Phase::Waiting;
    double since_ = -1.0;       // game time a waiting condition began
    bool restartAsked_ = false;
    int dragFrame_ = 0;
    engine::vec2 from_{0.0f}, to_{0.0f};  // the drag in screen pixels
    int shots_ = 0;
    // Learning: the flight predicted for the last launch, and when it was launched.
    AimProblem last_;
    engine::vec2 launchVelocity_{0.0f};
    double launchTime_ = 0.0;
    bool watching_ = false;
    RememberedTagged ball_{"Player"};
};

}  // namespace shot
