// The shot game's scene, "Main": the camera (first, so the view's width is in the tuning record
// before the terrain builds), the manager and its tuning, the ground registry and the three
// terrain segments, the ball with its aim arrows, the hole marker, the backdrop and its theme
// painter, the falling particles, the wind indicator and the sun. A restart reloads it.
//
// Depths (the camera looks along +z from z 0): arrows 4, ball 4.5, live ground 5, third
// segment 10, falling particles 20, backdrop 40, sun 80.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "scenes/MainScene.h"
#include "engine/base/DataFolder.h"
#include "scenes/MainSceneFeedback.h"
#include "engine/app/PlayScreen.h"
#include "engine/core/Runtime.h"
#include "engine/physics2d/Body2D.h"
#include "engine/physics2d/Circle2D.h"
#include "engine/render/Animator.h"
#include "engine/render/BlurEffect.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshDrawer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Pictures.h"
#include "engine/render/SpriteDrawer.h"
#include "engine/render/TrailDrawer.h"
#include "platform/GameServices.h"
#include "platform/ViewQueries.h"
#include "progress/AndroidBackButtonHandler.h"
#include "progress/CharacterCatalog.h"
#include "progress/ScoreManager.h"
#include "scenes/Palette.h"
#include "scenes/RunManagers.h"
#include "scenes/Scenes.h"
#include "scenes/ShotScreens.h"
#include "scenes/ShotScreensParts.h"
#include "shot/BackGroundScrollerController.h"
#include "shot/BackgroundGenerator.h"
#include "shot/CameraController.h"
#include "shot/CameraFollow.h"
#include "shot/CoinController.h"
#include "shot/GameManager.h"
#include "shot/GroundManager.h"
#include "shot/PlaneGen1.h"
#include "shot/PlaneGen2.h"
#include "shot/PlaneGen3.h"
#include "shot/PlayerController.h"
#include "shot/ShotBot.h"
#include "shot/SimpleRotation.h"
#include "shot/ViewFitsWindow.h"
#include "shot/WindArrow.h"

namespace scenes {

namespace {

using engine::Color;
using engine::vec2;
using engine::vec3;

// --- The scene's values -----------------------------------------------------------------------
constexpr float kCameraHalfHeight = 11.0f;  // the view is 22 units high: the deepest first hole stays in view
constexpr int kLen = 10000;  // segments start at height kLen / 2
namespace colours = palette::shotgame;

// The themes, read once per run and kept across reloads (the pictures take a moment to draw).
class ShotThemes final : public engine::Service {
public:
    std::vector<shot::BackgroundType> themes;
    static const std::vector<shot::BackgroundType>& Of(engine::Runtime& rt) {
        auto* cache = rt.GetService<ShotThemes>();
        if (!cache) {
            cache = rt.AddService<ShotThemes>();
            cache->themes = shot::LoadThemes(engine::DataPath("shot_themes.json"), rt.log());
        }
        return cache->themes;
    }
};

// Hands the score total to the game services' leaderboard when a game ends.
class ScoreReporter final : public engine::Component {
protected:
    void OnEnabled() override {
        shot::GameManager::GameStateChanged.Of(runtime()).Add(this, &ScoreReporter::OnGameState);
    }
    void OnDisabled() override {
        shot::GameManager::GameStateChanged.Of(runtime()).Remove(this, &ScoreReporter::OnGameState);
    }

private:
    void OnGameState(platform::GameState now, platform::GameState) {
        if (now != platform::GameState::GameOver) return;
        if (const auto* score = progress::ScoreManager::Instance(runtime())) platform::GameServices::Of(runtime()).ReportScore(score->Score());
    }
};

// Keeps the backdrop at a fixed height in the view as the camera settles on higher or lower
// ground, so the hills never sink out of sight.
class BackdropHeight final : public engine::Component {
public:
    float offset = -7.0f;  // world units from the camera's height
protected:
    void OnLateFrame() override {
        if (const engine::Camera* cam = engine::Camera::main(runtime())) {
            vec3 p = transform()->position();
            p.y = cam->transform()->position().y + offset;
            transform()->SetPosition(p);
        }
    }

private:
};

// --- Pictures drawn for this scene -----------------------------------------------------------

// Coverage of a pixel by a shape given as an inside test, 4 × 4 samples.
template <class Inside>
void Cover(engine::Image& img, Inside inside, Color color) {
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            int n = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) n += inside(x + (sx + 0.5f) / 4.0f, y + (sy + 0.5f) / 4.0f) ? 1 : 0;
            if (n == 0) continue;
            const float a = color.a * static_cast<float>(n) / 16.0f;
            std::uint8_t* p = img.at(x, y);
            const float da = p[3] / 255.0f, oa = a + da * (1.0f - a);
            const float src[3] = {color.r, color.g, color.b};
            for (int k = 0; k < 3; ++k)
                p[k] = static_cast<std::uint8_t>(std::clamp((src[k] * a + p[k] / 255.0f * da * (1.0f - a)) / oa, 0.0f, 1.0f) * 255.0f + 0.5f);
            p[3] = static_cast<std::uint8_t>(std::clamp(oa, 0.0f, 1.0f) * 255.0f + 0.5f);
        }
}

// A transparent picture whose pixels carry white, so filtered edges never darken.
std::shared_ptr<engine::Image> Blank(int w, int h, std::uint8_t alpha = 0) {
    auto img = std::make_shared<engine::Image>(w, h);
    for (std::size_t i = 0; i < img->pixels.size(); i += 4) {
        img->pixels[i] = img->pixels[i + 1] = img->pixels[i + 2] = 255;
        img->pixels[i + 3] = alpha;
    }
    return img;
}

// An arrow head pointing right (+x), with a darker rim so it reads on light skies.
std::shared_ptr<engine::Image> HeadPicture(int size) {
    auto img = Blank(size, size);
    const float s = static_cast<float>(size);
    auto tri = [&](float inset) {
        const vec2 a(inset * 1.2f, inset), b(s - inset * 2.0f, s * 0.5f), c(inset * 1.2f, s - inset);
        return [=](float x, float y) {
            auto side = [](vec2 p, vec2 q, vec2 r) { return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x); };
            const vec2 p(x, y);
            const float d1 = side(a, b, p), d2 = side(b, c, p), d3 = side(c, a, p);
            return (d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0);
        };
    };
    Cover(*img, tri(s * 0.06f), colours::kArrowRim);
    Cover(*img, tri(s * 0.16f), Color::White());
    return img;
}

// The ball: a white disc shaded towards the bottom right, with a highlight at the top left.
// White parts take the theme's ball colour.
std::shared_ptr<engine::Image> BallPicture(int size) {
    auto img = Blank(size, size);
    const float r = size * 0.5f - 1.0f, c = size * 0.5f;
    Cover(*img, [&](float x, float y) { return std::hypot(x - c, y - c) <= r; }, colours::kBallRim);
    // Body: shaded by the direction to the light, a few rings of decreasing darkness.
    for (int k = 0; k < 6; ++k) {
        const float t = k / 5.0f;
        const float rr = r * (0.93f - 0.16f * t);
        const vec2 centre(c - r * 0.18f * t, c + r * 0.18f * t);
        const float g = 0.80f + 0.2f * t;
        Cover(*img, [&](float x, float y) { return std::hypot(x - centre.x, y - centre.y) <= rr; }, Color(g, g, g, 1.0f));
    }
    const vec2 hl(c - r * 0.38f, c + r * 0.38f);
    Cover(*img, [&](float x, float y) { return std::hypot(x - hl.x, y - hl.y) <= r * 0.2f; }, colours::kBallHighlight);
    return img;
}

// The shot world's own costly pictures: the ball and the arrow heads.
const std::vector<shotscreens::NamedPicture>& WorldPictures() {
    static const std::vector<shotscreens::NamedPicture> pictures = {
        {"ball128", [] { return BallPicture(128); }},
        {"head96", [] { return HeadPicture(96); }},
        {"head64", [] { return HeadPicture(64); }},
    };
    return pictures;
}

engine::SceneObject* Sprite(engine::Runtime& rt, const char* name, engine::Transform* parent,
                            std::shared_ptr<const engine::Image> image, float pixelsPerUnit, vec3 localPosition,
                            vec2 pivot = vec2(0.5f), int order = 0, Color color = Color::White()) {
    auto* o = rt.CreateObject(name, parent);
    o->transform()->SetLocalPosition(localPosition);
    auto* sr = o->AddComponent<engine::SpriteDrawer>();
    sr->sprite = engine::Sprite::Create(std::move(image), pixelsPerUnit, pivot);
    sr->drawOrder = order;
    sr->color = color;
    return o;
}

std::shared_ptr<engine::Material> Flat(Color c) {
    auto m = engine::Material::Create(engine::Shading::UnlitColor, c);
    m->doubleSided = true;  // the terrain fan winds both ways
    return m;
}

// A terrain segment object with its drawn surface band.
engine::SceneObject* Segment(engine::Runtime& rt, const char* name, vec3 position, int groundLayer,
                             const std::shared_ptr<engine::Material>& edge) {
    auto* o = rt.CreateObject(name);
    o->SetTag(name);
    o->SetLayer(groundLayer);
    o->transform()->SetPosition(position);
    auto* band = rt.CreateObject("Edge", o->transform());
    band->transform()->SetLocalPosition({0, 0, -0.05f});
    band->AddComponent<engine::MeshHolder>();
    band->AddComponent<engine::MeshDrawer>()->material = edge;
    return o;
}

// What the scene's steps hand on to the later ones.
struct ShotWorld {
    int groundLayer = 0, playerLayer = 0;
    float viewWidth = 0.0f;  // world units the camera shows across
    // World units the view reaches above a landscape view's top: a tall window keeps a
    // landscape window's world width and bottom edge and shows more sky.
    float skyAbove = 0.0f;
    std::shared_ptr<engine::Material> sky, ground, groundEdge;
    engine::SceneObject* camera = nullptr;
    shot::CameraFollow* follow = nullptr;
    shot::ViewFitsWindow* fit = nullptr;  // what rides at the view's top registers with it
    engine::ParticleSystem* falling = nullptr;
    std::vector<engine::SpriteDrawer*> sunParts;
    shot::GameManager* gm = nullptr;
    ShotBall ball;
};

// The camera, placed where CameraFollow will put it on its first frame so the sky can fill up
// beforehand, and the view queries the screens measure with.
void BuildCamera(engine::Runtime& rt, ShotWorld& w) {
    auto* camObj = rt.CreateObject("Main Camera");
    camObj->SetTag("MainCamera");
    camObj->transform()->SetPosition({0, kCameraHalfHeight * 0.5f + w.skyAbove + static_cast<float>(kLen / 2), 0});
    auto* cam = camObj->AddComponent<engine::Camera>();
    cam->orthographic = true;
    cam->halfHeight = kCameraHalfHeight + w.skyAbove;
    cam->nearPlane = 0.3f;
    cam->farPlane = 200.0f;
    cam->clearWith = engine::CameraClear::Sky;
    cam->skyMaterial = w.sky;
    w.follow = camObj->AddComponent<shot::CameraFollow>();
    w.follow->framingHalfHeight = kCameraHalfHeight;
    w.fit = camObj->AddComponent<shot::ViewFitsWindow>();
    w.fit->cam = cam;
    w.fit->follow = w.follow;
    w.fit->framingHalfHeight = kCameraHalfHeight;
    camObj->AddComponent<engine::BlurEffect>()->SetEnabled(false);
    camObj->AddComponent<shot::CameraController>();
    auto& views = platform::ViewQueries::Of(rt);
    views.mainCameraHalfHeight = [&rt]() -> std::optional<float> {
        if (const engine::Camera* c = engine::Camera::main(rt)) return c->halfHeight;
        return std::nullopt;
    };
    views.mainCameraAspect = [&rt] {
        const engine::Camera* c = engine::Camera::main(rt);
        return c ? c->aspect() : rt.display().aspect();
    };
    w.camera = camObj;
}

// Falling particles over the whole view, drifting with the wind.
void BuildFallingParticles(engine::Runtime& rt, ShotWorld& w) {
    auto* fallObj = rt.CreateObject("Falling Effect", w.camera->transform());
    fallObj->transform()->SetLocalPosition({0, kCameraHalfHeight + w.skyAbove + 1.0f, 20});
    w.fit->riders.push_back({fallObj});
    auto* falling = fallObj->AddComponent<engine::ParticleSystem>();
    falling->emissionRate = 11.0f;
    falling->maxParticles = 160;
    falling->startLifetime = engine::ValueRange::Constant(10.0f);
    falling->startSize = engine::ValueRange::Between(0.14f, 0.38f);
    falling->startSpeed = engine::ValueRange::Constant(0.0f);
    falling->shape.kind = engine::ParticleShape::Kind::Box;
    falling->shape.box = {w.viewWidth * 1.6f, 0.2f, 0.0f};
    falling->simulationSpace = engine::SimulationSpace::World;
    falling->endTint = palette::kFadeOut;
    falling->drawOrder = -5;
    w.falling = falling;
}

// The sun, its rays turning slowly; the themes tint its parts.
void BuildSun(engine::Runtime& rt, ShotWorld& w) {
    auto* sunObj = rt.CreateObject("Sun", w.camera->transform());
    // A tall window's extra sky lifts it by only a part, so the cards at its top leave it clear.
    constexpr float kSunRise = 0.3f;
    sunObj->transform()->SetLocalPosition({w.viewWidth * 0.3f, kCameraHalfHeight * 0.55f + w.skyAbove * kSunRise, 80});
    w.fit->riders.push_back({sunObj, kSunRise});
    auto* glow = Sprite(rt, "Glow", sunObj->transform(), engine::pictures::SoftDot(128), 20.0f, {0, 0, 0.5f}, vec2(0.5f), -21,
                        colours::kSunGlow);
    auto* rays = Sprite(rt, "Rays", sunObj->transform(), engine::pictures::Sunburst(256, 14), 42.0f, {0, 0, 0.2f},
                        vec2(0.5f), -20, colours::kSunRays);
    auto* spin = rays->AddComponent<shot::SimpleRotation>();
    spin->speed = 6;
    spin->dir = {0, 0, 1};
    auto* disc = Sprite(rt, "Disc", sunObj->transform(), engine::pictures::Circle(128), 64.0f, {0, 0, 0}, vec2(0.5f), -19,
                        colours::kSunDisc);
    for (auto* part : {glow, rays, disc}) w.sunParts.push_back(part->GetComponent<engine::SpriteDrawer>());
}

// The manager, its rules of play and its look.
void BuildManager(engine::Runtime& rt, ShotWorld& w) {
    auto* gm = rt.CreateObject("Game Manager")->AddComponent<shot::GameManager>();
    // A game on screen: no screensaver, and with no pause page it stands still while unfocused.
    gm->object()->AddComponent<engine::PlayScreen>()->holdWhileUnfocused = true;
    gm->targetFrameRate = 60;
    TuneShotPlay(*gm, engine::Layers::Bit(w.groundLayer), kCameraHalfHeight, w.skyAbove);
    gm->spriteMaterial = w.ground;
    gm->checkPointBelow = 0.6f;
    gm->isMoving = colours::kCanLaunch;
    gm->isNotMoving = colours::kCannotLaunch;
    gm->minFallingSpeed = -2.6f;
    gm->maxFallingSpeed = 0.6f;
    gm->fallingEffect = w.falling;
    // The sky starts full of particles, drifting as in calm air.
    w.falling->velocityOverLifetime = true;
    w.falling->velocityY = engine::ValueRange::Between(gm->minFallingSpeed, gm->minFallingSpeed * 0.5f);
    w.falling->Simulate(10.0f);
    w.gm = gm;
}

// A coin bobbing above the hole, moved under each new hole by the manager.
void BuildHoleMarker(engine::Runtime& rt, shot::GameManager& gm) {
    auto* marker = rt.CreateObject("Hole Marker");
    gm.holeCheckPoint = marker;
    auto* coin = Sprite(rt, "Coin", marker->transform(), engine::pictures::Coin(128), 160.0f,
                        {0, gm.checkPointBelow + gm.holeHeight + 1.4f, -0.5f}, vec2(0.5f), 5);
    coin->AddComponent<shot::CoinController>();
}

// The backdrop's three tiles of hills, scrolled along with the camera, and the theme painter
// that colours the whole scene (the ball wears the chosen character's colour whatever the theme).
void BuildBackdrop(engine::Runtime& rt, const ShotWorld& w) {
    auto* backdrop = rt.CreateObject("Backdrop");
    backdrop->AddComponent<BackdropHeight>();
    auto* scroller = backdrop->AddComponent<shot::BackGroundScrollerController>();
    auto* painter = backdrop->AddComponent<shot::BackgroundGenerator>();
    auto bottomImage = Blank(8, 8, 255);
    engine::Ref<engine::SpriteDrawer>* pictures[] = {&painter->emptyBackground0, &painter->emptyBackground1,
                                                       &painter->emptyBackground2};
    engine::Ref<engine::SpriteDrawer>* bottoms[] = {&painter->bottomBackGround0, &painter->bottomBackGround1,
                                                      &painter->bottomBackGround2};
    for (int i = 0; i < 3; ++i) {
        const std::string name = "Tile " + std::to_string(i);
        auto* tile = rt.CreateObject(name, backdrop->transform());
        tile->transform()->SetLocalPosition({shot::BackGroundScrollerController::Range * static_cast<float>(i), 0, 40});
        auto* hills = tile->AddComponent<engine::SpriteDrawer>();
        hills->drawOrder = -10;
        *pictures[i] = hills;
        // The lower part continues the nearest hills down, far below the lowest view.
        auto* lower = Sprite(rt, "Bottom", tile->transform(), bottomImage, 8.0f, {0, 0.6f, 0.1f}, vec2(0.5f, 1.0f), -11);
        lower->transform()->SetLocalScale({shot::BackGroundScrollerController::Range + 0.2f, 200.0f, 1});
        *bottoms[i] = lower->GetComponent<engine::SpriteDrawer>();
        scroller->backGround[static_cast<std::size_t>(i)] = tile;
    }
    painter->ground = w.ground;
    painter->groundEdge = w.groundEdge;
    painter->skybox = w.sky;
    painter->player = w.ball.look;
    painter->trailRender = w.ball.trail;
    painter->fallingEffect = w.falling;
    painter->backgr = ShotThemes::Of(rt);
    for (auto& theme : painter->backgr) theme.ballColor = progress::CurrentCharacterColor(rt);
    for (engine::SpriteDrawer* part : w.sunParts) painter->sunParts.push_back(part);
}

// The wind indicator at the top of the view: the head points along +x, the shaft grows behind
// it (2 units at the strongest wind), and the whole sways towards the wind.
void BuildWindIndicator(engine::Runtime& rt, const ShotWorld& w) {
    auto* windBox = rt.CreateObject("Wind Box", w.camera->transform());
    windBox->transform()->SetLocalPosition({0, kCameraHalfHeight + w.skyAbove - 1.6f, 2});
    w.fit->riders.push_back({windBox});
    windBox->transform()->SetLocalScale(vec3(1.6f));
    auto* indicator = rt.CreateObject("Wind Indicator", windBox->transform());
    auto* animator = indicator->AddComponent<engine::Animator>();
    for (const auto& [state, angle] : {std::pair{"WindRight", 0.0f}, std::pair{"WindLeft", 180.0f}}) {
        auto clip = std::make_shared<engine::AnimationClip>();
        clip->length = 1.2f;
        clip->loop = true;
        clip->rotation = {{0.0f, vec3(0, 0, angle)}};
        const float dx = angle == 0.0f ? 1.0f : -1.0f;
        clip->position = {{0.0f, vec3(-0.15f * dx, 0, 0)}, {0.6f, vec3(0.15f * dx, 0, 0)}, {1.2f, vec3(-0.15f * dx, 0, 0)}};
        animator->AddState(state, clip);
    }
    auto* wind = indicator->AddComponent<shot::WindArrow>();
    auto* windHead = Sprite(rt, "Head", indicator->transform(), shotscreens::Picture(rt, WorldPictures()[2]), 110.0f, {0.9f, 0, 0}, vec2(0.3f, 0.5f), 32);
    auto* windBody = Sprite(rt, "Body", indicator->transform(),
                            engine::pictures::RoundedBox(256, 28, 14, Color::White(), 5, colours::kArrowRim), 64.0f,
                            {1.0f, 0, 0}, vec2(1.0f, 0.5f), 31);
    wind->body = windBody;
    wind->head = windHead;
}

void BuildMain(engine::Runtime& rt) {
    ShotWorld w;
    w.groundLayer = rt.layers().Define("Ground");
    w.playerLayer = rt.layers().Define("Player");
    const float aspect = rt.display().aspect();
    w.skyAbove = engine::Camera::HalfHeightKeepingWidth(kCameraHalfHeight, aspect) - kCameraHalfHeight;
    w.viewWidth = 2.0f * (kCameraHalfHeight + w.skyAbove) * aspect;

    // The costliest pictures are drawn side by side first; the builders below find them made.
    std::vector<shotscreens::NamedPicture> ahead = WorldPictures();
    ahead.insert(ahead.end(), shotscreens::RewardPictures().begin(), shotscreens::RewardPictures().end());
    shotscreens::PaintAhead(rt, ahead);
    EnsureRunManagers(rt, kScoreManager | kCoinManager | kSoundManager | kCharacterManager | kAchievementUnlocker);
    rt.CreateObject("BackButton")->AddComponent<progress::AndroidBackButtonHandler>();
    rt.CreateObject("ScoreReporter")->AddComponent<ScoreReporter>();

    w.sky = engine::Material::Create(engine::Shading::SkyGradient);
    w.ground = Flat(colours::kGround);
    w.groundEdge = Flat(colours::kGroundEdge);
    BuildCamera(rt, w);
    BuildFallingParticles(rt, w);
    BuildSun(rt, w);
    BuildManager(rt, w);
    w.follow->groundManager = BuildShotGround(rt, w.groundLayer, w.viewWidth, w.groundEdge).registry;
    w.ball = BuildShotBall(rt, *w.gm, w.playerLayer, {-w.viewWidth * 0.5f, static_cast<float>(w.gm->len / 2) + 1.0f, 5});
    BuildAimArrows(rt, *w.gm);
    BuildHoleMarker(rt, *w.gm);
    BuildBackdrop(rt, w);
    BuildWindIndicator(rt, w);
    BuildShotScreens(rt);
    BuildShotFeedback(rt);
    if (shot::ShotBot::Enabled(rt)) rt.CreateObject("Shot Bot")->AddComponent<shot::ShotBot>();
}

}  // namespace

void TuneShotPlay(shot::GameManager& gm, engine::LayerMask groundLayer, float halfHeight, float skyAbove) {
    gm.len = kLen;
    gm.minSlope = -2.0f;
    gm.maxSlope = 2.0f;
    gm.startPointSize = 3.0f;  // below one surface step, so the platform never overlaps the next point
    gm.groundLayer = groundLayer;
    gm.minWindForce = 0.5f;
    gm.maxWindForce = 2.5f;
    gm.distanceBottoCam = halfHeight * 0.5f + skyAbove;  // the same framing as at the start
}

ShotGround BuildShotGround(engine::Runtime& rt, int groundLayer, float viewWidth, const std::shared_ptr<engine::Material>& edge) {
    ShotGround g;
    auto* registry = rt.CreateObject("Ground Generator");
    registry->SetTag("GroundGenerator");
    g.registry = registry->AddComponent<shot::GroundManager>();
    g.preview = Segment(rt, "Ground1", {viewWidth, 0, 5}, groundLayer, edge);
    g.preview->AddComponent<shot::PlaneGen1>();
    g.playable = Segment(rt, "Ground2", {0, 0, 5}, groundLayer, edge);
    g.playable->AddComponent<shot::PlaneGen2>();
    g.third = Segment(rt, "Ground3", {0, 0, 10}, groundLayer, edge);
    g.third->AddComponent<shot::PlaneGen3>();
    g.registry->groundHolder1 = g.preview;
    g.registry->groundHolder2 = g.playable;
    return g;
}

ShotBall BuildShotBall(engine::Runtime& rt, shot::GameManager& gm, int playerLayer, vec3 position) {
    ShotBall b;
    b.ball = rt.CreateObject("Ball");
    b.ball->SetTag("Player");
    b.ball->SetLayer(playerLayer);
    b.ball->transform()->SetPosition(position);
    b.body = b.ball->AddComponent<engine::Body2D>();
    b.body->SetMass(1.0f);
    b.body->SetTurnLock(true);  // the shading and the ground probe stay upright
    b.body->SetLinearDrag(0.0f);
    b.body->SetAngularDrag(0.0f);
    b.ball->AddComponent<engine::Circle2D>()->SetRadius(kShotBallRadius);
    b.control = b.ball->AddComponent<shot::PlayerController>();
    gm.playerController = b.control;
    auto* look = Sprite(rt, "Look", b.ball->transform(), shotscreens::Picture(rt, WorldPictures()[0]), 128.0f / (2.0f * kShotBallRadius), {0, 0, -0.5f},
                        vec2(0.5f), 10);
    b.look = look->GetComponent<engine::SpriteDrawer>();
    b.trail = look->AddComponent<engine::TrailDrawer>();
    b.trail->time = 0.55f;
    b.trail->startWidth = kShotBallRadius * 1.5f;
    b.trail->endWidth = 0.0f;
    b.trail->minVertexDistance = 0.08f;
    b.trail->drawOrder = 9;
    auto* probe = rt.CreateObject("Check Ground", b.ball->transform());
    probe->transform()->SetLocalPosition({0, -kShotBallRadius * 0.85f, 0});
    gm.checkGround = probe;
    gm.checkGroundRadius = 0.1f;
    return b;
}

void BuildAimArrows(engine::Runtime& rt, shot::GameManager& gm) {
    auto* arrow = rt.CreateObject("Drag Arrow");
    auto* arrowBody = Sprite(rt, "Body", arrow->transform(),
                             engine::pictures::RoundedBox(256, 56, 28, Color::White(), 7, colours::kArrowRim), 256.0f,
                             {0, 0, -1}, vec2(0.0f, 0.5f), 20);
    arrowBody->transform()->SetLocalScale({1, 1.3f, 1});
    auto* targetArrow = rt.CreateObject("Target Arrow", arrowBody->transform());
    targetArrow->transform()->SetLocalPosition({1, 0, 0});
    Sprite(rt, "Head", arrow->transform(), shotscreens::Picture(rt, WorldPictures()[1]), 120.0f, {0, 0, -1}, vec2(0.22f, 0.5f), 21);
    auto* invisible = rt.CreateObject("Invisible Arrow");
    auto* targetIn = rt.CreateObject("Target In Arrow", invisible->transform());
    targetIn->transform()->SetLocalPosition({1, 0, 0});  // the launch follows the drag, as the arrow shows
    gm.dragArrow = arrow;
    gm.targetArrow = targetArrow;
    gm.inviArrow = invisible;
    gm.targetInArrow = targetIn;
}

void RegisterMain(engine::Runtime& runtime) { runtime.scenes().Register("Main", BuildMain); }

}  // namespace scenes
