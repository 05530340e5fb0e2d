#include "scenes/LayoutCheck.h"

#include <functional>
#include <iostream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutAudit.h"
#include "engine/ui/PageSet.h"
#include "framework/UIScreen.h"
#include "framework/UIScreenController.h"
#include "platform/StoredKeys.h"
#include "platform/racingkit/MenuPageManager.h"
#include "race/TrackList.h"

namespace scenes {

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kSettleFrames = 40;  // long enough for slides and fades to end
constexpr int kLaterFrames = 360;  // a race's countdown

// One walk through every screen, printing each finding once.
class LayoutWalk {
public:
    explicit LayoutWalk(engine::Runtime& rt) : rt_(rt) {}

    int findings() const { return static_cast<int>(seen_.size()); }

    void Scene(const std::string& name, const std::string& label) {
        scene_ = label;
        if (!rt_.scenes().LoadNow(name)) {
            std::cerr << "holeshot: --check-layout: the scene \"" << name << "\" did not load\n";
            ++failures_;
            return;
        }
        if (!Settle(name)) return;
        Audit(label);
        // Again once start-up animations and countdowns are over.
        if (!Settle(name, kLaterFrames)) return;
        Audit(label + " later");
        std::set<const engine::SceneObject*> pages;
        Pages(name, label, pages);
        Dialogs(name, label, pages);
    }

    int failures() const { return failures_; }
    int views() const { return views_; }

private:
    // Runs frames; false when the scene moved on by itself (a start-up page that times out).
    bool Settle(const std::string& scene, int frames = kSettleFrames) {
        for (int i = 0; i < frames; ++i) rt_.Step(kFrame, kFrame);
        return rt_.scenes().activeName() == scene;
    }

    // Prints the findings not seen before, each under the first view that showed it.
    void Audit(const std::string& view, const engine::SceneObject* within = nullptr) {
        ++views_;
        for (const engine::LayoutFinding& f : engine::AuditLayout(rt_, within)) {
            const std::string what = f.Describe();
            if (seen_.insert(scene_ + what).second) std::cout << view << ": " << what << "\n";
        }
    }

    // One page of a page set: its object, its name in the output and how to show it.
    struct PageView {
        engine::SceneObject* page;
        std::string name;
        std::function<void()> show;
    };

    // The pages of every menu page manager, screen controller and page set of the scene.
    std::vector<PageView> PageViews() {
        std::vector<PageView> views;
        for (auto* m : rt_.FindComponents<platform::MenuPageManager>(true))
            for (std::size_t i = 0; i < m->pages.size(); ++i)
                if (auto* p = m->pages[i].get())
                    views.push_back({p, "page " + p->name(), [m, i] { m->GoToPage(static_cast<int>(i)); }});
        for (auto* c : rt_.FindComponents<framework::UIScreenController>(true))
            for (auto& s : c->uiScreens)
                if (auto* screen = s.get())
                    views.push_back({screen->object(), "screen " + screen->id, [c, id = screen->id] { c->Show(id, false, false); }});
        for (auto* set : rt_.FindComponents<engine::PageSet>(true))
            for (std::size_t i = 0; i < set->pages.size(); ++i)
                if (auto* p = set->pages[i].get())
                    views.push_back({p, "page " + p->name(), [set, i] { set->Show(static_cast<int>(i)); }});
        return views;
    }

    // Every page, one at a time.
    void Pages(const std::string& scene, const std::string& label, std::set<const engine::SceneObject*>& pages) {
        const std::vector<PageView> views = PageViews();
        for (const PageView& v : views) pages.insert(v.page);
        for (const PageView& v : views) {
            v.show();
            if (!Settle(scene)) return;
            Audit(label + " " + v.name);
        }
    }

    // Each hidden panel directly under a live canvas that is no page: shown over what is on
    // screen, then hidden again.
    void Dialogs(const std::string& scene, const std::string& label, const std::set<const engine::SceneObject*>& pages) {
        std::vector<engine::Ref<engine::SceneObject>> panels;
        for (auto* canvas : rt_.FindComponents<engine::Canvas>())
            for (engine::Transform* t : canvas->transform()->children()) {
                engine::SceneObject* o = t->object();
                if (!o->live() && !o->destroying() && !pages.count(o)) panels.emplace_back(o);
            }
        for (auto& ref : panels) {
            engine::SceneObject* panel = ref.get();
            if (!panel) continue;
            panel->SetLive(true);
            const bool stayed = Settle(scene);
            if (stayed) Audit(label + " panel " + panel->name(), panel);
            if (auto* p = ref.get()) p->SetLive(false);
            if (!stayed || !Settle(scene, 2)) return;
        }
    }

    engine::Runtime& rt_;
    std::string scene_;  // the label of the scene walked
    std::set<std::string> seen_;
    int failures_ = 0;
    int views_ = 0;  // screens looked at
};

int CheckEveryScene(engine::Runtime& rt) {
    LayoutWalk walk(rt);
    const race::TrackList& tracks = race::TrackList::Of(rt);
    auto& settings = rt.settings();
    for (int i = 0; i < rt.scenes().count(); ++i) {
        const std::string name = rt.scenes().NameAt(i);
        if (!tracks.Contains(name)) {  // menus in both modes: the track page shows a time trial's board
            settings.SetString(platform::keys::kGameMode, "Arcade");
            walk.Scene(name, name);
            settings.SetString(platform::keys::kGameMode, "TimeTrial");
            walk.Scene(name, name + " (time trial)");
            continue;
        }
        settings.SetString(platform::keys::kGameMode, "Arcade");
        settings.SetInt(platform::keys::kHowManyPlayers, 1);
        walk.Scene(name, name);
        if (name != tracks.scenes.front()) continue;
        settings.SetInt(platform::keys::kHowManyPlayers, 2);  // split screen, on the first track
        walk.Scene(name, name + " (two players)");
        settings.SetInt(platform::keys::kHowManyPlayers, 1);
        settings.SetString(platform::keys::kGameMode, "TimeTrial");
        walk.Scene(name, name + " (time trial)");
    }
    const engine::Display& d = rt.display();
    std::cerr << "holeshot: --check-layout " << d.width << "x" << d.height << ": " << walk.views() << " screens, "
              << walk.findings() << " finding"
              << (walk.findings() == 1 ? "" : "s") << "\n";
    return walk.findings() > 0 || walk.failures() > 0 ? 1 : 0;
}

}  // namespace

void AddLayoutCheck(engine::Application& app, void (*useScratchSettings)(engine::Application&)) {
    engine::Application* a = &app;
    app.cli().Value("--check-layout", "WxH",
                    "show every screen at a window of WxH pixels and list what is clipped or overlaps; exit 1 if any",
                    [a, useScratchSettings](const std::string& v) {
                        if (!engine::ParseWindowSize(v, a->options().width, a->options().height))
                            return "expects WIDTHxHEIGHT such as 1280x720, not \"" + v + "\"";
                        a->options().headless = true;
                        if (useScratchSettings) useScratchSettings(*a);
                        a->runInstead = [](engine::Runtime& rt, const engine::AppOptions&) { return CheckEveryScene(rt); };
                        return std::string();
                    });
}

}  // namespace scenes
