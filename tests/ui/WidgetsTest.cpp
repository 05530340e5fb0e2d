// Widgets: slider value rules, dragging and stepping; toggles and their groups; button states;
// pages shown one at a time.
#include "UiFixture.h"

#include <cmath>
#include <limits>

#include "engine/ui/PageSet.h"

namespace ui_test {
namespace {

using Widgets = UiScene;

// Each row is one SetValue call: the range, the starting value, the value set, the value expected
// and how many change events it raises. In the fractional range, rounding 0.2 alone gives 0, which
// lies below the minimum 0.5, so the result must be 1. A range given as 1 to 0 still limits 2 to
// 1. NaN compares false with everything, so it needs a rule of its own: the old value stays and no
// event is raised.
TEST_F(Widgets, SliderKeepsItsValueInsideTheRange) {
    struct Case {
        const char* what;
        float min, max;
        bool whole;
        float start, set, expected;
        int events;
    } cases[] = {
        {"inside", 0, 1, false, 0.5f, 0.25f, 0.25f, 1},
        {"above the range", 0, 1, false, 0.5f, 3, 1, 1},
        {"below the range", 0, 1, false, 0.5f, -2, 0, 1},
        {"the value it already has", 0, 1, false, 0.5f, 0.5f, 0.5f, 0},
        {"whole numbers round", 0, 10, true, 5, 3.6f, 4, 1},
        {"whole numbers in a fractional range", 0.5f, 9.5f, true, 5, 0.2f, 1, 1},
        {"reversed range", 1, 0, false, 0.5f, 2, 1, 1},
        {"not a number", 0, 1, false, 0.5f, std::numeric_limits<float>::quiet_NaN(), 0.5f, 0},
    };
    for (const Case& c : cases) {
        Slider* s = ui::CreateSlider(*root, c.what, ui::Placement::At({0.5f, 0.5f}, {0, 0}, {400, 40}), c.min, c.max, 0);
        s->wholeNumbers = c.whole;
        // Set after wholeNumbers and before the listener is added, so heard holds only what
        // SetValue raises.
        s->SetValueWithoutNotify(c.start);
        std::vector<float> heard;
        s->onValueChanged.Add(this, [&](float v) { heard.push_back(v); });
        s->SetValue(c.set);
        EXPECT_FLOAT_EQ(s->value(), c.expected) << c.what;
        // Fatal on a mismatch, because the next line reads heard[0], which exists only if an event
        // came.
        ASSERT_EQ(static_cast<int>(heard.size()), c.events) << c.what;
        if (c.events) EXPECT_FLOAT_EQ(heard[0], c.expected) << c.what;
        // The listener refers to this pass's heard, so the slider goes before that vector does.
        rt->DestroyNow(s->object());
    }
    EXPECT_TRUE(rt.log().Contains("not a number"));
}

TEST_F(Widgets, SliderFollowsTheDraggingPointer) {
    // 400 wide, 40 high at the canvas centre: the handle travels from x = 460 to 820.
    Slider* s = ui::CreateSlider(*root, "Volume", ui::Placement::At({0.5f, 0.5f}, {0, 0}, {400, 40}), 0, 1, 0);
    std::vector<float> heard;
    s->onValueChanged.Add(this, [&](float v) { heard.push_back(v); });
    Start();
    // A press already moves the value, before any drag: (640 - 460) / 360 = 0.5.
    MouseDown({640, 360});
    EXPECT_NEAR(s->value(), 0.5f, 1e-4f);
    EXPECT_TRUE(s->IsSelected());
    // (730 - 460) / 360 = 0.75; the change in y has no effect on the value.
    MouseMove({730, 380});
    EXPECT_NEAR(s->value(), 0.75f, 1e-4f);
    MouseMove({2000, 380});  // dragging beyond the end, even outside the slider
    EXPECT_FLOAT_EQ(s->value(), 1.0f);
    MouseUp({2000, 380});
    // One event each for 0.5, 0.75 and 1. The release at the same point changes nothing and so
    // adds none.
    EXPECT_EQ(heard.size(), 3u);
    // The handle sits at the value.
    rt.Step();
    // On a 0 to 1 range the anchors equal the value itself, so both are 1 at the far end.
    EXPECT_FLOAT_EQ(s->handleRect->anchorMin.x, 1.0f);
    EXPECT_FLOAT_EQ(s->fillRect->anchorMax.x, 1.0f);
}

TEST_F(Widgets, ASelectedSliderStepsWithTheArrowsWhileInteractable) {
    Slider* s = ui::CreateSlider(*root, "Volume", ui::Placement::At({0.5f, 0.5f}, {0, 0}, {400, 40}), 0, 1, 1);
    Start();
    // Selecting directly rather than by a click leaves the value at 1, since a press would move
    // it.
    events().SetSelected(s->object());
    Tap(Key::LeftArrow);
    // One press moves a tenth of the 0 to 1 range here, from 1 down to 0.9.
    EXPECT_NEAR(s->value(), 0.9f, 1e-4f);
    s->wholeNumbers = true;
    // The maximum has to rise first; under the old maximum of 1, setting 2 would give 1.
    s->maxValue = 5;
    s->SetValue(2);
    Tap(Key::RightArrow);
    EXPECT_FLOAT_EQ(s->value(), 3.0f);
    // At 3 of 5 there is still room to the right, so an unchanged value comes from this flag and
    // not from the end of the range.
    s->interactable = false;
    Tap(Key::RightArrow);
    EXPECT_FLOAT_EQ(s->value(), 3.0f) << "a slider that is not interactable keeps its value";
}

// Toggle A ("Sound", off) above toggle B ("Music", on); what they raise is heard in order.
class Toggles : public UiScene {
protected:
    // Tests call this first, as a and b are null until then. The listeners are added after
    // creation, so the starting states are not heard, and the first frame runs last, with both
    // toggles in place.
    void Make(bool aOn) {
        a = ui::CreateToggle(*root, "A", ui::Placement::At({0, 0}, {200, 600}, {300, 50}), "Sound", aOn);
        b = ui::CreateToggle(*root, "B", ui::Placement::At({0, 0}, {200, 500}, {300, 50}), "Music", true);
        a->onValueChanged.Add(this, [this](bool on) { heard.push_back(on ? "A on" : "A off"); });
        b->onValueChanged.Add(this, [this](bool on) { heard.push_back(on ? "B on" : "B off"); });
        Start();
    }
    Toggle *a = nullptr, *b = nullptr;
    // Shared by both toggles, so the order of events between them can be checked too.
    std::vector<std::string> heard;
};

TEST_F(Toggles, FlipByClickOrSubmitAndRaiseOnlyRealChanges) {
    Make(false);
    EXPECT_FALSE(a->checkmark->enabled());
    EXPECT_TRUE(b->checkmark->enabled());

    // Row A is 300 by 50 around (200, 600), so it spans x 50 to 350 and y 575 to 625.
    Click({300, 600});  // on the label: the whole row takes the pointer
    EXPECT_TRUE(a->isOn());
    EXPECT_TRUE(a->checkmark->enabled());
    Tap(Key::Return);  // it is selected now: submit flips it back
    EXPECT_FALSE(a->isOn());
    // The silent setter turns it on without an event; the SetIsOn(true) that follows then finds no
    // change and raises nothing either.
    a->SetIsOnWithoutNotify(true);
    a->SetIsOn(true);
    EXPECT_EQ(heard, (std::vector<std::string>{"A on", "A off"}));
}

// In a group, switching one on switches the other off; the last one cannot be clicked off.
TEST_F(Toggles, InAGroupTheyStayExclusive) {
    // Both start on, so the conflict arises only when the second one joins the group.
    Make(true);
    auto* group = root->AddComponent<ToggleGroup>();
    b->SetGroup(group);
    a->SetGroup(group);  // joining while on switches b off
    EXPECT_FALSE(b->isOn());
    b->SetIsOn(true);
    EXPECT_FALSE(a->isOn());
    // A raises nothing on joining, since it stays on. When B is switched on, A's "off" comes
    // before B's "on", so a listener to B hears it after A has gone off.
    EXPECT_EQ(heard, (std::vector<std::string>{"B off", "A off", "B on"}));
    Click({300, 500});
    EXPECT_TRUE(b->isOn()) << "the group keeps one on";
    // With this set, the same click that was refused above leaves the group with none on.
    group->allowSwitchOff = true;
    Click({300, 500});
    EXPECT_FALSE(b->isOn());
    EXPECT_TRUE(group->ActiveToggles().empty());
}

TEST_F(Widgets, WidgetsOfOneLookShareTheirPicture) {
    // So they draw from one texture.
    Button* b = MakeButton(*root, "Play", {640, 360});
    Button* other = MakeButton(*root, "Other", {640, 100});
    ASSERT_NE(b->graphic(), nullptr);
    // Compares the image behind each sprite; the casts rely on a button's graphic being a UiImage.
    EXPECT_EQ(static_cast<UiImage*>(other->graphic())->sprite->image, static_cast<UiImage*>(b->graphic())->sprite->image);
}

TEST_F(Widgets, ButtonsTintByState) {
    Button* b = MakeButton(*root, "Play", {640, 360});
    int clicks = 0;
    b->onClick.Add(this, [&] { ++clicks; });
    UiVisual* g = b->graphic();
    ASSERT_NE(g, nullptr);
    Start();
    EXPECT_EQ(g->stateTint, b->colors.normal);
    // The helper steps a frame after the press, so the tint read next is the one for the new
    // state.
    MouseDown({640, 360});
    EXPECT_EQ(g->stateTint, b->colors.pressed);
    MouseUp({640, 360});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(g->stateTint, b->colors.highlighted) << "selected by the click";
}

TEST_F(Widgets, AButtonThatIsNotInteractableIgnoresClicksAndSelectsNothing) {
    Button* b = MakeButton(*root, "Play", {640, 360});
    int clicks = 0;
    b->onClick.Add(this, [&] { ++clicks; });
    UiVisual* g = b->graphic();
    Start();
    b->interactable = false;
    Click({640, 360});
    // Calling Click in code is refused just like the pointer click before it.
    b->Click();
    EXPECT_EQ(clicks, 0);
    // The pointer still rests on the button, yet the disabled colour wins over the highlight.
    EXPECT_EQ(g->stateTint, b->colors.disabled);
    EXPECT_EQ(events().currentSelected(), nullptr) << "a press on a disabled button selects nothing";
}

TEST_F(Widgets, PagesShowOneAtATime) {
    auto* pages = root->AddComponent<PageSet>();
    for (int i = 0; i < 3; ++i) pages->pages.push_back(ui::CreateRect(*root, "Page" + std::to_string(i), ui::Placement::Fill())->object());
    // Starts at a value that is no page index, so the 1 checked below must come from the callback.
    int shown = -1;
    pages->onPageShown.Add(this, [&](int i) { shown = i; });
    pages->Show(1);
    EXPECT_EQ(pages->current(), 1);
    EXPECT_EQ(shown, 1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(pages->pages[static_cast<std::size_t>(i)]->live(), i == 1);
    // Valid indices are 0 to 2. An index outside them keeps the current page and leaves a message
    // in the log.
    pages->Show(7);
    EXPECT_EQ(pages->current(), 1);
    EXPECT_TRUE(rt.log().Contains("no page 7"));
    pages->HideAll();
    // -1 means that no page is shown.
    EXPECT_EQ(pages->current(), -1);
    EXPECT_FALSE(pages->pages[1]->live());
}

}  // namespace
}  // namespace ui_test
