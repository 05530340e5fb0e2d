// The player's controller mapping file, read into SDL's game controllers (no pad needed: SDL
// answers for a GUID), and the log line naming a pad that SDL cannot map.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "engine/base/Log.h"
#include "engine/input/ControllerMappings.h"
#include "engine/input/SdlInput.h"
#include "engine/testing/TempFolder.h"

namespace {

using engine::Log;

// Writes a mapping file into a temporary folder, has LoadControllerMappings read it, then asks SDL
// for the GUIDs, so the result is checked in SDL itself as well as in the returned count. The
// Mappings fixture starts SDL's game controller subsystem before a test and stops it afterwards,
// and the GUID queries need it running. The last test takes another path: it feeds hand-made
// device events to an SdlInput whose mapping check is a lambda. Outcomes are also read from a Log
// with its echo off, which Lines joins into the text shown when an expectation fails.
std::string Lines(const Log& log) {
    std::string out;
    for (const auto& l : log.Lines()) out += l.text + "\n";
    return out;
}

// The mapping SDL holds for a GUID, or "" when it has none.
std::string MappingFor(const char* guid) {
    char* m = SDL_GameControllerMappingForGUID(SDL_JoystickGetGUIDFromString(guid));
    // SDL hands over an allocated string, so it is copied before being freed; SDL_free accepts the
    // null of an unknown GUID.
    std::string out = m ? m : "";
    SDL_free(m);
    return out;
}

struct Mappings : ::testing::Test {
    const engine::testing::TempFolder folder{"holeshot-mappings"};
    Log log;
    void SetUp() override {
        log.SetEcho(false);
        // A fatal failure here skips the test body, while TearDown still runs.
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER); }
};

TEST_F(Mappings, TheFilesLinesForThisPlatformAreAddedAndARefusedLineIsNamedAndSkipped) {
    const auto file = folder.path() / "gamecontrollerdb.txt";
    std::ofstream(file) << "# my pads\n"
                           "\n"
                           "03000000aaaa0000bbbb000000000000,Garage Pad,a:b0,b:b1,leftx:a0,lefty:a1,platform:Linux,\r\n"
                           "03000000cccc0000dddd000000000000,Other Desk Pad,a:b0,b:b1,platform:Windows,\n"
                           "not a mapping at all\n"
                           "  03000000eeee0000ffff000000000000,Second Pad,a:b2,start:b7,\n";
    EXPECT_EQ(engine::LoadControllerMappings(file, log), 2) << Lines(log);
    EXPECT_NE(MappingFor("03000000aaaa0000bbbb000000000000").find("Garage Pad"), std::string::npos);
    EXPECT_NE(MappingFor("03000000eeee0000ffff000000000000").find("Second Pad"), std::string::npos)
        << "leading blanks and no platform field are fine";
    EXPECT_EQ(MappingFor("03000000cccc0000dddd000000000000"), "") << "another platform's line is left out";
    EXPECT_TRUE(log.Contains("line 5 is not a controller mapping")) << Lines(log);
    EXPECT_TRUE(log.Contains("2 controller mappings read from " + file.string() + " (1 skipped).")) << Lines(log);
}

TEST_F(Mappings, AMissingFileSaysNothingAndTheDefaultPlaceFollowsXdg) {
    EXPECT_EQ(engine::LoadControllerMappings(folder.path() / "none.txt", log), 0);
    EXPECT_TRUE(log.Lines().empty());
    ::setenv("XDG_CONFIG_HOME", "/tmp/cfg", 1);
    EXPECT_EQ(engine::DefaultControllerMappingsFile(), "/tmp/cfg/holeshot/gamecontrollerdb.txt");
    ::unsetenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    // The value is copied because setenv may invalidate the pointer from getenv; after that, home
    // is only tested for null.
    const std::string oldHome = home ? home : "";
    ::setenv("HOME", "/home/player", 1);
    EXPECT_EQ(engine::DefaultControllerMappingsFile(), "/home/player/.config/holeshot/gamecontrollerdb.txt");
    if (home) ::setenv("HOME", oldHome.c_str(), 1);
    else ::unsetenv("HOME");
}

TEST(UnmappedPad, APadWithoutAMappingIsNamedInTheLogWithTheFileToAddItTo) {
    Log log;
    log.SetEcho(false);
    engine::SdlInput sdl(&log);
    sdl.SetMappingsFile("/cfg/holeshot/gamecontrollerdb.txt");
    // An empty optional means there is nothing to report; a string describes the pad and becomes
    // part of the log message.
    sdl.SetMappingCheck([](int index) -> std::optional<std::string> {
        if (index == 0) return std::nullopt;  // a known pad
        return "\"Odd Stick\" (GUID 0300abcd)";
    });
    SDL_Event e{};
    e.type = SDL_JOYDEVICEADDED;
    // For an added device SDL puts the device index in this field, not an instance id, and that
    // index is what the check receives.
    e.jdevice.which = 0;
    sdl.HandleEvent(e);
    EXPECT_TRUE(log.Lines().empty()) << "a mapped pad goes on to the controller events";
    e.jdevice.which = 1;
    sdl.HandleEvent(e);
    EXPECT_TRUE(log.Contains("\"Odd Stick\" (GUID 0300abcd) is connected but has no controller mapping")) << Lines(log);
    EXPECT_TRUE(log.Contains("/cfg/holeshot/gamecontrollerdb.txt")) << Lines(log);
}

}  // namespace
