#pragma once
// The scenes that are race tracks, in the order they were registered. The scenes layer fills it
// as it registers the track scenes, so the race can tell a track from any other scene without
// knowing how tracks are built.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"

namespace race {

class TrackList : public engine::Service {
public:
    static TrackList& Of(engine::Runtime& runtime) {
        if (auto* s = runtime.GetService<TrackList>()) return *s;
        return *runtime.AddService<TrackList>();
    }
    void Add(const std::string& scene) {
        if (!Contains(scene)) scenes.push_back(scene);
    }
    bool Contains(const std::string& scene) const {
        return std::find(scenes.begin(), scenes.end(), scene) != scenes.end();
    }
    std::vector<std::string> scenes;
};

}  // namespace race
