#pragma once
// One value per runtime, made on first use and kept for the runtime's life; a test may hand in
// its own. The catalogues read from the data files (cars, tracks, characters, achievements,
// deployment values) live this way, so each file is read once per runtime.
#include <utility>

#include "engine/core/Runtime.h"

namespace engine {

template <class T>
class RuntimeValue final : public Service {
public:
    explicit RuntimeValue(T v) : value(std::move(v)) {}
    T value;

    // The runtime's value; `make()` builds it the first time.
    template <class Make>
    static const T& Of(Runtime& runtime, Make&& make) {
        if (auto* s = runtime.GetService<RuntimeValue>()) return s->value;
        return runtime.AddService<RuntimeValue>(make())->value;
    }
    // Sets or replaces the runtime's value.
    static void Use(Runtime& runtime, T v) {
        if (auto* s = runtime.GetService<RuntimeValue>()) s->value = std::move(v);
        else runtime.AddService<RuntimeValue>(std::move(v));
    }
};

}  // namespace engine
