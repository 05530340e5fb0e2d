#pragma once
// The build list of scenes and their loading. A scene is a registered builder; loading
// replaces the active scene's objects (except those kept across loads) at the end of the
// frame. A scene may have a preparation step (heavy mesh or collision data) that background
// loading runs on a worker thread while the current scene keeps running.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <typeinfo>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

class Runtime;

// Reports how far a preparation step has come, 0 to 1; safe from the worker thread.
class PrepareProgress {
public:
    void Report(float fraction);
    float value() const { return value_.load(); }

private:
    std::atomic<float> value_{0.0f};
};

// What a preparation made, with its type, so that a builder can take it out only as what it is.
class PreparedData {
public:
    PreparedData() = default;
    PreparedData(std::nullptr_t) {}
    template <class T>
    PreparedData(std::shared_ptr<T> data) : type_(data ? &typeid(T) : nullptr), data_(std::move(data)) {}

    // The data as a T; null when empty or of another type.
    template <class T>
    std::shared_ptr<T> As() const {
        return type_ && *type_ == typeid(T) ? std::static_pointer_cast<T>(data_) : nullptr;
    }
    bool empty() const { return !data_; }

private:
    const std::type_info* type_ = nullptr;
    std::shared_ptr<void> data_;
};

using SceneBuilder = std::function<void(Runtime&)>;
// Runs without touching the runtime; what it returns is handed to the builder.
using ScenePreparer = std::function<PreparedData(PrepareProgress&)>;

// A background load: progress rises from 0 to 0.9 while the preparation runs, stays at 0.9
// while activation is held, and is 1 once the scene is active.
class BackgroundLoad {
public:
    float progress() const;
    bool done() const { return done_.load(); }
    // While false, the loaded scene waits at 0.9 and the current one goes on.
    bool mayActivate = true;
    const std::string& sceneName() const { return name_; }

private:
    friend class SceneManager;
    std::string name_;
    int index_ = -1;
    PrepareProgress prep_;
    std::atomic<bool> prepared_{false};
    std::atomic<bool> done_{false};
    PreparedData data_;
    std::thread worker_;
};

class SceneManager {
public:
    explicit SceneManager(Runtime& runtime) : runtime_(runtime) {}
    ~SceneManager();

    // Appends a scene to the build list; returns its number.
    int Register(std::string name, SceneBuilder build, ScenePreparer prepare = nullptr);
    int count() const { return static_cast<int>(scenes_.size()); }
    // "" for a number outside the list.
    const std::string& NameAt(int index) const;
    // -1 for a name not in the list.
    int IndexOf(std::string_view name) const;

    // Loads at the end of this frame. An unknown scene is reported and nothing happens
    // (returns false).
    bool Load(int index);
    bool Load(std::string_view name);
    void Reload() { Load(activeIndex_); }
    // Switches now, outside the frame (the first scene of a run, tests).
    bool LoadNow(std::string_view name);
    // Starts a background load; null (and a log line) for an unknown scene.
    std::shared_ptr<BackgroundLoad> LoadInBackground(int index);
    std::shared_ptr<BackgroundLoad> LoadInBackground(std::string_view name);

    const std::string& activeName() const { return activeName_; }
    int activeIndex() const { return activeIndex_; }
    bool loadPending() const { return pendingIndex_ >= 0; }

    // When set, the end of each frame waits for background preparations to finish, so a run on
    // a fixed frame time reaches a loaded scene on the same frame every time (headless runs).
    bool waitForPreparations = false;
    // When set, asked before a prepared background load becomes active; false holds it for
    // another frame. A replay uses it to activate on the recorded frame, whatever the thread did.
    std::function<bool()> activationGate;

    // The data the scene's preparation made, while its builder runs; null otherwise, and null
    // with an error line when the preparation made something else than a T.
    template <class T>
    std::shared_ptr<T> Prepared() const {
        auto data = prepared_.As<T>();
        if (!data && !prepared_.empty()) ReportPreparedType();
        return data;
    }

    // Raised after a scene has been built, with its name.
    Event<const std::string&> sceneBuilt;

    // Runs at the end of the frame: switches to a pending or activated scene.
    void ProcessPending();

private:
    struct Definition {
        std::string name;
        SceneBuilder build;
        ScenePreparer prepare;
    };
    void Switch(int index, PreparedData data);
    void ReportPreparedType() const;

    Runtime& runtime_;
    std::vector<Definition> scenes_;
    std::string activeName_;
    int activeIndex_ = -1;
    int pendingIndex_ = -1;
    PreparedData prepared_;
    std::vector<std::shared_ptr<BackgroundLoad>> async_;
};

}  // namespace engine
