// The small operations: maths, curves, lists, the JSON-style text, CSV, files, MD5, pointer
// queries and scene-object helpers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/testing/TempFolder.h"
#include "engine/testing/TestRuntime.h"
#include "framework/Utilities.h"
#include "platform/ViewQueries.h"

using namespace engine;
using engine::testing::TestRuntime;
using framework::Utilities;
using Rows = std::vector<std::vector<std::string>>;

namespace {

TEST(Utilities, GcdSearchesDownFromTheSmallerValue) {
    struct Case {
        int a, b, gcd;
    };
    // For 12 and 18 the search starts at 12 and stops at 6, the first value that divides both.
    // When the smaller value is zero or negative there is nothing to search and the answer is 1,
    // so 0 and 6 give 1, not 6, and -6 and -3 give 1, not 3.
    for (Case c : {Case{12, 18, 6}, {18, 12, 6}, {7, 7, 7}, {8, 4, 4}, {13, 7, 1}, {1, 1, 1}, {0, 6, 1}, {6, 0, 1},
                   {-4, 8, 1}, {-6, -3, 1}, {2, 3, 1}, {100, 75, 25}})
        EXPECT_EQ(Utilities::GCD(c.a, c.b), c.gcd) << c.a << ", " << c.b;
}

TEST(Utilities, EasingAndCharToLower) {
    struct Case {
        float t, out, in;
    };
    // The middle row fits cubic curves: in is 0.5 cubed, 0.125, and out is its mirror image, 1 -
    // 0.125 = 0.875.
    for (Case c : {Case{0.0f, 0.0f, 0.0f}, {0.5f, 0.875f, 0.125f}, {1.0f, 1.0f, 1.0f}}) {
        EXPECT_FLOAT_EQ(Utilities::EaseOut(c.t), c.out) << c.t;
        EXPECT_FLOAT_EQ(Utilities::EaseIn(c.t), c.in) << c.t;
    }
    EXPECT_EQ(Utilities::CharToLower('Z'), 'z');
    EXPECT_EQ(Utilities::CharToLower('A'), 'a');
    // '@' and '[' are the neighbours of 'A' and 'Z' in ASCII, so a range check that is one too
    // wide on either side is caught here.
    EXPECT_EQ(Utilities::CharToLower('['), '[');
    EXPECT_EQ(Utilities::CharToLower('@'), '@');
    EXPECT_EQ(Utilities::CharToLower('q'), 'q');
    EXPECT_EQ(Utilities::CharToLower(U'\u00C9'), U'\u00C9') << "accented letters stay as they are";
}

TEST(Utilities, MeasuresReadTheClockTheMainCameraAndTheDisplay) {
    TestRuntime rt;
    // Read from the system clock just before the call, so the result must lie at or after it; the
    // second allowed below leaves room for a slow machine.
    const double before = std::chrono::duration<double, std::milli>(std::chrono::system_clock::now().time_since_epoch()).count();
    const double now = Utilities::SystemTimeInMilliseconds();
    EXPECT_GE(now, before);
    EXPECT_LT(now - before, 1000.0);

    EXPECT_EQ(Utilities::WorldWidth(rt.runtime()), 0.0f) << "no main camera";
    auto& view = platform::ViewQueries::Of(rt.runtime());
    // The camera reports half its height: 10 gives a world height of 20, and the aspect of 0.5
    // makes the width 10.
    view.mainCameraHalfHeight = [] { return std::optional<float>(10.0f); };
    view.mainCameraAspect = [] { return 0.5f; };
    EXPECT_FLOAT_EQ(Utilities::WorldHeight(rt.runtime()), 20.0f);
    EXPECT_FLOAT_EQ(Utilities::WorldWidth(rt.runtime()), 10.0f);

    Display display;
    // The two sizes tell the axes apart: 540 giving 0.5 and 3840 giving 2 mean that width is
    // measured against 1080 and height against 1920.
    display.width = 540;
    display.height = 3840;
    EXPECT_FLOAT_EQ(Utilities::XScale(display), 0.5f);
    EXPECT_FLOAT_EQ(Utilities::YScale(display), 2.0f);
}

// Order does not matter but the number of repeats does. Matched items are erased from both lists,
// and a false result can leave them partly emptied, so a caller who still needs the lists has to
// pass copies.
TEST(Utilities, CompareListsIsMultisetEqualityThatConsumesItsInputs) {
    std::vector<int> a{1, 2, 2}, b{2, 1, 2};
    EXPECT_TRUE(Utilities::CompareLists(a, b));
    EXPECT_TRUE(a.empty());
    EXPECT_TRUE(b.empty());

    // Walked from the last item: the 1s are matched and removed before the 2 finds no partner.
    std::vector<int> c{2, 1}, d{3, 1};
    EXPECT_FALSE(Utilities::CompareLists(c, d));
    EXPECT_EQ(c, std::vector<int>{2});
    EXPECT_EQ(d, std::vector<int>{3});

    std::vector<int> e{1, 2}, f{1, 3};
    EXPECT_FALSE(Utilities::CompareLists(e, f));
    EXPECT_EQ(e.size(), 2u) << "the last item has no partner: nothing was removed yet";

    std::vector<int> g{1}, h{1, 1};
    EXPECT_FALSE(Utilities::CompareLists(g, h));
    EXPECT_EQ(h.size(), 2u) << "counts differ: untouched";
}

TEST(Utilities, MapFilterSwapAndPrint) {
    const std::vector<int> in{1, 2, 3, 4};
    const auto text = Utilities::Map<std::string>(in, [](int v) { return std::to_string(v * v); });
    EXPECT_EQ(text, (std::vector<std::string>{"1", "4", "9", "16"}));
    EXPECT_GE(text.capacity(), in.size());

    std::vector<int> list{1, 2, 3, 4, 5, 6};
    std::vector<int> seen;
    // Walking backwards lets an item be erased without shifting those still to be visited, so each
    // is tested exactly once: 6 goes, 5 stays, 4 goes, and so on down to 1.
    Utilities::Filter(list, [&](int v) { seen.push_back(v); return v % 2 == 0; });
    EXPECT_EQ(list, (std::vector<int>{1, 3, 5})) << "Filter removes what the function accepts";
    EXPECT_EQ(seen, (std::vector<int>{6, 5, 4, 3, 2, 1})) << "walked from the last index";

    std::string x = "x", y = "y";
    Utilities::SwapValue(x, y);
    EXPECT_EQ(x + y, "yx");

    TestRuntime rt;
    Utilities::PrintList(rt.log(), std::vector<float>{1.5f, 2.0f});
    Utilities::PrintList(rt.log(), std::vector<std::string>{"a", "b"});
    ASSERT_GE(rt.log().Lines().size(), 2u);
    EXPECT_EQ(rt.log().Lines()[0].text, "1.5, 2");
    EXPECT_EQ(rt.log().Lines()[1].text, "a, b");
    EXPECT_EQ(rt.log().Lines()[1].level, LogLevel::Info);
}

TEST(Utilities, ConvertToJsonStringWritesNestedDataWithOrWithoutQuoteEscapes) {
    // ordered_json keeps keys in the order of insertion, while plain nlohmann::json sorts them;
    // the zeta before alpha check further down relies on this.
    nlohmann::ordered_json data = nlohmann::ordered_json::object();
    data["k"] = nlohmann::ordered_json::array({1, true, "x"});
    EXPECT_EQ(Utilities::ConvertToJsonString(data, false), R"({"k":[1,true,"x"]})");
    // With the flag set, each quote that delimits a key or a string gets a backslash in front, so
    // the text can be placed inside another quoted string.
    EXPECT_EQ(Utilities::ConvertToJsonString(data, true), R"({\"k\":[1,true,\"x\"]})");

    nlohmann::ordered_json mixed = nlohmann::ordered_json::object();
    mixed["zeta"] = 2.5;
    mixed["alpha"] = nlohmann::ordered_json::object();
    mixed["say"] = R"(he said "hi" \o/)";
    mixed["list"] = nlohmann::ordered_json::array({false, -3, nlohmann::ordered_json::array()});
    EXPECT_EQ(Utilities::ConvertToJsonString(mixed, false),
              R"({"zeta":2.5,"alpha":{},"say":"he said "hi" \o/","list":[false,-3,[]]})")
        << "keys in their own order, inner quotes and backslashes unchanged";
    EXPECT_EQ(Utilities::ConvertToJsonString(nlohmann::json("plain"), true), R"(\"plain\")");
    // The library keeps unsigned integers as a number type of their own, so 7u takes another path
    // than the -3 above.
    EXPECT_EQ(Utilities::ConvertToJsonString(nlohmann::json(7u), false), "7");
}

TEST(Utilities, ParseCsvCutsAtLineFeedsAndDelimitersOnly) {
    struct Case {
        const char* text;
        char delimiter;
        Rows rows;
    };
    // A text with n line feeds gives n + 1 rows, so "a,b\n" ends with a row holding one empty
    // cell, and the empty text is one such row. Carriage returns and spaces stay in their cells,
    // and quotes have no meaning: "b,c" is cut at its comma into two cells.
    const Case cases[] = {
        {"a;b\nc", ';', {{"a", "b"}, {"c"}}},
        {"a;b\r\nc", ';', {{"a", "b\r"}, {"c"}}},
        {"a,b\n", ',', {{"a", "b"}, {""}}},
        {"", ',', {{""}}},
        {",,", ',', {{"", "", ""}}},
        {" a , \"b,c\" ", ',', {{" a ", " \"b", "c\" "}}},
        {"\n\n", ';', {{""}, {""}, {""}}},
    };
    // PrintToString writes line feeds and carriage returns as escapes, so a failing case can be
    // told from the others.
    for (const Case& c : cases) EXPECT_EQ(Utilities::ParseCSVFile(c.text, c.delimiter), c.rows) << ::testing::PrintToString(c.text);
}

TEST(Utilities, Md5MatchesRfc1321TestSuite) {
    // The last input has 80 characters and fills more than one 64-byte block, so the state must
    // carry over between blocks. The one with 62 letters and digits fits in a block but leaves no
    // room for the padding.
    const std::pair<const char*, const char*> vectors[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& [input, digest] : vectors) EXPECT_EQ(Utilities::CalculateMD5Hash(input), digest) << input;
    // Lengths around the 56-byte padding boundary go through one or two final blocks.
    EXPECT_EQ(Utilities::CalculateMD5Hash(std::string(55, 'a')), "ef1772b6dff9a122358552954ad0df65");
    // Padding takes one marker byte and eight length bytes: 55 + 1 + 8 is exactly 64, while 56
    // already needs a second block. 64 bytes fill one block and push all of the padding into
    // another.
    EXPECT_EQ(Utilities::CalculateMD5Hash(std::string(56, 'a')), "3b0c8ac703f828b04c6c197006d17218");
    EXPECT_EQ(Utilities::CalculateMD5Hash(std::string(64, 'a')), "014842d480b571495a4a0363793f7367");
    // Each character outside ASCII is hashed as one '?', whatever its UTF-8 length.
    EXPECT_EQ(Utilities::CalculateMD5Hash("caf\u00e9 \u20ac\U0001F600"), Utilities::CalculateMD5Hash("caf? ??"));
}

TEST(Utilities, FindFileSearchesTheDirectoryThenItsSubdirectories) {
    namespace fs = std::filesystem;
    const engine::testing::TempFolder scratch("holeshot-findfile");
    const fs::path root = scratch.path();
    fs::create_directories(root / "levels" / "deep");
    // The name "notes" occurs twice, at the top and two levels down, so the search order decides
    // which is found; ghost.tar.gz has two extensions to show how many are dropped.
    for (const fs::path& p : {root / "notes.txt", root / "levels" / "track.json", root / "levels" / "deep" / "notes.md",
                              root / "levels" / "deep" / "ghost.tar.gz"})
        std::ofstream(p) << "x";

    // The result is an absolute path as text, so the expected side goes through absolute() as
    // well.
    EXPECT_EQ(Utilities::FindFile("notes", root.string()), fs::absolute(root / "notes.txt").string())
        << "the directory's own files come before its subdirectories";
    EXPECT_EQ(Utilities::FindFile("track", root.string()), fs::absolute(root / "levels" / "track.json").string());
    EXPECT_EQ(Utilities::FindFile("ghost.tar", root.string()), fs::absolute(root / "levels" / "deep" / "ghost.tar.gz").string())
        << "only the last extension is dropped";
    EXPECT_EQ(Utilities::FindFile("trac", root.string()), std::nullopt) << "names match exactly";
    EXPECT_EQ(Utilities::FindFile("levels", root.string()), std::nullopt) << "directories are not files";
    // A starting directory that does not exist raises an error, unlike a name that is merely not
    // found, which gives nullopt.
    EXPECT_THROW(Utilities::FindFile("x", (root / "missing").string()), fs::filesystem_error);
}

TEST(Utilities, PointerQueriesFollowTheLeftButtonAndTheFirstTouch) {
    TestRuntime rt;
    Input& in = rt.input();
    // The pointer is put away from the origin so that the zero read below cannot be its real
    // position.
    rt.Pointer({300, 200});
    rt.Press(Key::Mouse0);
    rt.Step();
    EXPECT_EQ(Utilities::MousePosition(in), glm::vec2(0.0f)) << "the mouse position is not consulted";
    EXPECT_TRUE(Utilities::MouseDown(in));
    EXPECT_FALSE(Utilities::MouseNone(in));
    rt.Release(Key::Mouse0);
    rt.Step();
    EXPECT_TRUE(Utilities::MouseUp(in));
    // In the frame of the release MouseUp and MouseNone are both true, so code that asks MouseNone
    // first and stops there would miss the release.
    EXPECT_TRUE(Utilities::MouseNone(in));

    in.simulateMouseWithTouches = false;  // the touch alone must be enough
    rt.script().Finger(rt.frame(), 0, {40, 60}, true);
    rt.Step();
    // The same query that ignored the mouse now returns the finger's position.
    EXPECT_EQ(Utilities::MousePosition(in), glm::vec2(40, 60));
    EXPECT_TRUE(Utilities::MouseDown(in));
    EXPECT_FALSE(Utilities::MouseNone(in));
    rt.Step();
    // The finger is still down, but MouseDown is true only in the frame in which the touch begins.
    EXPECT_FALSE(Utilities::MouseDown(in));
    rt.script().Finger(rt.frame(), 0, {40, 60}, false);
    rt.Step();
    EXPECT_TRUE(Utilities::MouseUp(in));

    // With no hook set the answer is false; the next line installs one that says yes, and the
    // query follows it at once.
    EXPECT_FALSE(Utilities::IsPointerOverUserInterface(rt.runtime()));
    platform::ViewQueries::Of(rt.runtime()).pointerOverUserInterface = [] { return true; };
    EXPECT_TRUE(Utilities::IsPointerOverUserInterface(rt.runtime()));
}

struct Tile : Component {};
struct Canvas : Component {};

TEST(Utilities, SyncListGrowsWithCopiesAndShrinksFromTheEnd) {
    TestRuntime rt;
    // The position inside the template is not zero, so the checks can tell a kept local placement
    // from a reset one: under a row at x = 100 the copy must stand at 101.
    rt->RegisterTemplate("Tile", [](SceneObject& root) {
        root.AddComponent<Tile>();
        root.transform()->SetLocalPosition({1, 2, 3});
    });
    SceneObject* row = rt.Create("Row");
    row->transform()->SetPosition({100, 0, 0});
    std::vector<Ref<Tile>> tiles;

    Utilities::SyncList(rt.runtime(), 3, TemplateRef{"Tile"}, row->transform(), tiles);
    ASSERT_EQ(tiles.size(), 3u);
    EXPECT_EQ(row->transform()->childCount(), 3);
    EXPECT_EQ(tiles[0]->transform()->localPosition(), vec3(1, 2, 3)) << "local placement is kept";
    EXPECT_EQ(tiles[0]->transform()->position(), vec3(101, 2, 3));

    // A copy of the Refs, because SyncList drops the surplus entries from tiles; through before
    // the test can still ask whether their objects are alive.
    const std::vector<Ref<Tile>> before = tiles;
    Utilities::SyncList(rt.runtime(), 3, TemplateRef{"Tile"}, row->transform(), tiles);
    EXPECT_EQ(tiles, before) << "the right count changes nothing";

    Utilities::SyncList(rt.runtime(), 1, TemplateRef{"Tile"}, row->transform(), tiles);
    EXPECT_EQ(tiles.size(), 1u);
    // The list is shortened within the call, but the objects are looked at only after a frame; by
    // then entry 0 lives on while 1 and 2, the end of the list, are gone.
    rt.Step();
    EXPECT_TRUE(before[0]);
    EXPECT_FALSE(before[1]);
    EXPECT_FALSE(before[2]);

    Utilities::SyncList(rt.runtime(), 0, TemplateRef{"Tile"}, row->transform(), tiles);
    rt.Step();
    EXPECT_TRUE(tiles.empty());
    EXPECT_EQ(row->transform()->childCount(), 0);

    // A template without the component cannot fill the list: logged, and no endless copying.
    rt->RegisterTemplate("Empty", [](SceneObject&) {});
    Utilities::SyncList(rt.runtime(), 2, TemplateRef{"Empty"}, row->transform(), tiles);
    EXPECT_TRUE(tiles.empty());
    EXPECT_TRUE(rt.log().Contains("[Utilities] SyncList: template \"Empty\" has no Tile"));
}

TEST(Utilities, SceneObjectHelpers) {
    TestRuntime rt;
    SceneObject* canvas = rt.Create("Canvas");
    Canvas* c = canvas->AddComponent<Canvas>();
    SceneObject* panel = rt.Create("Panel", canvas->transform());
    SceneObject* button = rt.Create("Button", panel->transform());
    SceneObject* label = rt.Create("Label", button->transform());
    // The search climbs the parents: from Label through Button and Panel to Canvas, three levels
    // up. An object with no such ancestor gives null.
    EXPECT_EQ(Utilities::GetCanvas<Canvas>(label->transform()), c);
    EXPECT_EQ(Utilities::GetCanvas<Canvas>(rt.Create("Loose")->transform()), nullptr);

    Utilities::SetLayer(panel, 5, false);
    EXPECT_EQ(panel->layer(), 5);
    EXPECT_EQ(button->layer(), 0);
    // With true the layer goes down the whole branch, as Label, two levels below Panel, shows; the
    // parent Canvas keeps 0.
    Utilities::SetLayer(panel, 7, true);
    EXPECT_EQ(label->layer(), 7);
    EXPECT_EQ(canvas->layer(), 0);

    // A second child beside Button, so that a loop that stops after the first one would be
    // noticed.
    rt.Create("Second", panel->transform());
    Utilities::DestroyAllChildren(panel->transform());
    EXPECT_EQ(panel->transform()->childCount(), 2) << "destroyed at the end of the frame";
    rt.Step();
    EXPECT_EQ(panel->transform()->childCount(), 0);
    // Label was not a direct child of Panel; it went together with its parent Button.
    EXPECT_EQ(rt->Find("Label"), nullptr);
    EXPECT_NE(rt->Find("Panel"), nullptr);
}

}  // namespace
