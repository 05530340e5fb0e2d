/*
 * Turns events of the shot game into short-lived signs on the screen. BuildShotFeedback creates
 * the canvas with its elements hidden and hands references to them to one component. While
 * enabled, that component listens for holes, resets and achievements; its handlers store a
 * position, a timer or a queued name and may switch an element on or off. OnFrame then does the
 * work over time, counting the timers down, moving the elements that follow the world and hiding
 * what has run out. The marker and the wind card need no event, as they are worked out afresh from
 * the ball and the game manager.
 */
#include "scenes/MainSceneFeedback.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <string>
#include <tuple>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Pictures.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "platform/GameServices.h"
#include "progress/AchievementCatalog.h"
#include "progress/ScoreManager.h"
#include "scenes/ShotScreensParts.h"
#include "shot/GameManager.h"
#include "shot/PlaneGen1.h"
#include "shot/PlaneGen2.h"
#include "shot/Remembered.h"

namespace scenes {

namespace {

using engine::Color;
using engine::TextAnchor;
using engine::vec2;
using engine::vec3;
using shotscreens::Label;
using shotscreens::Look;
using shotscreens::Panel;
using shotscreens::Placement;

// Moves a canvas element's centre to a screen point (pixels, origin bottom-left).
void PlaceAtPixel(engine::SceneObject& o, const engine::Canvas& canvas, vec2 pixel, vec2 size) {
    // Layout offsets are in canvas units, so pixels are divided by the scale: at scale 2, pixel
    // (400, 300) becomes offset (200, 150) from the bottom-left anchor. The lower bound keeps a
    // zero scale from dividing.
    const float scale = std::max(canvas.scaleFactor(), 1e-3f);
    Placement::At({0, 0}, pixel / scale, size).ApplyTo(*o.GetComponent<engine::LayoutRect>());
}

// False as well when there is no game manager, so callers need no null check of their own for this
// question.
bool Playing(engine::Runtime& rt) {
    const shot::GameManager* gm = shot::GameManager::Instance(rt);
    return gm && gm->gameState() == platform::GameState::Playing;
}

class ShotFeedback final : public engine::Component {
public:
    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::ParticleSystem> burst;  // in the world, moved to the hole
    engine::Ref<engine::SceneObject> plusOne;   // "+1", rising from the hole
    engine::Ref<engine::SceneObject> marker;    // at the view's edge, turned towards the ball
    engine::Ref<engine::SceneObject> outOfView; // the notice when the ball is put back
    engine::Ref<engine::SceneObject> windCard;  // the wind's figure beside its arrow
    engine::Ref<engine::Text> windFigure;
    engine::Ref<engine::SceneObject> calmSign;  // in place of the arrow in calm air
    engine::Ref<engine::SceneObject> banner;    // "Achievement unlocked"
    engine::Ref<engine::Text> bannerName;

    float plusOneSeconds = 1.1f, noticeSeconds = 1.8f, bannerSeconds = 3.0f;

protected:
    void OnEnabled() override {
        progress::ScoreManager::ScoreUpdatedOld.Of(runtime()).Add(this, &ShotFeedback::OnHole);
        shot::PlaneGen1::ResetPositionPlayer.Of(runtime()).Add(this, &ShotFeedback::OnPutBack);
        shot::PlaneGen2::ResetPositionPlayer.Of(runtime()).Add(this, &ShotFeedback::OnPutBack);
        // Names are only queued here, and ShowBanner takes them one by one, so unlocks arriving
        // together do not overwrite each other.
        platform::GameServices::Of(runtime()).achievementUnlocked.Add(
            this, [this](const std::string& name) { banners_.push_back(name); });
    }
    void OnDisabled() override {
        progress::ScoreManager::ScoreUpdatedOld.Of(runtime()).Remove(this, &ShotFeedback::OnHole);
        shot::PlaneGen1::ResetPositionPlayer.Of(runtime()).Remove(this, &ShotFeedback::OnPutBack);
        shot::PlaneGen2::ResetPositionPlayer.Of(runtime()).Remove(this, &ShotFeedback::OnPutBack);
        // The listener is a lambda, with no method pointer to name it by, so it is removed through
        // its owner. Each subscription made in OnEnabled needs its counterpart here, or enabling
        // again would add a second one.
        platform::GameServices::Of(runtime()).achievementUnlocked.RemoveOwner(this);
    }
    void OnFrame() override {
        const float dt = time().frameSeconds;
        ShowPlusOne(dt);
        ShowMarker();
        ShowWind();
        // The subtraction sits last in the condition on purpose: the time runs only while the
        // notice is live. Moving it forward would count down while nothing is shown.
        if (outOfView && outOfView->live() && (noticeLeft_ -= dt) <= 0.0f) outOfView->SetLive(false);
        ShowBanner(dt);
    }

private:
    // Can give null, which is why OnHole and ShowMarker both test the result.
    engine::SceneObject* Ball() { return ball_.Get(runtime()); }

    // "Holes sunk: 10" for "10 HOLES SUNK"; a name outside the catalog as it is.
    std::string Friendly(const std::string& name) {
        for (const progress::AchievementCatalog::Entry& e : progress::AchievementCatalog::Of(runtime()).Entries())
            if (e.counter->AchievementName(e.threshold) == name) return e.counter->title + ": " + std::to_string(e.threshold);
        return name;
    }

    // The argument is not used; what matters is where the ball is at this moment. That position is
    // kept in holeAt_, so the "+1" stays at the hole when the ball moves on.
    void OnHole(int) {
        engine::SceneObject* ball = Ball();
        if (!ball) return;
        const vec3 p = ball->transform()->position();
        if (auto* b = burst.get()) {
            // The burst follows the ball in x and y only; its depth is fixed.
            b->transform()->SetPosition({p.x, p.y, 4.0f});
            b->Emit(36);
        }
        holeAt_ = p;
        // There is a single "+1" element, so a second hole within its 1.1 seconds restarts the
        // rise at the new place instead of adding another.
        plusOneAge_ = 0.0f;
        if (auto* o = plusOne.get()) o->SetLive(true);
    }

    void OnPutBack() {
        if (!outOfView) return;
        outOfView->SetLive(true);
        // Being put back again while the notice is up gives it the full time anew.
        noticeLeft_ = noticeSeconds;
        // Hides the marker at once; ShowMarker decides again on its next run whether the ball is
        // out of view.
        if (auto* m = marker.get()) m->SetLive(false);
    }

    void ShowPlusOne(float dt) {
        engine::SceneObject* o = plusOne.get();
        engine::Camera* cam = engine::Camera::main(runtime());
        // The age grows only past this line, so without a camera or canvas the rise waits rather
        // than running out unseen.
        if (!o || !o->live() || !cam || !canvas) return;
        plusOneAge_ += dt;
        const float t = plusOneAge_ / plusOneSeconds;
        if (t >= 1.0f) {
            o->SetLive(false);
            return;
        }
        // Projected again on each run, because the camera may have moved since the hole was
        // scored.
        const vec3 s = cam->WorldToPixel(holeAt_);
        const float rise = 70.0f + 110.0f * t;  // pixels above the hole
        // The rise is multiplied by the scale because PlaceAtPixel divides by it again. The text
        // thus climbs from 70 towards 180 canvas units above the hole, whatever the resolution.
        PlaceAtPixel(*o, *canvas, {s.x, s.y + rise * canvas->scaleFactor()}, {200, 90});
        // Opaque for the first 60 percent, then a straight fade: at t = 0.8 the alpha is 0.2 / 0.4
        // = 0.5.
        if (auto* text = o->GetComponent<engine::Text>()) text->color.a = t < 0.6f ? 1.0f : (1.0f - t) / 0.4f;
    }

    void ShowMarker() {
        engine::SceneObject* m = marker.get();
        engine::SceneObject* ball = Ball();
        engine::Camera* cam = engine::Camera::main(runtime());
        if (!m || !canvas) return;
        // Stays false without a ball, a camera or a running game, so those cases fall through to
        // SetLive below and hide the marker.
        bool off = false;
        vec2 edge{0.0f}, towards{0.0f, 1.0f};
        if (ball && cam && Playing(runtime())) {
            const vec3 s = cam->WorldToPixel(ball->transform()->position());
            const float w = static_cast<float>(cam->pixelWidth()), h = static_cast<float>(cam->pixelHeight());
            off = s.y > h || s.x < 0.0f || s.x > w;  // below is the ground's business
            const float inset = 58.0f * canvas->scaleFactor();
            // Pulls the ball's position back inside the view, far enough for the whole disc to
            // fit. In a 1280 by 720 view at scale 1, a ball at (640, 900) gives the edge point
            // (640, 662).
            edge = {std::clamp(s.x, inset, w - inset), std::clamp(s.y, inset, h - inset)};
            // From the disc to the ball, (0, 238) in that example, which makes the angle below 90
            // degrees, straight up. It cannot be zero while off is true, since the ball is then
            // outside and the disc inside.
            towards = vec2(s.x, s.y) - edge;
        }
        m->SetLive(off);
        if (!off) return;
        PlaceAtPixel(*m, *canvas, edge, {76, 76});
        // Found by name, so it must match the child created in BuildShotFeedback; otherwise the
        // marker shows but its arrow does not turn.
        if (engine::Transform* arrow = m->transform()->Find("Arrow")) {
            const float angle = std::atan2(towards.y, towards.x) * 57.29578f;
            arrow->SetLocalAngles({0.0f, 0.0f, angle});
        }
    }

    void ShowWind() {
        const shot::GameManager* gm = shot::GameManager::Instance(runtime());
        const bool shown = gm && Playing(runtime());
        // Calm means a force of exactly zero, not merely a weak one.
        const bool calm = gm && gm->windForce == 0.0f;
        if (auto* card = windCard.get()) card->SetLive(shown);
        if (auto* sign = calmSign.get()) sign->SetLive(shown && calm);
        // Past this point gm is not null, because shown already requires it.
        if (!shown) return;
        // The figure is written again only when the wind changed (a new hole, not a frame).
        if (auto* t = windFigure.get(); t && (t != figureOf_ || gm->windForce != figureWind_)) {
            char figure[32];
            // The sign is dropped, so a force of -2.3 reads "2.3"; the card gives strength, not
            // direction.
            std::snprintf(figure, sizeof figure, "%.1f", std::abs(gm->windForce));
            t->text = calm ? "CALM" : figure;
            // Remembering the text as well as the force makes the first write happen even in calm
            // air, where the force equals figureWind_'s starting value.
            figureOf_ = t;
            figureWind_ = gm->windForce;
        }
    }

    void ShowBanner(float dt) {
        engine::SceneObject* b = banner.get();
        if (!b) return;
        if (b->live()) {
            // When the time is up the code goes on to the queue in the same call, so two waiting
            // names follow each other without a gap, three seconds each.
            if ((bannerLeft_ -= dt) > 0.0f) return;
            b->SetLive(false);
        }
        if (banners_.empty()) return;
        if (auto* t = bannerName.get()) t->text = Friendly(banners_.front());
        banners_.pop_front();
        bannerLeft_ = bannerSeconds;
        b->SetLive(true);
    }

    vec3 holeAt_{0.0f};
    float plusOneAge_ = 0.0f, noticeLeft_ = 0.0f, bannerLeft_ = 0.0f;
    // Names waiting for the banner, oldest first; the one on show has already been taken out.
    std::deque<std::string> banners_;
    shot::RememberedTagged ball_{"Player"};
    const engine::Text* figureOf_ = nullptr;  // the text the wind figure was last written to
    float figureWind_ = 0.0f;                 // and the wind it shows
};

// A white ring `width` pixels wide, transparent inside.
std::shared_ptr<const engine::Image> Ring(int diameter, float width) {
    auto img = engine::pictures::Circle(diameter);
    // The radius where the hole ends. For a diameter of 96 and a width of 13 it is 48 - 1 - 13 =
    // 34.
    const float c = diameter * 0.5f, inner = c - 1.0f - width;
    for (int y = 0; y < img->height; ++y)
        for (int x = 0; x < img->width; ++x) {
            const float d = std::hypot(x + 0.5f - c, y + 0.5f - c);
            std::uint8_t* p = img->at(x, y);
            // Only alpha changes: nothing is left up to the inner radius, and it grows to the
            // disc's own value over one pixel, which gives the hole a soft edge.
            p[3] = static_cast<std::uint8_t>(p[3] * std::clamp(d - inner, 0.0f, 1.0f));
        }
    return img;
}

engine::ParticleSystem* BuildBurst(engine::Runtime& rt) {
    auto* burst = rt.CreateObject("Hole Burst")->AddComponent<engine::ParticleSystem>();
    burst->randomSeed = 0x5EED15;  // its own draws: the game's random source stays untouched
    burst->playOnEnable = false;
    burst->looping = false;
    // With no steady emission and no play on enable, particles come only from the Emit call in
    // OnHole.
    burst->emissionRate = 0.0f;
    // Room for three bursts of 36 at once, 108 particles, when holes follow quickly.
    burst->maxParticles = 120;
    burst->startLifetime = engine::ValueRange::Between(0.7f, 1.2f);
    burst->startSize = engine::ValueRange::Between(0.18f, 0.42f);
    burst->startSpeed = engine::ValueRange::Between(4.0f, 9.0f);
    burst->startColor = palette::kGold;
    burst->shape.kind = engine::ParticleShape::Kind::Circle;
    burst->shape.radius = 0.3f;
    burst->simulationSpace = engine::SimulationSpace::World;
    burst->gravityModifier = 0.7f;
    burst->endTint = palette::kFadeOut;
    burst->endSize = 0.4f;
    burst->drawOrder = 30;
    return burst;
}

}  // namespace

void BuildShotFeedback(engine::Runtime& rt) {
    engine::Runtime::BuildScope scope(rt);
    const Look look;
    engine::Canvas* canvas = engine::ui::CreateCanvas(rt, "Canvas_ShotFeedback", 20);
    canvas->tallReference = {720.0f, 1280.0f};  // sized as the cards it shows beside
    engine::SceneObject& c = *canvas->object();
    // On an object of its own outside the canvas, so hiding any element leaves OnFrame running.
    // The references are filled in afterwards; OnEnabled uses none of them.
    auto* fb = rt.CreateObject("Shot Feedback")->AddComponent<ShotFeedback>();
    fb->canvas = canvas;
    fb->burst = BuildBurst(rt);

    // The position is a placeholder, as ShowPlusOne places the text anew while it is live. That
    // call also sets the size, so a change to 200 by 90 has to be made there too. The marker's 76
    // by 76 works the same way.
    engine::Text* plus = Label(c, "Plus One", Placement::At({0, 0}, {0, 0}, {200, 90}), "+1", 72.0f,
                               TextAnchor::MiddleCenter, look.gold, true);
    plus->wrap = false;
    plus->takesPointer = false;
    plus->object()->SetLive(false);
    fb->plusOne = plus->object();

    // The marker: a dark disc with the ball's white dot and a gold arrow turned towards it.
    engine::SceneObject* marker = Panel(c, "Edge Marker", Placement::At({0, 0}, {0, 0}, {76, 76}), look.ink, 38.0f)->object();
    engine::ui::CreateImage(*marker, "Ball", Placement::At({0.5f, 0.5f}, {0, 0}, {26, 26}), Color::White(),
                            shotscreens::Picture(rt, "dot64", [] { return engine::pictures::Circle(64); }))
        ->takesPointer = false;
    {
        engine::SceneObject* arrow = rt.CreateObject("Arrow", marker->transform());
        // Reaches 10 units beyond the disc on each side, 76 + 20 = 96, so the arrow's head shows
        // outside the rim and circles it as the object turns.
        Placement::Fill(-10, -10, -10, -10).ApplyTo(*arrow->AddComponent<engine::LayoutRect>());
        auto* img = arrow->AddComponent<shotscreens::TurnedImage>();
        img->picture = shotscreens::Picture(rt, "markerArrow", [] {
            // Only the head, at the disc's rim: the picture is the ring's width across.
            auto pic = engine::pictures::Arrow(96, 96, Color::White());
            // Clears columns 0 to 71 of 96 and keeps the right quarter. The head therefore points
            // right when unturned, which is the zero angle ShowMarker counts from.
            for (int y = 0; y < pic->height; ++y)
                for (int x = 0; x < pic->width * 3 / 4; ++x) pic->at(x, y)[3] = 0;
            return std::shared_ptr<const engine::Image>(std::move(pic));
        });
        img->color = look.gold;
        img->takesPointer = false;
    }
    marker->SetLive(false);
    fb->marker = marker;

    engine::UiImage* notice = Panel(c, "Out Of View", Placement::At({0.5f, 0.5f}, {0, 120}, {560, 92}), look.ink, 24.0f);
    Label(*notice->object(), "Title", Placement::At({0.5f, 1}, {0, -30}, {540, 40}), "Out of view", 34.0f,
          TextAnchor::MiddleCenter, Color::White(), true);
    Label(*notice->object(), "Line", Placement::At({0.5f, 0}, {0, 22}, {540, 28}),
          "The ball is back at the start; the stroke is spent.", 20.0f, TextAnchor::MiddleCenter, look.caption);
    notice->object()->SetLive(false);
    fb->outOfView = notice->object();

    // Beside the wind arrow at the top of the view: its figure on a dark card, or CALM.
    engine::UiImage* wind = Panel(c, "Wind Figure", Placement::At({0.5f, 1}, {206, -52}, {170, 58}), look.card, look.radius);
    // Tall: under the arrow, between the score cards that fill the top corners.
    engine::ui::PlaceWhenTall(*wind, Placement::At({0.5f, 1}, {0, -112}, {170, 58}));
    Label(*wind->object(), "Caption", Placement::At({0, 0.5f}, {38, 0}, {64, 28}), "WIND", 17.0f, TextAnchor::MiddleLeft,
          look.caption, true);
    fb->windFigure = Label(*wind->object(), "Figure", Placement::At({1, 0.5f}, {-54, 0}, {100, 44}), "", 30.0f,
                           TextAnchor::MiddleRight, Color::White(), true);
    fb->windFigure->wrap = false;
    wind->object()->SetLive(false);
    fb->windCard = wind->object();
    // A white ring over a wider dark one: readable on pale and on dark skies.
    engine::SceneObject* calm = engine::ui::CreateRect(c, "Calm Sign", Placement::At({0.5f, 1}, {0, -52}, {54, 54}))->object();
    // The order matters: the later white ring covers the outer part of the dark one. Both share an
    // outer edge, and with inner radii of 34 and 21 the dark shows between them.
    const std::tuple<const char*, float, Color> rings[] = {{"Rim", 26.0f, palette::screens::kInk}, {"Ring", 13.0f, Color::White()}};
    for (const auto& [name, width, colour] : rings) {
        // The width is copied under its own name because a structured binding cannot be captured
        // directly before C++20.
        engine::UiImage* ring = engine::ui::CreateImage(*calm, name, Placement::Fill(), colour,
                                                        shotscreens::Picture(rt, std::string("calm") + name,
                                                                             [width = width] { return Ring(96, width); }));
        ring->takesPointer = false;
    }
    calm->SetLive(false);
    fb->calmSign = calm;
    // Nothing here takes the pointer: the screens' buttons and the ball stay reachable.
    for (engine::UiVisual* v : c.FindAllInTree<engine::UiVisual>(true)) v->takesPointer = false;

    engine::UiImage* banner = Panel(c, "Achievement Banner", Placement::At({0.5f, 1}, {0, -150}, {560, 86}), look.ink, 24.0f);
    // Tall: under the score cards and END GAME, which take the whole width at the top.
    engine::ui::PlaceWhenTall(*banner, Placement::At({0.5f, 1}, {0, -340}, {560, 86}));
    engine::ui::CreateImage(*banner->object(), "Star", Placement::At({0, 0.5f}, {46, 0}, {54, 54}), Color::White(),
                            shotscreens::Picture(rt, "coin96", [] { return engine::pictures::Coin(96); }))
        ->takesPointer = false;
    Label(*banner->object(), "Caption", Placement::At({0, 1}, {300, -24}, {440, 26}), "ACHIEVEMENT UNLOCKED", 18.0f,
          TextAnchor::MiddleLeft, look.gold, true);
    // Left empty here; ShowBanner writes the name just before it shows the banner.
    fb->bannerName = Label(*banner->object(), "Name", Placement::At({0, 0}, {300, 28}, {440, 38}), "", 28.0f,
                           TextAnchor::MiddleLeft, Color::White(), true);
    banner->object()->SetLive(false);
    fb->banner = banner->object();
}

}  // namespace scenes
