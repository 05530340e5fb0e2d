#pragma once
// The scenes' colours, named once. The menus, pages and screens share one family: a night ink,
// a warm accent for the main action, gold for coins and bests, quiet whites for second choices.
// Each scene's world keeps the colours only it uses in a group of its own below.
#include <string>
#include <string_view>

#include "engine/core/Color.h"

namespace scenes::palette {

using engine::Color;

// `text` in `color`, in the texts' colour markup (`<color=#RRGGBBAA>text</color>`).
std::string Tinted(Color color, std::string_view text);

// --- Shared by the menus, pages and screens -----------------------------------------------------
inline constexpr Color kAccent = Color::Hex(0xFF7A3DFF);  // the main action; "RACING" in the titles
inline constexpr Color kGold = Color::Hex(0xFFD23FFF);    // coins, bests, the focus ring; "SHOT" in the titles
inline constexpr Color kNight = Color::Hex(0x0D1120FF);   // behind the title page and the promotions
inline constexpr Color kPanel = Color::Hex(0x12172AE6);   // the menus' cards
inline constexpr Color kBlue = Color::Hex(0x3B82F6FF);    // the second choice of a pair
inline constexpr Color kGreen = Color::Hex(0x2BB673FF);   // select, sign in
inline constexpr Color kMint = Color::Hex(0x7BE0ADFF);    // good news in a text: unlocked, a best time
inline constexpr Color kMuted = Color(1.0f, 1.0f, 1.0f, 0.68f);  // captions and hints
inline constexpr Color kQuiet = Color(1.0f, 1.0f, 1.0f, 0.16f);  // quiet buttons: back, settings
inline constexpr Color kBarTrack = Color(1, 1, 1, 0.15f);       // the empty part of a progress bar
inline constexpr Color kFadeOut = Color(1, 1, 1, 0);            // what particles fade to

// --- The title page ------------------------------------------------------------------------------
namespace startup {
inline constexpr Color kGlow = Color(1.0f, 0.48f, 0.24f, 0.10f);  // the warm haze behind the title
}

// --- The race menu -------------------------------------------------------------------------------
namespace menu {
inline constexpr Color kSkyTop = Color::Hex(0x1B2A4AFF);
inline constexpr Color kSkyBottom = Color::Hex(0xF49A6CFF);  // the horizon's glow, also the far floor
inline constexpr Color kFloor = Color::Hex(0x2A2F45FF);      // the showroom's near floor
inline constexpr Color kAmbient = Color(0.45f, 0.45f, 0.55f);
inline constexpr Color kPodium = Color::Hex(0x9CA3AFFF);     // the computer drivers' podiums
inline constexpr Color kCard = Color::Hex(0xFFFFFF14);       // the frames of the neighbour tracks
inline constexpr Color kPlay = Color::Hex(0x22B573FF);       // "Choose a track", "Play"
inline constexpr Color kShade = Color(0.04f, 0.06f, 0.14f, 0.45f);  // quiet buttons over bright pictures
inline constexpr Color kTag = Color(0.07f, 0.09f, 0.16f, 0.8f);     // the player tags under the cars
inline constexpr Color kNeighbour = Color(1, 1, 1, 0.55f);          // the neighbour tracks' pictures, dimmed
inline constexpr Color kCurrentFrame = Color(1, 1, 1, 0.9f);        // the frame of the current track
inline constexpr Color kLock = Color(0.05f, 0.06f, 0.1f, 0.78f);    // over a locked track
inline constexpr Color kBoardShadow = Color(0, 0, 0, 0.3f);
inline constexpr Color kPromotion = Color::Hex(0x0D1120F2);  // the night, all but opaque
inline constexpr Color kFigureCard = Color(0.07f, 0.09f, 0.16f, 0.8f);  // a car's figures under its tag
inline constexpr Color kFigureLabel = Color(1, 1, 1, 0.78f);
inline constexpr Color kFigureBar = Color::Hex(0xFFC53DFF);
}  // namespace menu

// --- A race's pages --------------------------------------------------------------------------------
namespace raceui {
inline constexpr Color kGold = Color(1.0f, 0.78f, 0.2f, 1.0f);    // laps, the countdown, the winners
inline constexpr Color kDim = Color(1.0f, 1.0f, 1.0f, 0.7f);      // captions
inline constexpr Color kFigureShadow = Color(0.03f, 0.03f, 0.08f, 0.92f);  // under the figures over a sunlit track
inline constexpr Color kPauseShade = Color(0.0f, 0.0f, 0.0f, 0.62f);     // the paused race, clearly set back
inline constexpr Color kControlsShade = Color(0.0f, 0.0f, 0.0f, 0.7f);
inline constexpr Color kCountdownShadow = Color(0.0f, 0.0f, 0.0f, 0.85f);  // under the big countdown
inline constexpr Color kGo = Color(0.35f, 1.0f, 0.45f, 1.0f);               // "GO!"
inline constexpr Color kLightsHousing = Color(0.03f, 0.03f, 0.05f, 0.9f);
inline constexpr Color kMinimapPanel = Color(0.04f, 0.06f, 0.12f, 0.55f);    // the map's glass, the race seen through
}  // namespace raceui

// --- The shot game ---------------------------------------------------------------------------------
namespace shotgame {
inline constexpr Color kGround = Color::Hex(0x4F8A5BFF);
inline constexpr Color kGroundEdge = Color::Hex(0x8CC56BFF);
inline constexpr Color kCanLaunch = Color::Hex(0xFFD23FF2);     // the aim arrow while a launch is possible
inline constexpr Color kCannotLaunch = Color::Hex(0xE5484DE6);  // and while it is not
inline constexpr Color kArrowRim = Color(0.3f, 0.3f, 0.3f);     // the arrows' rims, so they read on light skies
inline constexpr Color kBallRim = Color(0.62f, 0.64f, 0.7f, 1.0f);
inline constexpr Color kBallHighlight = Color(1, 1, 1, 0.9f);
inline constexpr Color kSunGlow = Color(1.0f, 0.96f, 0.85f, 0.55f);
inline constexpr Color kSunRays = Color(1.0f, 0.95f, 0.8f, 0.35f);
inline constexpr Color kSunDisc = Color(1.0f, 0.97f, 0.88f, 0.95f);
}  // namespace shotgame

// --- The shot game's screens -------------------------------------------------------------------------
namespace screens {
inline constexpr Color kInk = Color::Hex(0x141A2EF0);        // panels
inline constexpr Color kCard = Color::Hex(0x141A2EC8);       // cards over the game
inline constexpr Color kInset = Color::Hex(0x0A0E1AFF);      // picture frames
inline constexpr Color kSecondary = Color::Hex(0x2F3B5CFF);  // menu buttons
inline constexpr Color kBlue = Color::Hex(0x2D7FF9FF);       // leaving for another scene
inline constexpr Color kGreen = Color::Hex(0x2FB36FFF);      // switched on, free coins
inline constexpr Color kMuted = Color::Hex(0x59617AFF);      // switched off, waiting, close
inline constexpr Color kDim = Color(0.02f, 0.03f, 0.07f, 0.78f);  // behind modal panels
inline constexpr Color kCaption = Color(1.0f, 1.0f, 1.0f, 0.72f);  // small captions
inline constexpr Color kDarkLabel = Color::Hex(0x1B1F2BFF);  // labels on gold
inline constexpr Color kRewardRays = Color(1.0f, 0.86f, 0.35f, 0.55f);
// The race's promotion: a car on a road.
inline constexpr Color kRoad = Color::Hex(0x2A2F3DFF);
inline constexpr Color kLane = Color(1, 1, 1, 0.7f);
inline constexpr Color kCarWindow = Color::Hex(0x7FB2F0FF);
inline constexpr Color kCarTyre = Color::Hex(0x1C1F27FF);
inline constexpr Color kCarRim = Color::Hex(0xB9BFCCFF);
}  // namespace screens

// --- The show car (the gallery's turntable, the race's promotion) --------------------------------------
namespace car {
inline constexpr Color kBody = Color::Hex(0xE4572EFF);
inline constexpr Color kCabin = Color::Hex(0xF3F1EDFF);
}  // namespace car

// --- The gallery: a warm evening over cool hills --------------------------------------------------------
namespace gallery {
inline constexpr Color kSkyBottom = Color::Hex(0xFFD9B8FF);
inline constexpr Color kSkyTop = Color::Hex(0x6FA8DCFF);
inline constexpr Color kHills = Color::Hex(0x8FB3C9FF);
inline constexpr Color kNearHills = Color::Hex(0x6E9A8AFF);
inline constexpr Color kGroundEdge = Color::Hex(0x3C6E47FF);
inline constexpr Color kInk = Color::Hex(0x2D3142FF);
inline constexpr Color kAccent = Color::Hex(0xEF8354FF);
inline constexpr Color kYellow = Color::Hex(0xFFD166FF);  // confetti, the widgets' accent, highlights in texts
inline constexpr Color kStudio = Color::Hex(0x232937FF);  // the studio's sky, bottom
inline constexpr Color kStudioTop = Color::Hex(0x48526BFF);
inline constexpr Color kTurntable = Color::Hex(0x5C6784FF);
inline constexpr Color kTyre = Color::Hex(0x22252EFF);
inline constexpr Color kBallRim = Color::Hex(0xE0E4EAFF);
inline constexpr Color kSunburst = Color(1.0f, 0.93f, 0.6f, 0.75f);
inline constexpr Color kSnow = Color(1, 1, 1, 0.85f);
inline constexpr Color kConfettiEnd = Color(1.0f, 0.5f, 0.4f, 0.0f);
inline constexpr Color kTrailStart = Color(1.0f, 1.0f, 1.0f, 0.8f);
inline constexpr Color kTrailEnd = Color(1.0f, 0.85f, 0.7f, 0.0f);
inline constexpr Color kFrame = Color(1.0f, 1.0f, 1.0f, 0.9f);  // around the studio's view
inline constexpr Color kFrameShadow = Color(0, 0, 0, 0.05f);     // one of its stacked bands
inline constexpr Color kInfo = Color(1, 1, 1, 0.85f);
}  // namespace gallery

// --- The character selection -----------------------------------------------------------------------------
namespace characters {
inline constexpr Color kInk = Color::Hex(0x1F2233FF);
inline constexpr Color kEyeWhite = Color::Hex(0xFFFFFFFF);
inline constexpr Color kCheek = Color::Hex(0xFFB8CFFF);
inline constexpr Color kSkin = Color::Hex(0xFDE2C8FF);
inline constexpr Color kSkyBottom = Color::Hex(0xFFD6BAFF);
inline constexpr Color kSkyTop = Color::Hex(0x5B5F97FF);
inline constexpr Color kFloor = Color::Hex(0x8583BDFF);
inline constexpr Color kAmbient = Color(0.5f, 0.5f, 0.58f);
inline constexpr Color kPedestal = Color::Hex(0xF1ECFAFF);
inline constexpr Color kGold = Color::Hex(0xFFC94AFF);
inline constexpr Color kLocked = Color::Hex(0x262A40FF);  // the silhouette of a locked character
inline constexpr Color kQuiet = Color(1.0f, 1.0f, 1.0f, 0.22f);
inline constexpr Color kHint = Color(1, 1, 1, 0.8f);
inline constexpr Color kPrice = Color::Hex(0xFFE08AFF);
inline constexpr Color kUnlock = Color::Hex(0xF59E0BFF);
inline constexpr Color kLockedButton = Color::Hex(0x6B7080FF);
inline constexpr Color kLockedNote = Color::Hex(0xFFFFFFCC);
inline constexpr Color kRefusal = Color::Hex(0xFF9A8AFF);  // "not enough coins", on the dark plate
}  // namespace characters

// --- The services test panel -------------------------------------------------------------------------------
namespace services {
inline constexpr Color kCard = Color::Hex(0x1E2742E6);
inline constexpr Color kButton = Color::Hex(0x3D6AF2FF);
inline constexpr Color kMuted = Color(1.0f, 1.0f, 1.0f, 0.7f);
inline constexpr Color kSkyBottom = Color::Hex(0x2B3A67FF);
inline constexpr Color kSkyTop = Color::Hex(0x0F1426FF);
inline constexpr Color kHillsMain = Color::Hex(0x3E5A9AFF);
inline constexpr Color kHillsLeaderboard = Color::Hex(0x6A4C93FF);
inline constexpr Color kHillsAchievements = Color::Hex(0x2F7D6DFF);
inline constexpr Color kSkip = Color(1, 1, 1, 0.25f);
inline constexpr Color kBack = Color(1, 1, 1, 0.22f);
inline constexpr Color kNote = Color::Hex(0xFFFFFF99);  // the activity line before anything happened
}  // namespace services

// --- The tracks' scenery -------------------------------------------------------------------------------------
namespace scenery {
inline constexpr Color kTrunk = Color::Hex(0x6B4A2FFF);  // the trees' (their leaves come from the track)
inline constexpr Color kCranePaint = Color::Hex(0xE0A21BFF);  // the harbour cranes
inline constexpr Color kCraneDark = Color::Hex(0x3A3F47FF);
inline constexpr Color kConcrete = Color::Hex(0xB8B8B2FF);  // the grandstands
inline constexpr Color kRoof = Color::Hex(0xE8E6DDFF);
inline constexpr Color kStandSteel = Color::Hex(0x59606BFF);
// The spectators, drawn at random.
inline constexpr Color kCrowd[] = {Color::Hex(0xE74C3CFF), Color::Hex(0xF1C40FFF), Color::Hex(0x3498DBFF),
                                   Color::Hex(0xECF0F1FF), Color::Hex(0x2ECC71FF), Color::Hex(0x9B59B6FF),
                                   Color::Hex(0xE67E22FF)};
inline constexpr Color kGantrySteel = Color::Hex(0x3D4450FF);  // the start gantry
inline constexpr Color kStartLineDark = Color(0.08f, 0.08f, 0.09f);  // painted on the asphalt
inline constexpr Color kCheckerDark = Color(0.08f, 0.08f, 0.1f);     // the gantry's banner
inline constexpr Color kCheckerLight = Color(0.96f, 0.96f, 0.94f);
inline constexpr Color kTyre = Color::Hex(0x1E1F22FF);  // the tyre stacks outside the curves
inline constexpr Color kTyreBand = Color::Hex(0xF4F4F0FF);
// Advertising boards along the straights.
inline constexpr Color kBoards[] = {Color::Hex(0x1F6FB2FF), Color::Hex(0xE94F37FF), Color::Hex(0x3BB273FF),
                                    Color::Hex(0xF6C026FF)};
inline constexpr Color kPole = Color::Hex(0x555A63FF);  // their posts
}  // namespace scenery

}  // namespace scenes::palette
