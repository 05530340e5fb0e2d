#pragma once
// Paints the shot game's scene in one colour theme drawn at random when the scene starts: the
// backdrop tiles, the ground, the two-colour sky, the falling particles, the ball and its
// trail. The themes are data (data/shot_themes.json), read once at start. A theme's backdrop
// picture is painted only when a scene first shows that theme on a renderer that draws:
// painting every theme's picture up front was half the scene's start-up, and a headless run
// shows none.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Log;
class Material;
class ParticleSystem;
class SpriteDrawer;
class TrailDrawer;
struct Sprite;
}  // namespace engine

namespace shot {

// A theme's backdrop picture, painted on first use and then kept; the copies of a theme share it.
class BackdropPainting {
public:
    BackdropPainting(std::uint32_t seed, engine::Color color) : seed_(seed), color_(color) {}
    const std::shared_ptr<const engine::Sprite>& Picture();

private:
    std::uint32_t seed_;
    engine::Color color_;
    std::shared_ptr<const engine::Sprite> picture_;
};

// One colour theme.
struct BackgroundType {
    std::string name;                                      // a label for whoever edits the themes
    std::shared_ptr<const engine::Sprite> backgroundImage; // the three backdrop pictures, if given
    std::shared_ptr<BackdropPainting> backdrop;            // else painted from this, when shown
    engine::Color backgroundColor;                         // the three lower backdrop parts
    engine::Color groundColor;                             // the ground material's "_Color"
    engine::Color effectFallingColor;                      // the falling particles' start colour
    engine::Color skyColor;                                // the sky material's "_Color" (bottom)
    engine::Color skyColor2;                               // the sky material's "_Color2" (top)
    engine::Color ballColor;                               // the ball's sprite
    engine::Color trailColor;                              // the trail's start and end colour
    engine::Color groundEdgeColor;                         // the ground's surface band
    engine::Color sunColor;                                // the sun's parts (their own alpha kept)
};

// The theme used when the theme file cannot be used.
BackgroundType BuiltInTheme();
// Reads the themes of `path`. A missing or unreadable file, or one without a usable theme,
// gives the built-in theme; a theme with a bad field is left out. Each problem is logged with
// the file and the field. `pictures` false gives the themes no backdrop pictures at all.
std::vector<BackgroundType> LoadThemes(const std::string& path, engine::Log& log, bool pictures = true);
// The backdrop tile picture: rolling hills (`seed` shapes them) in `color`, the far ones fainter.
std::shared_ptr<const engine::Sprite> BackdropPicture(std::uint32_t seed, engine::Color color);

class BackgroundGenerator : public engine::Component {
public:
    engine::Ref<engine::SpriteDrawer> emptyBackground0, emptyBackground1, emptyBackground2;  // tile pictures
    engine::Ref<engine::SpriteDrawer> bottomBackGround0, bottomBackGround1, bottomBackGround2;  // lower parts
    std::shared_ptr<engine::Material> ground;      // the ground's material
    std::shared_ptr<engine::Material> groundEdge;  // the ground's surface band (optional)
    std::shared_ptr<engine::Material> skybox;      // the sky's material
    engine::Ref<engine::SpriteDrawer> player;    // the ball's sprite
    engine::Ref<engine::TrailDrawer> trailRender;  // the ball's trail
    engine::Ref<engine::ParticleSystem> fallingEffect;  // the falling particles
    std::vector<engine::Ref<engine::SpriteDrawer>> sunParts;  // the sun's pictures (optional)
    std::vector<BackgroundType> backgr;            // the themes
    int rand = 0;                                  // index of the chosen theme

protected:
    void OnFirstFrame() override;
    void OnLateFrame() override;

private:
    void ShowPicture(const std::shared_ptr<const engine::Sprite>& picture);

    std::shared_ptr<BackdropPainting> unpainted_;  // the chosen theme's, until something draws
};

}  // namespace shot
