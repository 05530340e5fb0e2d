// The layout audit: which overlaps and cuts a player would see, and which layering means.
#include <algorithm>

#include "UiFixture.h"
#include "engine/ui/LayoutAudit.h"

namespace ui_test {
namespace {

using Kind = LayoutFinding::Kind;

class LayoutAuditUi : public UiScene {
protected:
    std::vector<LayoutFinding> Audit(const SceneObject* within = nullptr) {
        rt.Step();
        return AuditLayout(rt.runtime(), within);
    }
    static bool Has(const std::vector<LayoutFinding>& found, Kind kind, const std::string& first,
                    const std::string& second = "") {
        return std::any_of(found.begin(), found.end(), [&](const LayoutFinding& f) {
            return f.kind == kind && ((f.first == first && (second.empty() || f.second == second)) ||
                                      (f.first == second && f.second == first));
        });
    }
};

TEST_F(LayoutAuditUi, LayeringThatIsMeantIsClean) {
    // A panel with buttons on it, labels on the buttons, a slider's handle on its track, a
    // full-screen veil over all of it, and a divider drawn behind a caption.
    UiImage* panel = ui::CreatePanel(*root, "Panel", ui::Placement::At({0.5f, 0.5f}, {0, 0}, {600, 400}));
    MakeButton(*panel->object(), "Play", {300, 300});
    MakeButton(*panel->object(), "Quit", {300, 200});
    ui::CreateSlider(*panel->object(), "Volume", ui::Placement::At({0.5f, 0}, {0, 60}, {300, 30}), 0, 1, 1);
    ui::CreateImage(*root, "Divider", ui::Placement::At({0.5f, 1}, {0, -40}, {4, 80}), Color::White());
    ui::CreateText(*root, "Caption", ui::Placement::At({0.5f, 1}, {0, -40}, {300, 40}), "Lap 1/3");
    ui::CreateImage(*root, "Veil", ui::Placement::Fill(), Color(0, 0, 0, 0.5f));
    const auto found = Audit();
    for (const auto& f : found) ADD_FAILURE() << f.Describe();
}

TEST_F(LayoutAuditUi, OverlapsCutsAndCoversAreFound) {
    MakeButton(*root, "Play", {640, 360});
    MakeButton(*root, "Gift", {560, 380});                             // over half of Play
    ui::CreateText(*root, "Title", ui::Placement::At({0.5f, 1}, {0, -20}, {1600, 60}), "HOLESHOT RACING", 80.0f);
    MakeButton(*root, "Next", {1270, 100});                            // half off the right edge
    ui::CreateText(*root, "Name", ui::Placement::At({0, 0}, {300, 600}, {300, 40}), "Canyon Climb");
    ui::CreateImage(*root, "Board", ui::Placement::At({0, 0}, {300, 560}, {200, 120}), Color::White());  // in front
    const auto found = Audit();
    EXPECT_TRUE(Has(found, Kind::Overlap, "Canvas/Play", "Canvas/Gift"));
    EXPECT_TRUE(Has(found, Kind::ClippedText, "Canvas/Title"));
    EXPECT_TRUE(Has(found, Kind::OffScreen, "Canvas/Next"));
    EXPECT_TRUE(Has(found, Kind::Overlap, "Canvas/Name", "Canvas/Board"));
    EXPECT_FALSE(Has(found, Kind::OffScreen, "Canvas/Play"));
}

TEST_F(LayoutAuditUi, HiddenAndScrolledAwayGraphicsAndOtherDialogsAreNotLookedAt) {
    LayoutRect* list = ui::CreateRect(*root, "List", ui::Placement::At({0.5f, 0.5f}, {0, 0}, {300, 100}));
    list->clipChildren = true;
    MakeButton(*list->object(), "Row1", {150, 50});
    MakeButton(*list->object(), "Row2", {150, 400});           // scrolled out of the list
    MakeButton(*root, "Parked", {-1000, 300});                 // a screen parked off the left
    Button* hidden = MakeButton(*root, "Hidden", {640, 380});
    hidden->object()->SetLive(false);
    ui::CreateText(*root, "Faded", ui::Placement::At({0.5f, 0.5f}, {0, 0}, {300, 40}), "gone")->color.a = 0.0f;
    EXPECT_TRUE(Audit().empty());

    // A dialog over the screen is checked on its own: what it covers is meant.
    UiImage* dialog = ui::CreatePanel(*root, "Dialog", ui::Placement::At({0.5f, 0.5f}, {0, 20}, {400, 300}));
    MakeButton(*dialog->object(), "Ok", {200, 60});
    MakeButton(*dialog->object(), "Cancel", {260, 60});
    const auto found = Audit(dialog->object());
    EXPECT_TRUE(Has(found, Kind::Overlap, "Canvas/Dialog/Ok", "Canvas/Dialog/Cancel"));
    for (const auto& f : found)
        EXPECT_TRUE(f.first.rfind("Canvas/Dialog/", 0) == 0 && f.second.rfind("Canvas/Dialog/", 0) == 0) << f.Describe();
}

}  // namespace
}  // namespace ui_test
