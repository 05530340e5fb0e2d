/*
 * Checks how key and pad bindings travel from a default table or a supplied record into the
 * settings, from there into the input menu's table, and on to each car's driver. The settings are
 * the shared state: the menu fills them on its first frame if they hold no bindings and otherwise
 * loads them, and the drivers read them by player number. Tests therefore set up records, stored
 * keys and player numbers before the first Step. Players count from 1 in setting keys and on cars,
 * but from 0 in the menu's lists.
 */
#include <gtest/gtest.h>

#include "controls/DefaultInputsValues.h"
#include "controls/SetupInputs.h"
#include "controls/UpdateCarSettingInUI.h"
#include "engine/testing/TestRuntime.h"
#include "platform/racingkit/InputBindings.h"
#include "platform/racingkit/PlayerDriver.h"
#include "platform/racingkit/VehicleController.h"

namespace {

using platform::BindingAction;
using platform::BindingDevice;

// The input menu with its two view switches recorded.
class RecordingSetupInputs : public controls::SetupInputs {
public:
    // Each entry holds the view, the zero-based player and that player's first binding at the
    // moment of the call. A switch made before the table was filled would show up as a missing or
    // wrong binding.
    std::vector<std::string> views;
    void SwitchInputFromKeyboardToGamepad(int p) override {
        views.push_back("pad" + std::to_string(p) + ":" + ListOfInputs[static_cast<std::size_t>(p)].Gamepad[0]);
    }
    void SwitchInputFromGamepadToDesktop(int p) override {
        views.push_back("key" + std::to_string(p) + ":" + ListOfInputs[static_cast<std::size_t>(p)].Desktop[0]);
    }
};

// Builds a menu in the runtime's scene, which keeps ownership; the pointer is only borrowed. The
// record is set while the object is being built, so it is in place before the menu's first frame.
// A null record selects the built-in defaults.
RecordingSetupInputs* Menu(engine::testing::TestRuntime& tr,
                           std::shared_ptr<const controls::DefaultInputsValues> record = nullptr) {
    RecordingSetupInputs* menu = nullptr;
    tr.Build("InputMenu", [&](engine::SceneObject& o) {
        menu = o.AddComponent<RecordingSetupInputs>();
        menu->defaultInputsValues = std::move(record);
    });
    return menu;
}

TEST(Bindings, FreshInstallWritesTheDefaultTableToStorageAndMenu) {
    engine::testing::TestRuntime tr;
    auto* menu = Menu(tr);
    tr.Step();
    struct Row {
        int player;
        BindingDevice device;
        BindingAction action;
        const char* value;
    };
    // A sample of the table for both players and devices. The rows with an empty value matter as
    // well: those slots are written as empty strings, not left out.
    const Row rows[] = {
        {1, BindingDevice::Pad, BindingAction::Left, "Joystick1Axis1"},
        {1, BindingDevice::Pad, BindingAction::Right, "Joystick1Axis1"},
        {1, BindingDevice::Pad, BindingAction::Acceleration, "Joystick1Axis6"},
        {1, BindingDevice::Pad, BindingAction::Break, "Joystick1Axis5"},
        {1, BindingDevice::Pad, BindingAction::Respawn, "Joystick1Button19"},
        {1, BindingDevice::Pad, BindingAction::Validate, "Joystick1Button16"},
        {1, BindingDevice::Pad, BindingAction::Back, "Joystick1Button17"},
        {1, BindingDevice::Pad, BindingAction::Pause, "Joystick1Button9"},
        {1, BindingDevice::Desktop, BindingAction::Left, "LeftArrow"},
        {1, BindingDevice::Desktop, BindingAction::Break, "DownArrow"},
        {1, BindingDevice::Desktop, BindingAction::Respawn, "H"},
        {1, BindingDevice::Desktop, BindingAction::Pause, ""},
        {2, BindingDevice::Pad, BindingAction::Acceleration, "Joystick2Axis6"},
        {2, BindingDevice::Pad, BindingAction::Other, ""},
        {2, BindingDevice::Desktop, BindingAction::Left, "S"},
        {2, BindingDevice::Desktop, BindingAction::Right, "F"},
        {2, BindingDevice::Desktop, BindingAction::Acceleration, "E"},
        {2, BindingDevice::Desktop, BindingAction::Break, "D"},
        {2, BindingDevice::Desktop, BindingAction::Respawn, "C"},
        {2, BindingDevice::Desktop, BindingAction::Validate, ""},
    };
    for (const Row& r : rows) {
        const std::string key = platform::BindingKey(r.player, r.device, r.action);
        // GetString gives an empty string for a missing key too, so the key's presence has to be
        // checked separately for the empty slots.
        EXPECT_TRUE(tr.settings().HasKey(key)) << key;
        EXPECT_EQ(tr.settings().GetString(key), r.value) << key;
        const auto& row = menu->ListOfInputs[static_cast<std::size_t>(r.player - 1)];
        const auto& list = r.device == BindingDevice::Pad ? row.Gamepad : row.Desktop;
        // The action's numeric value is also its position in the menu's lists, so reordering the
        // enum would shift the bindings in the menu.
        EXPECT_EQ(list[static_cast<std::size_t>(r.action)], r.value) << key;
    }
    int stored = 0;
    for (int p = 1; p <= 2; ++p)
        for (auto d : {BindingDevice::Pad, BindingDevice::Desktop})
            for (int a = 0; a < controls::kActions; ++a)
                stored += tr.settings().HasKey(platform::BindingKey(p, d, static_cast<BindingAction>(a)));
    // Two players, two devices and nine actions make 2 * 2 * 9 = 36 keys, the empty ones included.
    EXPECT_EQ(stored, 36);
    // Both writers agree: the race manager's writer gives the same table.
    engine::testing::TestRuntime other;
    // There is no menu in this runtime, so the writer is tested alone; null again means the
    // built-in table.
    controls::WriteDefaultInputs(other.settings(), nullptr);
    for (const Row& r : rows)
        EXPECT_EQ(other.settings().GetString(platform::BindingKey(r.player, r.device, r.action)), r.value);
}

TEST(Bindings, RecordNeverFillsTheAlwaysEmptySlots) {
    auto record = std::make_shared<controls::DefaultInputsValues>();
    for (int p = 1; p <= 2; ++p) {
        controls::PlayerInputs in;
        for (int s = 0; s < controls::kActions; ++s) {
            // The value spells out its origin: "K25" is player 2, slot 5. A binding that lands in
            // the wrong place can be recognised from its text.
            in.Desktop.push_back("K" + std::to_string(p) + std::to_string(s));
            in.Gamepad.push_back("Joystick" + std::to_string(p) + "Button" + std::to_string(s));
        }
        record->ListOfInputs.push_back(in);
    }
    engine::testing::TestRuntime tr;
    auto* menu = Menu(tr, record);
    tr.Step();
    auto key = [&](int p, BindingDevice d, BindingAction a) { return tr.settings().GetString(platform::BindingKey(p, d, a)); };
    // These four desktop slots are stored empty even though the record has a value for each. On
    // the pad it is Other that stays empty, while Pause, slot 8, keeps the record's button.
    for (auto a : {BindingAction::Other, BindingAction::Validate, BindingAction::Back, BindingAction::Pause})
        EXPECT_EQ(key(1, BindingDevice::Desktop, a), "");
    EXPECT_EQ(key(1, BindingDevice::Pad, BindingAction::Other), "");
    EXPECT_EQ(key(2, BindingDevice::Pad, BindingAction::Pause), "Joystick2Button8");
    EXPECT_EQ(key(2, BindingDevice::Desktop, BindingAction::Respawn), "K25");
    // Slot 6 is Validate: the menu's own table drops the record's value just as the settings do.
    EXPECT_EQ(menu->ListOfInputs[0].Desktop[6], "");

    // A record missing player 2 writes nothing for it and says so.
    auto half = std::make_shared<controls::DefaultInputsValues>();
    // The record now has a single row, player 1's. The writer must check the length before it
    // reads the second row.
    half->ListOfInputs.push_back(record->ListOfInputs[0]);
    engine::testing::TestRuntime tr2;
    tr2.log().SetEcho(false);
    controls::WriteDefaultInputs(tr2.settings(), half.get(), &tr2.log());
    EXPECT_EQ(tr2.settings().GetString("PP_2_Desktop_Left"), "");
    EXPECT_TRUE(tr2.log().Contains("incomplete"));
}

TEST(Bindings, DefaultsRefreshEachPlayersShownViewAndStoredKeysLoadIntoTheTable) {
    engine::testing::TestRuntime tr;
    auto* menu = Menu(tr);
    // Set before the first frame, because the default reset in that frame picks the view to
    // refresh from it. Player 1 keeps the desktop view, hence one "key" and one "pad" entry.
    menu->s_ControllerTypeP2 = "Gamepad";
    tr.Step();
    EXPECT_EQ(menu->views, (std::vector<std::string>{"key0:LeftArrow", "pad1:Joystick2Axis1"}));

    // Validate is left empty by the defaults, but a value the player has stored there is loaded
    // like any other.
    tr.settings().SetString("PP_1_Desktop_Validate", "Return");
    tr.settings().SetString("PP_2_Pad_Respawn", "Joystick2Button3");
    menu->LoadInputsValues();
    EXPECT_EQ(menu->ListOfInputs[0].Desktop[6], "Return");
    EXPECT_EQ(menu->ListOfInputs[1].Gamepad[5], "Joystick2Button3");

    engine::testing::TestRuntime stored;
    // One stored binding is enough for the settings to count as filled. No defaults are added
    // around it, so the neighbouring slot stays empty.
    stored.settings().SetString("PP_1_Desktop_Left", "Q");
    auto* loaded = Menu(stored);
    stored.Step();
    EXPECT_TRUE(loaded->views.empty()) << "stored bindings are loaded, not reset";
    EXPECT_EQ(loaded->ListOfInputs[0].Desktop[0], "Q");
    EXPECT_EQ(loaded->ListOfInputs[0].Desktop[1], "");
}

TEST(Bindings, LeavingTheInputMenuRefreshesEveryCarWithItsOwnPlayersKeys) {
    engine::testing::TestRuntime tr;
    tr.log().SetEcho(false);
    // Nothing in this scene writes defaults by itself, so they have to be stored before the cars
    // read them in the first Step.
    controls::WriteDefaultInputs(tr.settings(), nullptr);
    platform::PlayerDriver* cars[2] = {};
    for (int n = 1; n <= 2; ++n)
        tr.Build("Car" + std::to_string(n), [&](engine::SceneObject& o) {
            o.SetTag("Car");
            cars[n - 1] = o.AddComponent<platform::PlayerDriver>();
            // The number is set during the build, in time for the driver's first reading; it
            // decides whose bindings the car gets.
            o.AddComponent<platform::VehicleController>()->playerNumber = n;
        });
    auto* exit = tr.Create("InputMenuExit")->AddComponent<controls::UpdateCarSettingInUI>();
    tr.Step();
    EXPECT_EQ(cars[1]->bindings().keyLeft, engine::Key::S);

    // The three edits cover a real key, the word "None" and a name that matches no key. The last
    // two both end as Key::None, so an unknown name disables the binding and does not keep the old
    // one.
    tr.settings().SetString("PP_1_Desktop_Left", "A");
    tr.settings().SetString("PP_2_Desktop_Left", "None");
    tr.settings().SetString("PP_2_Desktop_Right", "NoSuchKey");
    exit->updateAllCarInputsWhenExitInputMenu();
    EXPECT_EQ(cars[0]->bindings().keyLeft, engine::Key::A);
    EXPECT_EQ(cars[1]->bindings().keyLeft, engine::Key::None);
    EXPECT_EQ(cars[1]->bindings().keyRight, engine::Key::None);
    // A binding that was not edited comes through the refresh unchanged.
    EXPECT_EQ(cars[1]->bindings().keyAcceleration, engine::Key::E);
}

}  // namespace
