// The event system: selection, keyboard and pad navigation (also switched off), submit and its
// changeable button name, pointer hits in sorting order, and pointer entries with the mouse
// and with touches.
#include "UiFixture.h"

namespace ui_test {
namespace {

using Events = UiScene;

// Four buttons in a 2×2 grid: TL TR / BL BR.
struct Grid {
    Button *tl, *tr, *bl, *br;
};
// y grows upwards, so the row at 500 is the upper one. Columns are 400 apart and rows 300.
Grid MakeGrid(SceneObject& root) {
    return {MakeButton(root, "TL", {400, 500}), MakeButton(root, "TR", {800, 500}), MakeButton(root, "BL", {400, 200}),
            MakeButton(root, "BR", {800, 200})};
}

TEST_F(Events, CreatedOnceOnAnObjectNamedEventSystem) {
    EventSystem& es = events();
    EXPECT_EQ(es.object()->name(), "EventSystem");
    EXPECT_EQ(rt->Find("EventSystem"), es.object());
    // A second canvas has to find the event system that is already there and not make its own.
    ui::CreateCanvas(rt.runtime(), "Second");
    EXPECT_EQ(&events(), &es);
    EXPECT_EQ(rt->FindComponents<EventSystem>(true).size(), 1u);
}

TEST_F(Events, ArrowsMoveTheSelectionToTheNearestWidgetThatWay) {
    Grid g = MakeGrid(*root);
    Start();
    g.tl->Select();
    EXPECT_TRUE(g.tl->IsSelected());
    const struct {
        Key key;
        Button* expected;
    } steps[] = {
        {Key::DownArrow, g.bl}, {Key::RightArrow, g.br}, {Key::UpArrow, g.tr},
        {Key::UpArrow, g.tr},  // nothing above: stays
        {Key::LeftArrow, g.tl},
    };
    // Each tap starts from where the one before it ended, so the order of the table matters.
    for (const auto& s : steps) {
        Tap(s.key);
        EXPECT_EQ(events().currentSelected(), s.expected->object()) << KeyName(s.key);
    }
    // Widgets that cannot be navigated to are passed over.
    g.bl->interactable = false;
    // BL drops out by not being interactable and TR by its navigation mode. Either is enough to be
    // passed over, and the search then goes on to a widget further off the straight line.
    g.tr->navigation.mode = NavigationMode::None;
    Tap(Key::DownArrow);
    EXPECT_EQ(events().currentSelected(), g.br->object()) << "the only one below is off to the side";
    Tap(Key::UpArrow);
    EXPECT_EQ(events().currentSelected(), g.tl->object()) << "TR is never navigated to";
    // Explicit neighbours replace geometry: no down neighbour, no move.
    g.tl->navigation.mode = NavigationMode::Explicit;
    // Only right is set. Down stays put although geometry would find BR, as it did a moment ago,
    // and right goes to BR although it lies diagonally.
    g.tl->navigation.right = g.br;
    Tap(Key::DownArrow);
    EXPECT_EQ(events().currentSelected(), g.tl->object());
    Tap(Key::RightArrow);
    EXPECT_EQ(events().currentSelected(), g.br->object());
}

// Two wide tiles side by side and a small button under the gap between them: sideways goes to
// the other tile, not to the nearer button below.
TEST_F(Events, ATileAcrossAGapBeatsACloserButtonOffToTheSide) {
    // From the centre of Left, Right is 390 away, while Back is 195 across and 143 down, about
    // 242. Plain distance would choose Back, so how far a widget lies off the direction has to
    // count as well.
    Button* left = MakeButton(*root, "Left", {445, 370}, {340, 190});
    Button* right = MakeButton(*root, "Right", {835, 370}, {340, 190});
    Button* back = MakeButton(*root, "Back", {640, 227}, {220, 52});
    Start();
    left->Select();
    Tap(Key::RightArrow);
    EXPECT_EQ(events().currentSelected(), right->object());
    Tap(Key::DownArrow);
    EXPECT_EQ(events().currentSelected(), back->object());
    // The tiles' centres are both 195 to the side and 143 up from Back, an exact tie, which goes
    // to the one made first.
    Tap(Key::UpArrow);
    EXPECT_EQ(events().currentSelected(), left->object()) << "both tiles are in reach: the first one";
}

// Five buttons one above the other, B0 at the top, and a pad.
class Column : public UiScene {
protected:
    // The base comes first because it provides root. The buttons run from y 650 down to 170 in
    // steps of 120, and the pad is connected before the scene starts.
    void SetUp() override {
        UiScene::SetUp();
        for (int i = 0; i < 5; ++i) column.push_back(MakeButton(*root, "B" + std::to_string(i), {640, 650 - 120.0f * i}));
        rt.script().Connect(rt.frame(), "Pad");
        Start();
    }
    std::vector<Button*> column;
};

TEST_F(Column, PadSticksAndTheDpadMoveTheSelectionPastAThreshold) {
    // With nothing selected, a move selects the first widget (here: none set, so the top one).
    rt.Axis(1, 2, -1.0f);  // left stick down
    rt.Step();
    EXPECT_EQ(events().currentSelected(), column[0]->object());
    // The stick is centred for a step before the d-pad is pushed, so that the push counts as a new
    // move and not as a direction still held.
    rt.Axis(1, 2, 0.0f);
    rt.Step();
    rt.Axis(1, 8, -1.0f);  // d-pad down
    rt.Step();
    EXPECT_EQ(events().currentSelected(), column[1]->object());
    rt.Axis(1, 8, 0.0f);
    rt.Step();
    rt.Axis(1, 2, 0.4f);  // below the threshold
    // Several steps, so a weak push does not add up to a move over time either.
    rt.Step(5);
    EXPECT_EQ(events().currentSelected(), column[1]->object());
}

TEST_F(Column, AHeldDirectionMovesAtOnceThenAfterADelayThenOncePerInterval) {
    // Starting at B1 leaves three buttons below, one for each expected move: at the press, after
    // the delay and after one interval.
    events().SetSelected(column[1]->object());
    rt.Press(Key::DownArrow);
    rt.Step();
    EXPECT_EQ(events().currentSelected(), column[2]->object());
    // At about 0.45 s the delay is still running; by 0.55 s it has passed and one repeat has been
    // made. The next 0.1 s brings one more.
    rt.StepSeconds(0.45);
    EXPECT_EQ(events().currentSelected(), column[2]->object());
    rt.StepSeconds(0.1);
    EXPECT_EQ(events().currentSelected(), column[3]->object());
    rt.StepSeconds(0.1);
    EXPECT_EQ(events().currentSelected(), column[4]->object());
}

TEST_F(Column, WithNothingSelectedMovesStartAtTheFirstSelectedWidget) {
    events().firstSelected = column[3]->object();
    events().SetSelected(nullptr);
    Tap(Key::UpArrow);
    // The move only lands on B3. It does not also carry on upwards to B2.
    EXPECT_EQ(events().currentSelected(), column[3]->object()) << "the first selected widget is where moves start";
}

TEST_F(Events, NavigationSwitchedOffNeitherMovesNorSubmits) {
    Grid g = MakeGrid(*root);
    int clicks = 0;
    g.tl->onClick.Add(this, [&] { ++clicks; });
    Start();
    g.tl->Select();
    // TL stays selected while this is off; only moving and submitting stop.
    events().sendNavigationEvents = false;
    Tap(Key::DownArrow);
    Tap(Key::Return);
    EXPECT_EQ(events().currentSelected(), g.tl->object());
    EXPECT_EQ(clicks, 0);

    // A key captured while navigation was off (still held when it comes back on) moves nothing.
    rt.Press(Key::DownArrow);
    rt.Step();
    events().sendNavigationEvents = true;
    // One second is well past the repeat delay, so the held key is neither taken as a new press
    // nor repeated.
    rt.StepSeconds(1.0);
    EXPECT_EQ(events().currentSelected(), g.tl->object());
    // Only a release followed by a new press counts again.
    rt.Release(Key::DownArrow);
    rt.Step();
    Tap(Key::DownArrow);
    EXPECT_EQ(events().currentSelected(), g.bl->object());
    // Back to TL first, because the click counter is on that button.
    Tap(Key::UpArrow);
    Tap(Key::Return);
    EXPECT_EQ(clicks, 1);
}

TEST_F(Events, SubmitFollowsTheSubmitButtonName) {
    Grid g = MakeGrid(*root);
    int clicks = 0;
    g.tl->onClick.Add(this, [&] { ++clicks; });
    rt.script().Connect(rt.frame(), "Pad");
    Start();
    g.tl->Select();
    // Return and Space both belong to the default button, which makes two clicks.
    Tap(Key::Return);
    Tap(Key::Space);
    EXPECT_EQ(clicks, 2) << "the default \"Submit\" button";

    // A single key's own name works as a button name too, and it replaces the default, so Return
    // no longer submits.
    events().submitButtonName = "Joystick1Button16";
    Tap(Key::Return);
    EXPECT_EQ(clicks, 2);
    Tap(JoystickButtonKey(1, 16));
    EXPECT_EQ(clicks, 3);

    // A button defined while running can be used as soon as the name refers to it.
    rt.input().SetButton("Validate", {Key::V});
    events().submitButtonName = "Validate";
    Tap(Key::V);
    EXPECT_EQ(clicks, 4);

    events().submitButtonName = "NoSuchButton";
    Tap(Key::Return);
    EXPECT_EQ(clicks, 4) << "an unknown name submits nothing and the game goes on";
    g.tl->interactable = false;
    // The working name is restored so that the button's own state is the only thing left to stop
    // the submit.
    events().submitButtonName = "Submit";
    Tap(Key::Return);
    EXPECT_EQ(clicks, 4) << "a widget that is not interactable is not submitted";
}

TEST_F(Events, SelectionEventsAndNestedChanges) {
    Grid g = MakeGrid(*root);
    Start();
    std::vector<std::string> heard;
    for (Button* b : {g.tl, g.tr}) {
        // b is captured by value because it changes with each turn of the loop; heard outlives the
        // loop and is shared by all four handlers.
        b->onSelected.Add(this, [&heard, b] { heard.push_back("+" + b->object()->name()); });
        b->onDeselected.Add(this, [&heard, b] { heard.push_back("-" + b->object()->name()); });
    }
    g.tl->Select();
    g.tl->Select();  // already selected: nothing is announced
    events().SetSelected(g.tr->object());
    events().SetSelected(nullptr);
    // The old widget hears of its loss before the new one hears of its gain, and clearing the
    // selection announces a loss alone.
    EXPECT_EQ(heard, (std::vector<std::string>{"+TL", "-TL", "+TR", "-TR"}));

    // A handler that changes the selection while a change is announced is refused.
    g.tl->onSelected.Add(this, [&] { events().SetSelected(g.br->object()); });
    g.tl->Select();
    EXPECT_EQ(events().currentSelected(), g.tl->object());
    EXPECT_TRUE(rt.log().Contains("while another was being announced"));

    rt->DestroyNow(g.tl->object());
    EXPECT_EQ(events().currentSelected(), nullptr) << "a destroyed widget is no longer selected";
}

// The grid, with a second canvas in front whose button covers TL's centre.
class Covered : public UiScene {
protected:
    // The cover is 100 by 40 around (400, 500), so it spans x 350 to 450. TL is wider, and (480,
    // 500) therefore hits TL and not the cover. The two counters tell which button took a click.
    void SetUp() override {
        UiScene::SetUp();
        g = MakeGrid(*root);
        g.tl->onClick.Add(this, [this] { ++tl; });
        top = ui::CreateCanvas(rt.runtime(), "Top", 5);
        cover = MakeButton(*top->object(), "Cover", {400, 500}, {100, 40});
        cover->onClick.Add(this, [this] { ++front; });
        Start();
    }
    Grid g{};
    Canvas* top = nullptr;
    Button* cover = nullptr;
    int tl = 0, front = 0;
};

TEST_F(Covered, ClicksHitTheFrontWidgetAndSelectIt) {
    Click({400, 500});
    EXPECT_EQ(front, 1);
    EXPECT_EQ(tl, 0);
    EXPECT_EQ(events().currentSelected(), cover->object());
    Click({480, 500});  // TL outside the cover
    EXPECT_EQ(tl, 1);
    EXPECT_EQ(events().currentSelected(), g.tl->object());
    Click({1200, 700});  // nothing there
    EXPECT_EQ(events().currentSelected(), nullptr) << "a press on empty space takes the selection away";
}

TEST_F(Covered, TheCanvasesDrawOrderDecidesWhatIsInFront) {
    // The order is changed after the scene has started, and the next click already has to follow
    // it.
    top->drawOrder = -5;
    Click({400, 500});
    EXPECT_EQ(tl, 1) << "behind now";
    canvas->renderOverEverything = true;
    top->drawOrder = 100;
    Click({400, 500});
    EXPECT_EQ(tl, 2) << "over everything, whatever the order";
    // Neither click reached the cover: it was behind for the first, and the other canvas was over
    // everything for the second.
    EXPECT_EQ(front, 0);
}

TEST_F(Covered, HiddenDisabledAndDestroyedCanvasesLetThePointerThroughAndANewOneTakesIt) {
    const vec2 p{400, 500};
    EXPECT_EQ(events().WidgetAt(p), cover->object());
    // No step runs between these changes and the checks, so WidgetAt has to answer from the
    // canvases as they are at that moment.
    top->object()->SetLive(false);
    EXPECT_EQ(events().WidgetAt(p), g.tl->object()) << "hidden";
    top->object()->SetLive(true);
    EXPECT_EQ(events().WidgetAt(p), cover->object()) << "shown again";
    // Here the object stays live and just its canvas component is off, which is enough to let the
    // pointer through.
    top->SetEnabled(false);
    EXPECT_EQ(events().WidgetAt(p), g.tl->object()) << "disabled";
    top->SetEnabled(true);
    rt->DestroyNow(top->object());
    EXPECT_EQ(events().WidgetAt(p), g.tl->object()) << "destroyed";
    Canvas* later = ui::CreateCanvas(rt.runtime(), "Later", 5);
    Button* over = MakeButton(*later->object(), "Over", p, {100, 40});
    EXPECT_EQ(events().WidgetAt(p), over->object()) << "a canvas made later, in front";
}

TEST_F(Events, ADestroyedEventSystemIsReplacedByTheNextOneAskedFor) {
    EventSystem* first = &events();
    // Destroy takes effect at the end of the frame, unlike DestroyNow, so the first one still
    // exists when the second is asked for. After that its pointer is compared but not followed.
    rt->Destroy(first->object());
    EventSystem* second = &events();
    EXPECT_NE(second, first) << "one going away at the end of the frame is not handed out";
    rt.Step();
    EXPECT_EQ(&events(), second);
    EXPECT_EQ(rt->FindComponents<EventSystem>(true).size(), 1u);
}

TEST_F(Covered, APressOnOneButtonAndAReleaseOnAnotherClicksNeither) {
    MouseDown({480, 500});
    // A click needs the press and the release on the same widget. This press is on TL, beside the
    // cover, and the release is on TR.
    MouseUp({800, 500});
    EXPECT_EQ(tl, 0);
    EXPECT_EQ(front, 0);
}

TEST_F(Events, PressingOnALabelHitsItsButton) {
    Grid g = MakeGrid(*root);
    Start();
    // The label lies over the button's centre, yet the answer is the button's object.
    EXPECT_EQ(events().WidgetAt({400, 500}), g.tl->object());
    PointerAt({400, 500});
    // WidgetAt is given its point, but IsPointerOverWidget goes by the pointer's tracked position,
    // which a step has to bring up to date.
    rt.Step();
    EXPECT_TRUE(events().IsPointerOverWidget());
}

class Entries : public UiScene {
protected:
    // Two pads of 200 by 200: the left one covers x 100 to 300 and the right one 400 to 600, with
    // a gap of 100 between them. Each callback keeps its own i by value and writes L or R, so the
    // log shows who was told what, and in which order.
    void SetUp() override {
        UiScene::SetUp();
        for (int i = 0; i < 2; ++i) {
            UiImage* img = ui::CreateImage(*root, i ? "Right" : "Left", ui::Placement::At({0, 0}, {200.0f + 300 * i, 200}, {200, 200}),
                                           Color::White());
            pads[i] = img->object()->AddComponent<PointerEntries>();
            pads[i]->Add(PointerEventType::Down, [this, i](const PointerEventData& d) { log.push_back(std::string(i ? "R" : "L") + "down"); });
            pads[i]->Add(PointerEventType::Up, [this, i](const PointerEventData& d) { log.push_back(std::string(i ? "R" : "L") + "up"); });
        }
        Start();
    }
    PointerEntries* pads[2] = {};
    std::vector<std::string> log;
    using Log = std::vector<std::string>;
};

TEST_F(Entries, MouseDownHoldsUntilUpOrUntilThePointerLeaves) {
    MouseDown({200, 200});
    EXPECT_EQ(log, Log{"Ldown"});
    MouseMove({220, 210});
    EXPECT_EQ(log, Log{"Ldown"}) << "moving inside keeps it held";
    MouseUp({220, 210});
    EXPECT_EQ(log, (Log{"Ldown", "Lup"}));

    log.clear();
    MouseDown({200, 200});
    // releaseOnExit is on by default, so the up is sent at the moment the pointer leaves.
    MouseMove({900, 600});  // slides off
    EXPECT_EQ(log, (Log{"Ldown", "Lup"}));
    MouseUp({900, 600});
    EXPECT_EQ(log, (Log{"Ldown", "Lup"})) << "no second up";

    // Without releaseOnExit the up comes at the release, wherever it is.
    log.clear();
    pads[0]->releaseOnExit = false;
    MouseDown({200, 200});
    // This point is on the right pad, which still hears nothing: neither a down now nor the up
    // later.
    MouseMove({500, 200});
    EXPECT_EQ(log, Log{"Ldown"}) << "the press stays with the widget it began on";
    MouseUp({500, 200});
    EXPECT_EQ(log, (Log{"Ldown", "Lup"}));

    log.clear();
    MouseDown({900, 600});
    MouseUp({200, 200});
    EXPECT_TRUE(log.empty()) << "a release over a widget that was not pressed sends nothing";
}

TEST_F(Entries, TouchesPressIndependentlyAndEndWithTheFinger) {
    Finger(0, {200, 200}, true);
    Finger(1, {500, 200}, true);
    EXPECT_EQ(log, (Log{"Ldown", "Rdown"}));
    Finger(0, {200, 200}, false);
    EXPECT_EQ(log, (Log{"Ldown", "Rdown", "Lup"})) << "lifting one finger leaves the other held";
    // Moves the finger while it stays down, so the up that follows comes from leaving the pad and
    // not from lifting.
    rt.script().Finger(rt.frame(), 1, {900, 600}, true);  // slides off the right pad
    rt.Step();
    EXPECT_EQ(log, (Log{"Ldown", "Rdown", "Lup", "Rup"}));
    Finger(1, {900, 600}, false);
    // The press had already ended at the slide, so lifting the finger adds no second up.
    EXPECT_EQ(log.size(), 4u);

    // A held pad that gets hidden (the pause page hides the driving buttons) lets go at once.
    log.clear();
    Finger(3, {200, 200}, true);
    pads[0]->object()->SetLive(false);
    // For a hidden pad the up comes with the next step, and lifting the finger later sends nothing
    // more.
    rt.Step();
    EXPECT_EQ(log, (Log{"Ldown", "Lup"}));
    Finger(3, {200, 200}, false);
    EXPECT_EQ(log.size(), 2u);
    pads[0]->object()->SetLive(true);

    // A press that is held when the event system goes away is released, not left stuck.
    log.clear();
    Finger(2, {500, 200}, true);
    // Here no step follows: the up has to be sent from within the disabling itself.
    events().SetEnabled(false);
    EXPECT_EQ(log, (Log{"Rdown", "Rup"}));
}

TEST_F(Entries, ACallbackThatThrowsIsLoggedAndTheOthersRun) {
    pads[0]->Add(PointerEventType::Down, [](const PointerEventData&) { throw std::runtime_error("boom"); });
    // Added after the one that throws. Callbacks run in the order they were added, so "after" in
    // the log proves that the exception did not end the round.
    pads[0]->Add(PointerEventType::Down, [this](const PointerEventData&) { log.push_back("after"); });
    MouseDown({200, 200});
    EXPECT_EQ(log, (Log{"Ldown", "after"}));
    EXPECT_TRUE(rt.log().Contains("boom"));
}

}  // namespace
}  // namespace ui_test
