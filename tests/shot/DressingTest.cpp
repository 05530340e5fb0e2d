// The scene's dressing: the backdrop chain, the themes and their painting, the wind arrow,
// the coin's motion and the decorative motions.
#include <filesystem>
#include <fstream>

#include "ShotFixture.h"
#include "engine/render/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderService.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteDrawer.h"
#include "engine/render/TrailDrawer.h"
#include "engine/testing/TempFolder.h"
#include "progress/CoinManager.h"
#include "shot/BackGroundScrollerController.h"
#include "shot/BackgroundGenerator.h"
#include "shot/CoinController.h"
#include "shot/SimpleRotation.h"
#include "shot/SimpleScale.h"
#include "shot/WindArrow.h"

namespace shot_test {
namespace {

// Builds each piece of scenery from bare objects, steps the runtime and reads back transforms,
// colours and sprites. The backdrop tests move the camera and watch three tiles change places. The
// theme tests go from reading a file, through its fallbacks, to painting the parts of a scene,
// with a stub renderer standing in where painting depends on something being drawn. The rest time
// the wind arrow, the coin and the small motions frame by frame, so their numbers depend on the
// step length given to the runtime.
constexpr float kTile = shot::BackGroundScrollerController::Range;

// Three tiles in a row at x = 0, one and two tile lengths, handed to the scroller before the first
// frame runs. Their y of 3 and z of 40 are there to show that a move changes x and leaves the
// other two alone.
struct Backdrop : ShotScene {
    Backdrop() {
        scroller = runtime().CreateObject("Backdrop")->AddComponent<shot::BackGroundScrollerController>();
        for (int i = 0; i < 3; ++i) {
            tiles[i] = runtime().CreateObject("Tile");
            tiles[i]->transform()->SetPosition({kTile * static_cast<float>(i), 3, 40});
            scroller->backGround[static_cast<std::size_t>(i)] = tiles[i];
        }
        rt.Step();
    }
    shot::BackGroundScrollerController* scroller;
    SceneObject* tiles[3];
};

// The scroller keeps a chain of tile indices and a milestone, the camera x at which the next move
// is due. Reaching it sends the tail tile to the front, turns it half round and raises the
// milestone by one tile length.
TEST(Backdrop, TheTileFurthestBehindMovesToTheFrontAtEachMilestone) {
    Backdrop b;
    b.cam->transform()->SetPosition({120.8f, 0, 0});
    b.rt.Step();
    EXPECT_FLOAT_EQ(b.tiles[0]->transform()->position().x, 0.0f) << "not yet";
    EXPECT_FLOAT_EQ(b.scroller->mileStone, kTile);

    b.cam->transform()->SetPosition({kTile, 0, 0});
    b.rt.Step();
    // The front tile stood at two tile lengths, so the moved one goes to three.
    EXPECT_NEAR(b.tiles[0]->transform()->position().x, 3 * kTile, 1e-3f);
    EXPECT_FLOAT_EQ(b.tiles[0]->transform()->position().y, 3.0f);
    EXPECT_FLOAT_EQ(b.tiles[0]->transform()->position().z, 40.0f);
    EXPECT_NEAR(b.tiles[0]->transform()->angles().y, 180.0f, 1e-3f) << "shown mirrored";
    // The chain has turned by one place: tile 1 is now the rearmost and tile 0 the foremost.
    EXPECT_EQ(b.scroller->chain.tail, 1);
    EXPECT_EQ(b.scroller->chain.current, 2);
    EXPECT_EQ(b.scroller->chain.head, 0);
    EXPECT_NEAR(b.scroller->mileStone, 2 * kTile, 1e-3f);

    // A jump over several tiles is caught up one tile a frame.
    b.cam->transform()->SetPosition({4 * kTile, 0, 0});
    // The camera is at four tile lengths and the milestone at two, but one frame makes one move,
    // so the milestone only gets to three.
    b.rt.Step();
    EXPECT_NEAR(b.scroller->mileStone, 3 * kTile, 1e-3f);
    b.rt.Step(2);
    // The milestone passes four because the camera stands exactly on it, then stops at five, which
    // is ahead of the camera.
    EXPECT_NEAR(b.scroller->mileStone, 5 * kTile, 1e-3f);
    // Tiles 1, 2 and then 0 have moved since the jump, so tile 0 has had its second half turn and
    // is back to 0 degrees.
    EXPECT_NEAR(b.tiles[0]->transform()->angles().y, 0.0f, 1e-3f) << "turned twice";
}

// The stream is a temporary, so it is closed and flushed by the end of the statement, before the
// caller reads the path. Opening it also empties the file, which lets the cases reuse one name.
std::string WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path) << text;
    return path.string();
}

TEST(Themes, TheShippedFileHoldsAtLeastFourThemes) {
    engine::Log log;
    log.SetEcho(false);
    const auto themes = shot::LoadThemes(std::string(HOLESHOT_DATA_DIR) + "/shot_themes.json", log, false);
    EXPECT_GE(themes.size(), 4u);
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0u);
    for (const auto& t : themes) EXPECT_FALSE(t.name.empty());
}

// One faulty field drops its whole theme while the good ones stay, so a bad first entry leaves
// "Good" at index 0. If the file yields no theme at all, the built-in "Meadow" is returned, so the
// list is never empty in these cases. The index in a message counts entries in the file, not the
// themes kept.
TEST(Themes, BadFilesAndFieldsAreNamedAndFallBack) {
    struct Case {
        const char* what;
        std::string text;
        const char* message;
        std::size_t themes;
        const char* firstName;
    };
    const std::string good =
        R"({"name": "Good", "backgroundColor": "#112233", "groundColor": "#445566", "effectFallingColor": "#FFFFFF80",
            "skyColor": "#000000", "skyColor2": "#FFFFFF", "ballColor": "#FF0000", "trailColor": "#00FF00"})";
    const Case cases[] = {
        {"not JSON", "{ themes: oops", "is not valid JSON", 1, "Meadow"},
        {"no list", R"({"themes": 3})", "field \"themes\" must be a list", 1, "Meadow"},
        {"a bad colour", R"({"themes": [{"name": "Bad", "backgroundColor": "blue"}, )" + good + "]}",
         "themes[0].backgroundColor must be a colour", 1, "Good"},
        {"a missing field", R"({"themes": [)" + good + R"(, {"name": "Half", "backgroundColor": "#000000"}]})",
         "themes[1].groundColor is missing", 1, "Good"},
        {"nothing usable", R"({"themes": [{"name": 4}]})", "holds no usable theme", 1, "Meadow"},
    };
    const engine::testing::TempFolder folder("holeshot-themes");
    for (const Case& c : cases) {
        // A new log for each case keeps an earlier case's message from satisfying this one.
        engine::Log log;
        log.SetEcho(false);
        const std::string path = WriteFile(folder / "themes.json", c.text);
        const auto themes = shot::LoadThemes(path, log, false);
        EXPECT_TRUE(log.Contains(c.message)) << c.what;
        EXPECT_TRUE(log.Contains(path)) << c.what << ": the message names the file";
        ASSERT_EQ(themes.size(), c.themes) << c.what;
        EXPECT_EQ(themes[0].name, c.firstName) << c.what;
    }
}

TEST(Themes, AMissingFileIsNamedAndTheBuiltInThemeStands) {
    engine::Log log;
    log.SetEcho(false);
    EXPECT_EQ(shot::LoadThemes("/nonexistent/themes.json", log, false)[0].name, "Meadow");
    EXPECT_TRUE(log.Contains("/nonexistent/themes.json"));
}

// The six colours that get painted on separate parts all differ, as do the two sky colours, so a
// mix-up between parts would fail a comparison. The theme is put in the list before the first
// frame, when the painter draws its choice and applies it.
TEST(Themes, TheChosenThemePaintsEveryPart) {
    ShotScene s;
    auto* painter = s.runtime().CreateObject("Painter")->AddComponent<shot::BackgroundGenerator>();
    shot::BackgroundType b = shot::BuiltInTheme();
    b.name = "B";
    b.groundColor = Color::Hex(0x123456FF);
    b.skyColor = Color::Hex(0x010203FF);
    b.skyColor2 = Color::Hex(0x040506FF);
    b.ballColor = Color::Hex(0xFF0000FF);
    b.trailColor = Color::Hex(0x00FF0080);
    b.backgroundColor = Color::Hex(0x777777FF);
    b.effectFallingColor = Color::Hex(0xABCDEFFF);
    // A ready image is set here, so the sprite can be checked with no renderer; painting one on
    // demand has its own test.
    b.backgroundImage = engine::Sprite::Create(std::make_shared<engine::Image>(2, 2));
    painter->backgr = {b};
    auto sr = [&](const char* n) { return s.runtime().CreateObject(n)->AddComponent<engine::SpriteDrawer>(); };
    painter->emptyBackground0 = sr("e0");
    painter->emptyBackground1 = sr("e1");
    painter->emptyBackground2 = sr("e2");
    painter->bottomBackGround0 = sr("b0");
    painter->bottomBackGround1 = sr("b1");
    painter->bottomBackGround2 = sr("b2");
    painter->ground = engine::Material::Create(engine::Shading::UnlitColor);
    painter->skybox = engine::Material::Create(engine::Shading::SkyGradient);
    painter->player = sr("ball");
    painter->trailRender = s.runtime().CreateObject("trail")->AddComponent<engine::TrailDrawer>();
    painter->fallingEffect = s.runtime().CreateObject("fx")->AddComponent<engine::ParticleSystem>();
    s.rt.Step();
    EXPECT_EQ(painter->rand, 0) << "one theme: every load paints it";
    EXPECT_EQ(painter->emptyBackground2->sprite, b.backgroundImage);
    EXPECT_EQ(painter->bottomBackGround1->color, b.backgroundColor);
    EXPECT_EQ(painter->ground->GetColor("_Color"), b.groundColor);
    EXPECT_EQ(painter->skybox->GetColor("_Color"), b.skyColor);
    EXPECT_EQ(painter->skybox->GetColor("_Color2"), b.skyColor2);
    EXPECT_EQ(painter->player->color, b.ballColor);
    EXPECT_EQ(painter->trailRender->startColor, b.trailColor);
    EXPECT_EQ(painter->trailRender->endColor, b.trailColor);
    EXPECT_EQ(painter->fallingEffect->startColor, b.effectFallingColor);
}

// A renderer that draws nothing but says it does.
class DrawingBackend final : public engine::RenderBackend {
public:
    // Answering true is what tells the painter that frames are really drawn; without it the
    // backdrop stays unpainted.
    bool active() const override { return true; }
    void Render(const engine::RenderFrame&) override {}
    bool ReadPixels(engine::Image&, std::string& error) override {
        error = "not kept";
        return false;
    }
};

// The backdrop picture is made lazily: reading the file yields only a recipe, and headless frames
// leave it untouched. Once a backend reports itself active, the next frame paints the picture and
// gives it to the tiles. The theme holds on to the result, so a later scene need not paint it
// again.
TEST(Themes, ABackdropIsPaintedOnlyOnceSomethingDrawsAndThenShared) {
    ShotScene s;
    engine::Log log;
    log.SetEcho(false);
    const auto themes = shot::LoadThemes(std::string(HOLESHOT_DATA_DIR) + "/shot_themes.json", log);
    ASSERT_FALSE(themes.empty());
    ASSERT_TRUE(themes[0].backdrop);
    EXPECT_FALSE(themes[0].backgroundImage) << "nothing is painted while the themes are read";
    auto* painter = s.runtime().CreateObject("Painter")->AddComponent<shot::BackgroundGenerator>();
    painter->backgr = {themes[0]};
    engine::SpriteDrawer* tiles[3];
    // The loop variable is a reference to the pointer, so the assignment fills the array itself.
    for (auto*& t : tiles) t = s.runtime().CreateObject("Tile")->AddComponent<engine::SpriteDrawer>();
    painter->emptyBackground0 = tiles[0];
    painter->emptyBackground1 = tiles[1];
    painter->emptyBackground2 = tiles[2];
    s.rt.Step(3);
    for (auto* t : tiles) EXPECT_FALSE(t->sprite) << "headless, nothing draws: nothing is painted";

    engine::RenderService::Of(s.runtime()).SetBackend(std::make_unique<DrawingBackend>());
    s.rt.Step();
    ASSERT_TRUE(tiles[0]->sprite) << "painted on the first frame something draws";
    EXPECT_EQ(tiles[0]->sprite->image->width, 2048);
    // This compares the shared sprite itself, not its pixels: three equal but separate pictures
    // would fail.
    for (auto* t : tiles) EXPECT_EQ(t->sprite, tiles[0]->sprite) << "one picture for the three tiles";
    EXPECT_EQ(themes[0].backdrop->Picture(), tiles[0]->sprite) << "the theme keeps it for the next scene";
    engine::RenderService::Of(s.runtime()).SetBackend(nullptr);
}

TEST(Themes, EachSceneLoadDrawsOneOfSeveralThemes) {
    shot::BackgroundType a = shot::BuiltInTheme(), b = shot::BuiltInTheme();
    a.name = "A";
    b.name = "B";
    std::set<int> drawn;
    // Each seed gives a new runtime with its own random numbers, so the outcome repeats from run
    // to run. Thirty draws are enough for these seeds to hit all four indices.
    for (std::uint64_t seed = 1; seed <= 30; ++seed) {
        engine::testing::TestRuntime t(seed);
        auto* p = t.Create("Painter")->AddComponent<shot::BackgroundGenerator>();
        // Names repeat on purpose: the draw is over list positions, so 0 and 2 count as different
        // results although both are "A".
        p->backgr = {a, b, a, b};
        t.log().SetEcho(false);
        t.Step();
        drawn.insert(p->rand);
    }
    EXPECT_EQ(drawn, (std::set<int>{0, 1, 2, 3}));
}

// Shaft length is the wind's strength divided by 5, whatever its sign: -3 gives 0.6 and 2.5 gives
// 0.5. The sign picks the animator state, with a negative wind showing "WindRight". In calm air
// shaft and head both shrink to nothing.
TEST(WindArrow, ShaftGrowsWithTheWindAndTheHeadShowsItsWay) {
    ShotScene s;
    auto* indicator = s.runtime().CreateObject("Wind");
    auto* anim = indicator->AddComponent<engine::Animator>();
    // The three states are registered before the arrow is added, so that it has them to switch
    // between by name.
    for (const char* state : {"Idle", "WindLeft", "WindRight"}) {
        auto clip = std::make_shared<engine::AnimationClip>();
        clip->loop = true;
        anim->AddState(state, clip);
    }
    auto* arrow = indicator->AddComponent<shot::WindArrow>();
    arrow->body = s.runtime().CreateObject("Body", indicator->transform());
    arrow->head = s.runtime().CreateObject("Head", indicator->transform());
    struct Case {
        float wind, shaft;
        bool head;
        const char* state;
    };
    const Case cases[] = {{0.0f, 0.0f, false, "Idle"}, {-3.0f, 0.6f, true, "WindRight"}, {2.5f, 0.5f, true, "WindLeft"}};
    for (const Case& c : cases) {
        s.gm->windForce = c.wind;
        s.rt.Step();
        EXPECT_NEAR(arrow->body->transform()->localScale().x, c.shaft, 1e-5f) << c.wind;
        EXPECT_EQ(arrow->head->transform()->localScale(), vec3(c.head ? 1.0f : 0.0f)) << c.wind;
        EXPECT_EQ(anim->currentState(), c.state) << c.wind;
    }
}

// Running at 30 and at 60 frames a second tells the two motions apart. The bob is timed in seconds
// and takes the same time at both rates, while the spin is counted in frames and turns twice as
// far in the same time at 60.
TEST(CoinController, BobsHalfAUnitAndSpinsTwoDegreesAFrame) {
    for (float fps : {30.0f, 60.0f}) {
        const float dt = 1.0f / fps;
        engine::testing::TestRuntime rt(1, dt);
        auto* coin = rt.Create("Coin");
        coin->transform()->SetPosition({0, 2, 0});
        coin->AddComponent<shot::CoinController>();
        rt.Step();  // both routines start on the first frame
        const double started = rt->time().time;
        float top = 2.0f, bottom = 2.0f;
        // -1 stands for "not seen yet", since a real time here is above zero.
        double reachedTop = -1.0, backDown = -1.0;
        const int frames = static_cast<int>(5 * fps);
        for (int i = 0; i < frames; ++i) {
            rt.Step();
            const float y = coin->transform()->position().y;
            const double t = rt->time().time - started;
            top = std::max(top, y);
            bottom = std::min(bottom, y);
            if (reachedTop < 0.0 && y > 2.5f - 1e-4f) reachedTop = t;
            // The coin starts at the bottom, so being low counts as coming down only after the top
            // was seen.
            if (reachedTop > 0.0 && backDown < 0.0 && y < 2.0f + 1e-4f) backDown = t;
        }
        EXPECT_NEAR(top, 2.5f, 1e-5f) << fps;
        EXPECT_NEAR(bottom, 2.0f, 1e-5f) << fps << ": five bobs and no drift";
        // The times can only be seen in whole frames, so the margins are in frames: 1.5 of them
        // for the top, and 2.5 for the return because two legs have been rounded.
        EXPECT_NEAR(reachedTop, 0.5, 1.5 * dt) << fps;
        EXPECT_NEAR(backDown, 1.0, 2.5 * dt) << fps;
        // The extra one is the frame stepped before the loop. At 30 frames a second that makes 151
        // turns of 2 degrees, or 302; at 60 it makes 602, which is why the comparison wraps
        // angles.
        const float turned = 2.0f * static_cast<float>(frames + 1);  // per frame, not per second
        EXPECT_NEAR(maths::DeltaAngle(coin->transform()->angles().y, turned), 0.0f, 0.05f) << fps;
    }
}

// The coin is not destroyed at the end of its flight. It is switched off, moved to the origin and
// parented to the coin manager, so the pointer is still good for the checks after the loop.
TEST(CoinController, GoUpFliesAwayAndHandsTheCoinToTheCoinManager) {
    engine::testing::TestRuntime rt;
    rt.log().SetEcho(false);
    auto* coins = rt.Create("CoinManager")->AddComponent<progress::CoinManager>();
    auto* coin = rt.Create("Coin");
    coin->transform()->SetPosition({3, 2, 0});
    auto* cc = coin->AddComponent<shot::CoinController>();
    rt.StepSeconds(0.2);
    // The coin has been bobbing for 0.2 s, so the rise is measured from where it is now and not
    // from its starting y of 2.
    const float from = coin->transform()->position().y;
    cc->GoUp();
    EXPECT_TRUE(cc->stop);
    float top = from;
    // The loop ends when the coin is switched off, with 40 frames as a limit. The jump back to the
    // origin cannot disturb the highest y, which only grows.
    for (int i = 0; i < 40 && coin->live(); ++i) {
        rt.Step();
        top = std::max(top, coin->transform()->position().y);
    }
    EXPECT_NEAR(top, from + 10.0f, 1e-3f);
    EXPECT_FALSE(coin->live());
    EXPECT_EQ(coin->transform()->position(), vec3(0.0f));
    EXPECT_EQ(coin->transform()->parent(), coins->transform());
}

TEST(DecorativeMotion, SimpleRotationTurnsTenDegreesASecondAboutTheWorldAxis) {
    engine::testing::TestRuntime rt(1, 1.0f / 30.0f);
    auto* o = rt.Create("Windmill");
    o->transform()->SetAngles({0, 0, 30});  // tilted: the turn is still about world y
    o->AddComponent<shot::SimpleRotation>();
    rt.Step();
    const quat before = o->transform()->rotation();
    rt.Step();
    // Multiplying by the inverse on the right leaves the turn in world space, so its axis can be
    // compared with world y despite the tilt.
    const quat step = o->transform()->rotation() * glm::inverse(before);
    EXPECT_NEAR(maths::AngleBetween(before, o->transform()->rotation()), 1.0f / 3.0f, 1e-2f);
    // The vector part of a quaternion points along its axis. The absolute value is taken because q
    // and -q are the same rotation.
    EXPECT_NEAR(std::abs(glm::normalize(glm::vec3(step.x, step.y, step.z)).y), 1.0f, 1e-3f);
    // Together with the step already measured this makes 30 frames, or one second.
    rt.Step(29);
    EXPECT_NEAR(maths::AngleBetween(before, o->transform()->rotation()), 10.0f, 1e-2f);
}

// The clock runs at twice real time, so each 0.1 s frame adds 0.2. After two frames it reads 0.4,
// where the x curve from 0 to 2 gives 0.8; after five it reads 1 and the animation switches itself
// off. The scaled element is a separate object from the one carrying the component, and its z
// scale stays at 1.
TEST(DecorativeMotion, SimpleScalePlaysOnceFromTheCurves) {
    engine::testing::TestRuntime rt(1, 0.1f);
    auto* element = rt.Create("Element");
    auto* scale = rt.Create("Animator")->AddComponent<shot::SimpleScale>();
    scale->rectTransform = element;
    scale->curveX.keys = {{0.0f, 0.0f}, {1.0f, 2.0f}};
    // The y curve peaks at 3 halfway and ends at 1.5, so the final check tells its last key from
    // its highest.
    scale->curveY.keys = {{0.0f, 1.0f}, {0.5f, 3.0f}, {1.0f, 1.5f}};
    rt.Step();
    EXPECT_EQ(element->transform()->localScale(), vec3(1.0f)) << "nothing until started";
    scale->startAnimation = true;
    rt.Step(2);
    EXPECT_NEAR(scale->tmpTime, 0.4f, 1e-5f);
    EXPECT_NEAR(element->transform()->localScale().x, 0.8f, 1e-5f);
    rt.Step(3);  // 0.5 s in all: speed 2
    EXPECT_FLOAT_EQ(scale->tmpTime, 1.0f);
    EXPECT_FALSE(scale->startAnimation) << "stops by itself";
    EXPECT_EQ(element->transform()->localScale(), vec3(2.0f, 1.5f, 1.0f)) << "the curves' end values";

    // Started again without resetting the clock: the end values once, stopped in that frame.
    element->transform()->SetLocalScale(vec3(9.0f));
    // The clock still reads 1, so this run is already at its end; the odd scale of 9 proves the
    // end values are written once more.
    scale->startAnimation = true;
    rt.Step();
    EXPECT_EQ(element->transform()->localScale(), vec3(2.0f, 1.5f, 1.0f));
    EXPECT_FALSE(scale->startAnimation);
    EXPECT_EQ(shot::ScaleCurve{}.Evaluate(0.5f), 0.0f) << "an empty curve";
}

}  // namespace
}  // namespace shot_test
