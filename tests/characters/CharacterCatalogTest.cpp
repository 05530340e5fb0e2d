// The characters as data: the shipped file, bad entries left out with a line naming the field,
// names that would share an unlock flag, the fallback, and the chosen character's colour.
#include <gtest/gtest.h>

#include "engine/testing/TestRuntime.h"
#include "progress/CharacterCatalog.h"
#include "progress/CharacterManager.h"

namespace {

using progress::CharacterCatalog;

// The six-character floor is asserted, not just expected, because the checks after it index into
// the list and would read past the end of a shorter one.
TEST(CharacterCatalog, TheShippedFileOffersAtLeastSixCharactersTheFirstOneFree) {
    engine::Log log;
    log.SetEcho(false);
    const CharacterCatalog c = CharacterCatalog::Load(CharacterCatalog::DefaultPath(), log);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
    ASSERT_GE(c.characters.size(), 6u);
    EXPECT_TRUE(c.characters[0].isFree);
    // The templates stand in the same order as the characters, so an index into one list is good
    // for the other.
    EXPECT_EQ(c.Templates()[1].name, "Character_" + c.characters[1].name);
}

TEST(CharacterCatalog, BadEntriesAreLeftOutAndNamed) {
    engine::Log log;
    log.SetEcho(false);
    const CharacterCatalog c = CharacterCatalog::Parse(R"({"characters": [
        {"name": "Ada", "price": 10, "color": "#102030"},
        {"name": "", "price": 5},
        {"name": "Bo", "price": -1},
        {"name": "Cy", "color": "teal"},
        {"name": "ADA", "price": 3},
        {"name": "Di", "free": true, "shape": "cat", "accent": "#FFFFFF80"}
    ]})", "test.json", log);
    // Of the six entries the first and the last survive, so "Di" moves from source index 5 to list
    // index 1. The log lines below still count by position in the source text.
    ASSERT_EQ(c.characters.size(), 2u);
    EXPECT_EQ(c.characters[0].name, "Ada");
    EXPECT_EQ(c.characters[0].price, 10);
    // Six hex digits leave the alpha out, and it is filled in as opaque: "#102030" becomes
    // 0x102030FF.
    EXPECT_EQ(c.characters[0].color, engine::Color::Hex(0x102030FF));
    EXPECT_EQ(c.characters[1].shape, "cat");
    EXPECT_TRUE(c.characters[1].isFree);
    EXPECT_TRUE(log.Contains("test.json: characters[1].name"));
    EXPECT_TRUE(log.Contains("characters[2].price"));
    EXPECT_TRUE(log.Contains("characters[3].color"));
    // The comparison ignores case, so "ADA" collides with "Ada" and the earlier entry stays.
    EXPECT_TRUE(log.Contains("characters[4].name \"ADA\" repeats an earlier name")) << "one unlock flag per name";
}

TEST(CharacterCatalog, WithoutAUsableCharacterOneFreeCharacterIsOffered) {
    // The three texts fail at different stages: one does not parse, one has an empty list, one
    // lacks the "characters" key. Each ends in a single error and the same fallback.
    for (const char* text : {"not json", R"({"characters": []})", R"({"people": [{"name": "A"}]})"}) {
        engine::Log log;
        log.SetEcho(false);
        const CharacterCatalog c = CharacterCatalog::Parse(text, "bad.json", log);
        ASSERT_EQ(c.characters.size(), 1u) << text;
        EXPECT_TRUE(c.characters[0].isFree);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u) << text;
    }
}

TEST(CharacterCatalog, TheCurrentColourFollowsTheStoredIndexClamped) {
    engine::testing::TestRuntime rt;
    CharacterCatalog c;
    for (std::uint32_t rgba : {0xFF0000FFu, 0x00FF00FFu, 0x0000FFFFu}) {
        progress::CharacterDefinition d;
        d.name = std::to_string(rgba);
        d.color = engine::Color::Hex(rgba);
        c.characters.push_back(d);
    }
    CharacterCatalog::Use(rt.runtime(), c);
    struct Case {
        int stored;
        std::uint32_t colour;
    };
    // With three characters the valid indexes are 0 to 2, so 9 is read as 2 (blue) and -2 as 0
    // (red).
    for (const Case k : {Case{0, 0xFF0000FF}, Case{1, 0x00FF00FF}, Case{9, 0x0000FFFF}, Case{-2, 0xFF0000FF}}) {
        rt.settings().SetInt(progress::CharacterManager::CURRENT_CHARACTER_KEY, k.stored);
        EXPECT_EQ(progress::CurrentCharacterColor(rt.runtime()), engine::Color::Hex(k.colour)) << k.stored;
    }
}

}  // namespace
