/*
 * Keeps the numbered build list and performs every scene switch. Load only notes a number, and
 * LoadInBackground may start a worker thread; neither touches the running scene. ProcessPending
 * later picks at most one of these requests and hands it to Switch, which unloads, builds and
 * announces the scene. A worker shares nothing but its BackgroundLoad with the main thread, and
 * its data may be read only once prepared_ is true.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>

#include "engine/core/Runtime.h"

namespace engine {

void PrepareProgress::Report(float fraction) {
    value_.store(std::clamp(fraction, 0.0f, 1.0f));
}

// done_ is tested first because prepared_ stays true after activation. A reported 0.5 gives 0.45;
// a reported 1.0 would give 0.9 and is held at 0.899.
float BackgroundLoad::progress() const {
    if (done_.load()) return 1.0f;
    if (prepared_.load()) return 0.9f;
    // 0.9 means ready to activate: a preparation that reported all its work but has not yet
    // handed its data over stays just below.
    return std::min(0.9f * prep_.value(), 0.899f);
}

SceneManager::~SceneManager() {
    // Destroying a joinable std::thread ends the program, and a worker writes through a raw
    // pointer to its load, so this waits for running preparations.
    for (auto& op : async_)
        if (op->worker_.joinable()) op->worker_.join();
}

int SceneManager::Register(std::string name, SceneBuilder build, ScenePreparer prepare) {
    scenes_.push_back({std::move(name), std::move(build), std::move(prepare)});
    return count() - 1;
}

const std::string& SceneManager::NameAt(int index) const {
    static const std::string none;
    return index >= 0 && index < count() ? scenes_[static_cast<std::size_t>(index)].name : none;
}

// With duplicate names the first registered wins; later ones can be reached by number only.
int SceneManager::IndexOf(std::string_view name) const {
    for (int i = 0; i < count(); ++i)
        if (scenes_[static_cast<std::size_t>(i)].name == name) return i;
    return -1;
}

bool SceneManager::Load(int index) {
    if (index < 0 || index >= count()) {
        runtime_.log().Error("Scene number " + std::to_string(index) +
                             " couldn't be loaded: the build list has " + std::to_string(count()) + " scenes.");
        return false;
    }
    // A later Load in the same frame replaces this number, so the last request wins.
    pendingIndex_ = index;
    return true;
}

bool SceneManager::Load(std::string_view name) {
    const int index = IndexOf(name);
    if (index < 0) {
        runtime_.log().Error("Scene \"" + std::string(name) + "\" couldn't be loaded: it is not in the build list.");
        return false;
    }
    return Load(index);
}

bool SceneManager::LoadNow(std::string_view name) {
    if (!Load(name)) return false;
    ProcessPending();
    return true;
}

std::shared_ptr<BackgroundLoad> SceneManager::LoadInBackground(std::string_view name) {
    const int index = IndexOf(name);
    if (index < 0) {
        runtime_.log().Error("Scene \"" + std::string(name) + "\" couldn't be loaded: it is not in the build list.");
        return nullptr;
    }
    return LoadInBackground(index);
}

std::shared_ptr<BackgroundLoad> SceneManager::LoadInBackground(int index) {
    if (index < 0 || index >= count()) {
        runtime_.log().Error("Scene number " + std::to_string(index) +
                             " couldn't be loaded: the build list has " + std::to_string(count()) + " scenes.");
        return nullptr;
    }
    auto op = std::make_shared<BackgroundLoad>();
    op->name_ = scenes_[static_cast<std::size_t>(index)].name;
    op->index_ = index;
    const ScenePreparer& prepare = scenes_[static_cast<std::size_t>(index)].prepare;
    if (prepare) {
        BackgroundLoad* raw = op.get();
        // The preparer is captured by copy, so scenes_ may grow meanwhile. The raw pointer stays
        // valid because async_ holds the load until its worker is joined.
        op->worker_ = std::thread([raw, prepare] {
            PreparedData data;
            try {
                data = prepare(raw->prep_);
            } catch (...) {
                data = nullptr;  // the builder sees no prepared data and reports it
            }
            // data_ must be written before prepared_ is set: that store is what lets the main
            // thread read it.
            raw->data_ = std::move(data);
            raw->prep_.Report(1.0f);
            raw->prepared_.store(true);
        });
    } else {
        op->prep_.Report(1.0f);
        op->prepared_.store(true);
    }
    async_.push_back(op);
    return op;
}

void SceneManager::ProcessPending() {
    if (waitForPreparations)
        for (auto& op : async_)
            if (op->worker_.joinable()) op->worker_.join();
    // A background load whose preparation is done and whose activation is allowed goes first.
    for (std::size_t i = 0; i < async_.size(); ++i) {
        // This copy keeps the load alive past the erase, which comes before Switch because a
        // builder may itself add to async_.
        auto op = async_[i];
        if (!op->prepared_.load() || !op->mayActivate) continue;
        if (activationGate && !activationGate()) continue;
        if (op->worker_.joinable()) op->worker_.join();
        async_.erase(async_.begin() + static_cast<std::ptrdiff_t>(i));
        pendingIndex_ = -1;
        Switch(op->index_, std::move(op->data_));
        // Set only after the build, so progress() stays at 0.9 while the builder runs.
        op->done_.store(true);
        return;
    }
    if (pendingIndex_ < 0) return;
    // Cleared before building, so a Load made by the builder stays pending for the next call.
    const int index = std::exchange(pendingIndex_, -1);
    PreparedData data;
    if (const auto& prepare = scenes_[static_cast<std::size_t>(index)].prepare) {
        PrepareProgress progress;
        data = prepare(progress);
    }
    Switch(index, std::move(data));
}

void SceneManager::Switch(int index, PreparedData data) {
    runtime_.UnloadScene();
    activeIndex_ = index;
    activeName_ = scenes_[static_cast<std::size_t>(index)].name;
    prepared_ = std::move(data);
    {
        // Closing an outermost scope runs the new components' OnCreate, while prepared_ is still
        // filled and before sceneBuilt is raised.
        Runtime::BuildScope scope(runtime_);
        try {
            scenes_[static_cast<std::size_t>(index)].build(runtime_);
        } catch (const std::exception& e) {
            runtime_.log().Error("Scene \"" + activeName_ + "\" failed to build: " + e.what());
        }
    }
    prepared_ = PreparedData();
    sceneBuilt.Raise(activeName_);
}

void SceneManager::ReportPreparedType() const {
    runtime_.log().Error("Scene \"" + activeName_ + "\": its builder asked for another kind of data than its preparation made");
}

}  // namespace engine
