/*
 * Keeps a table of handlers by name and runs them on request. Lookups walk the list and take the
 * first match, which suffices because Register keeps the names unique.
 */
#include "platform/AndroidBridge.h"

#include <algorithm>

namespace platform {

AndroidBridge& AndroidBridge::Of(engine::Runtime& runtime) {
    if (auto* bridge = runtime.GetService<AndroidBridge>()) return *bridge;
    return *runtime.AddService<AndroidBridge>();
}

void AndroidBridge::Register(std::string methodName, Handler handler) {
    // Replacing in place keeps one entry per name.
    for (auto& [name, h] : methods_)
        if (name == methodName) {
            h = std::move(handler);
            return;
        }
    methods_.emplace_back(std::move(methodName), std::move(handler));
}

void AndroidBridge::Unregister(std::string_view methodName) {
    std::erase_if(methods_, [&](const auto& m) { return m.first == methodName; });
}

bool AndroidBridge::Has(std::string_view methodName) const {
    return std::any_of(methods_.begin(), methods_.end(), [&](const auto& m) { return m.first == methodName; });
}

std::any AndroidBridge::Call(std::string_view methodName, const AndroidArgs& args) {
    // An entry with an empty handler is passed over and ends in the error below.
    for (const auto& [name, handler] : methods_)
        if (name == methodName && handler) {
            // A copy, so that a handler may re-register methods while it runs.
            Handler h = handler;
            // Registering from inside the handler may overwrite this entry or move the whole
            // table; the local copy outlives both.
            return h(args);
        }
    throw AndroidBridgeError("The Android activity has no method \"" + std::string(methodName) + "\"");
}

}  // namespace platform
