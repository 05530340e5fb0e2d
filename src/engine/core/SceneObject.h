#pragma once
// A scene object: name, tag, layer, active flag, a transform and its components.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

class Runtime;

class SceneObject : public Tracked {
public:
    SceneObject(Runtime& runtime, std::string name);
    ~SceneObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool HasTag(std::string_view tag) const { return tag_ == tag; }
    // Layer index 0..31 (named layers resolve through the runtime's layer table).
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    Transform* transform() { return &transform_; }
    const Transform* transform() const { return &transform_; }
    Runtime& runtime() const { return *runtime_; }

    bool live() const { return live_; }
    // Active, and every ancestor active too.
    bool liveInTree() const;
    // Enables or disables the object and, through the hierarchy, its descendants' components.
    void SetLive(bool active);

    // Survives scene loads (only whole trees: applies to the root of this object).
    void KeepAcrossLoads();
    bool keptAcrossLoads() const;
    // Destroyed, or waiting to be destroyed at the end of this frame.
    bool destroying() const { return destroyQueued_ || destroyed_; }

    template <class T, class... A>
    T* AddComponent(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    // First component of type T that is not destroyed, or nullptr. Components ask for their
    // neighbours every step, so each type's answer is kept until a component comes or goes.
    template <class T>
    T* GetComponent() const {
        const void* key = LookupKey<T>();
        for (const Lookup& l : lookups_)
            if (l.key == key) return static_cast<T*>(const_cast<void*>(l.found));
        T* found = nullptr;
        for (const auto& c : components_)
            if (!c->destroyed_)
                if ((found = dynamic_cast<T*>(c.get()))) break;
        lookups_.push_back({key, found});
        return found;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // This object's or a descendant's component, depth first; inactive ones only if asked.
    template <class T>
    T* FindInTree(bool includeInactive = false) {
        if (!includeInactive && !liveInTree()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : transform_.children())
            if (T* t = child->object()->FindInTree<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindAllInTree(bool includeInactive = false) {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* FindUpTree() {
        for (Transform* t = &transform_; t; t = t->parent())
            if (T* c = t->object()->GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Runtime;
    friend class Transform;
    friend class Component;

    void Attach(std::unique_ptr<Component> component);
    void OnParentChanged();
    // A distinct address per type, for the look-up answers.
    template <class T>
    static const void* LookupKey() {
        static const char key = 0;
        return &key;
    }
    void ForgetLookups() { lookups_.clear(); }
    struct Lookup {
        const void* key;
        const void* found;  // the T*, or null for none
    };
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) {
        if (!includeInactive && !liveInTree()) return;
        for (T* c : GetComponents<T>()) out.push_back(c);
        for (Transform* child : transform_.children())
            child->object()->CollectInChildren<T>(out, includeInactive);
    }

    Runtime* runtime_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool live_ = true;
    bool keep_ = false;
    bool destroyed_ = false;
    bool destroyQueued_ = false;
    std::uint64_t seq_ = 0;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    mutable std::vector<Lookup> lookups_;
};

}  // namespace engine
