/*
 * Turns a JSON theme list into checked BackgroundType records and applies one of them to the
 * scene's sprites, materials, particles and trail. With pictures on, LoadThemes gives each theme a
 * BackdropPainting, which holds just a seed and a colour until it is asked for its picture.
 * OnFirstFrame picks the theme, sets the colours at once and parks the painting in unpainted_.
 * OnLateFrame hands its picture to the three tiles once the render service is drawing, then clears
 * unpainted_.
 */
#include "shot/BackgroundGenerator.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Pictures.h"
#include "engine/render/RenderService.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteDrawer.h"
#include "engine/render/TrailDrawer.h"
#include "shot/ShotReport.h"

namespace shot {

namespace {

// Backdrop pictures are drawn at this size; a tile is 120.9 world units wide.
constexpr int kPictureWidth = 2048;
constexpr int kPictureHeight = 256;
constexpr float kTileWidth = 120.9f;

engine::Color Lighter(const engine::Color& c, float t) { return engine::Color::Lerp(c, engine::Color::White(), t); }

}  // namespace

// Makes the picture span one tile: 2048 / 120.9 is about 16.94 pixels per world unit, which leaves
// it about 15.1 units high.
std::shared_ptr<const engine::Sprite> BackdropPicture(std::uint32_t seed, engine::Color color) {
    auto image = engine::pictures::BackdropHills(kPictureWidth, kPictureHeight, seed);
    // The hills are white; tint them so the nearest layer is exactly `color`, which the tile's
    // lower part continues below the picture.
    for (std::size_t i = 0; i < image->pixels.size(); i += 4) {
        // Adding 0.5 rounds, since the cast truncates: 255 * 0.5 = 127.5 becomes 128, and a full
        // channel stays 255. Channels of `color` must lie in 0..1 for the result to fit a byte.
        // The fourth byte, alpha, is left alone, so tinting doesn't change how transparent the
        // hills are.
        image->pixels[i] = static_cast<std::uint8_t>(image->pixels[i] * color.r + 0.5f);
        image->pixels[i + 1] = static_cast<std::uint8_t>(image->pixels[i + 1] * color.g + 0.5f);
        image->pixels[i + 2] = static_cast<std::uint8_t>(image->pixels[i + 2] * color.b + 0.5f);
    }
    image->Touch();
    // Pivot at the bottom middle: the tile's object sits where the hills meet the lower part.
    return engine::Sprite::Create(std::move(image), static_cast<float>(kPictureWidth) / kTileWidth, {0.5f, 0.0f});
}

// The reference is to the member, so it is good only while this painting lives; copy the pointer
// to keep the picture longer.
const std::shared_ptr<const engine::Sprite>& BackdropPainting::Picture() {
    if (!picture_) picture_ = BackdropPicture(seed_, color_);
    return picture_;
}

// Sets neither backgroundImage nor backdrop. LoadThemes can add a painting to its copy; the
// fallback in OnFirstFrame uses the theme as is, which leaves the tiles without a picture.
BackgroundType BuiltInTheme() {
    BackgroundType t;
    t.name = "Meadow";
    t.backgroundColor = engine::Color::Hex(0x7FA7B5FF);
    t.groundColor = engine::Color::Hex(0x4F8A5BFF);
    t.groundEdgeColor = engine::Color::Hex(0x8CC56BFF);
    t.effectFallingColor = engine::Color(1.0f, 1.0f, 1.0f, 0.8f);
    t.skyColor = engine::Color::Hex(0xFFE2C2FF);
    t.skyColor2 = engine::Color::Hex(0x6FA8DCFF);
    t.ballColor = engine::Color::White();
    t.trailColor = engine::Color(1.0f, 1.0f, 1.0f, 0.6f);
    t.sunColor = engine::Color::Hex(0xFFF6E0FF);
    return t;
}

// The returned list is never empty, and its themes keep the order of the file.
std::vector<BackgroundType> LoadThemes(const std::string& path, engine::Log& log, bool pictures) {
    auto builtIn = [&] {
        BackgroundType t = BuiltInTheme();
        if (pictures) t.backdrop = std::make_shared<BackdropPainting>(1, t.backgroundColor);
        return std::vector<BackgroundType>{t};
    };
    std::ifstream in(path);
    if (!in) {
        log.Error("Themes: cannot read " + path + "; using the built-in theme.");
        return builtIn();
    }
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(in);
    } catch (const std::exception& ex) {
        log.Error("Themes: " + path + " is not valid JSON (" + ex.what() + "); using the built-in theme.");
        return builtIn();
    }
    if (!doc.is_object() || !doc.contains("themes") || !doc["themes"].is_array()) {
        log.Error("Themes: " + path + ": field \"themes\" must be a list of themes; using the built-in theme.");
        return builtIn();
    }
    std::vector<BackgroundType> out;
    const auto& list = doc["themes"];
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto& j = list[i];
        const std::string where = path + ": themes[" + std::to_string(i) + "]";
        if (!j.is_object()) {
            log.Warning("Themes: " + where + " is not an object; theme left out.");
            continue;
        }
        BackgroundType t;
        // A bad field clears ok but the checks go on, so one load logs all the faulty fields of a
        // theme before it is dropped.
        bool ok = true;
        auto text = [&](const char* field, std::string& target) {
            if (!j.contains(field) || !j[field].is_string()) {
                log.Warning("Themes: " + where + "." + field + " must be a text; theme left out.");
                ok = false;
                return;
            }
            target = j[field].get<std::string>();
        };
        // Returns true only when the file supplied a valid colour. An absent optional field
        // returns false with ok untouched, so the caller can fill in a default; an optional field
        // that is present but malformed still rejects the theme.
        auto colour = [&](const char* field, engine::Color& target, bool optional = false) {
            if (!j.contains(field)) {
                if (!optional) {
                    log.Warning("Themes: " + where + "." + field + " is missing; theme left out.");
                    ok = false;
                }
                return false;
            }
            if (!j[field].is_string() || !engine::Color::Parse(j[field].get<std::string>(), target)) {
                log.Warning("Themes: " + where + "." + field +
                            " must be a colour such as \"#4F8A5B\" or \"#4F8A5BCC\"; theme left out.");
                ok = false;
                return false;
            }
            return true;
        };
        text("name", t.name);
        // Without a backdropSeed the hills depend on the place in the file: themes[0] gets 1,
        // themes[1] gets 2. The index counts left-out themes too, so rejecting one doesn't reshape
        // the others, but reordering the file does.
        std::uint32_t seed = static_cast<std::uint32_t>(i + 1);
        if (j.contains("backdropSeed")) {
            if (j["backdropSeed"].is_number_unsigned())
                seed = j["backdropSeed"].get<std::uint32_t>();
            else {
                log.Warning("Themes: " + where + ".backdropSeed must be a whole number from 0 up; theme left out.");
                ok = false;
            }
        }
        colour("backgroundColor", t.backgroundColor);
        colour("groundColor", t.groundColor);
        colour("effectFallingColor", t.effectFallingColor);
        colour("skyColor", t.skyColor);
        colour("skyColor2", t.skyColor2);
        colour("ballColor", t.ballColor);
        colour("trailColor", t.trailColor);
        // Has to come after groundColor is read, because the default edge is that colour moved 30
        // % towards white: a channel of 0.5 becomes 0.65.
        if (!colour("groundEdgeColor", t.groundEdgeColor, /*optional=*/true)) t.groundEdgeColor = Lighter(t.groundColor, 0.3f);
        if (!colour("sunColor", t.sunColor, /*optional=*/true)) t.sunColor = BuiltInTheme().sunColor;
        if (!ok) continue;
        if (pictures) t.backdrop = std::make_shared<BackdropPainting>(seed, t.backgroundColor);
        out.push_back(std::move(t));
    }
    // Also reached with an empty "themes" list, which passes the array check above.
    if (out.empty()) {
        log.Error("Themes: " + path + " holds no usable theme; using the built-in theme.");
        return builtIn();
    }
    return out;
}

void BackgroundGenerator::OnFirstFrame() {
    if (backgr.empty()) {
        log().Warning("BackgroundGenerator: no themes; painting the built-in theme.");
        backgr.push_back(BuiltInTheme());
    }
    // Both ends can be drawn, hence the - 1; a single theme gives the range 0..0.
    rand = random().IntInclusive(0, static_cast<int>(backgr.size()) - 1);
    const BackgroundType& theme = backgr[static_cast<std::size_t>(rand)];
    report::Set(runtime(), "theme", theme.name);

    // Every part is painted that is there; a missing one is named and skipped.
    auto missing = [&](const char* field) { log().Warning(std::string("BackgroundGenerator: ") + field + " is not set."); };
    for (const auto* tile : {&emptyBackground0, &emptyBackground1, &emptyBackground2})
        if (!*tile) missing("an emptyBackground");
    // A ready-made image wins over the painting. With neither, ShowPicture receives null and
    // clears the tiles' sprites.
    unpainted_ = theme.backgroundImage ? nullptr : theme.backdrop;
    if (!unpainted_) ShowPicture(theme.backgroundImage);
    // Called directly so that a renderer that already draws has its backdrop before this method
    // ends.
    OnLateFrame();
    engine::Ref<engine::SpriteDrawer>* bottoms[] = {&bottomBackGround0, &bottomBackGround1, &bottomBackGround2};
    for (auto* bottom : bottoms) {
        if (auto* sr = bottom->get())
            sr->color = theme.backgroundColor;
        else
            missing("a bottomBackGround");
    }
    if (ground)
        ground->SetColor("_Color", theme.groundColor);
    else
        missing("ground");
    if (groundEdge) groundEdge->SetColor("_Color", theme.groundEdgeColor);
    if (skybox) {
        skybox->SetColor("_Color", theme.skyColor);
        skybox->SetColor("_Color2", theme.skyColor2);
    } else {
        missing("skybox");
    }
    if (auto* fx = fallingEffect.get())
        fx->startColor = theme.effectFallingColor;
    else
        missing("fallingEffect");
    if (auto* ball = player.get())
        ball->color = theme.ballColor;
    else
        missing("player");
    for (const auto& part : sunParts)
        if (auto* sr = part.get()) sr->color = {theme.sunColor.r, theme.sunColor.g, theme.sunColor.b, sr->color.a};
    if (auto* trail = trailRender.get()) {
        trail->startColor = theme.trailColor;
        trail->endColor = theme.trailColor;
    } else {
        missing("trailRender");
    }
}

// While nothing draws, unpainted_ stays set and the test repeats, so drawing that begins later
// still gets its backdrop. The tiles take the picture before the painting is let go.
void BackgroundGenerator::OnLateFrame() {
    if (unpainted_ && engine::RenderService::Of(runtime()).drawing()) {
        ShowPicture(unpainted_->Picture());
        unpainted_.reset();
    }
}

void BackgroundGenerator::ShowPicture(const std::shared_ptr<const engine::Sprite>& picture) {
    for (auto* tile : {&emptyBackground0, &emptyBackground1, &emptyBackground2})
        if (auto* sr = tile->get()) sr->sprite = picture;
}

}  // namespace shot
