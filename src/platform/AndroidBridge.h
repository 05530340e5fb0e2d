#pragma once
// Calls into the application's Android activity by method name. On the desktop the activity is
// a table of named handlers that the game (or a test) registers; on a device the same table is
// filled by the native glue. One bridge per runtime, kept as a service and created on first use.
#include <any>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Runtime.h"

namespace platform {

// Arguments and results are passed through unchanged, whatever their types.
using AndroidArgs = std::vector<std::any>;

// Raised to the caller for a method the activity does not have, or a result of another type.
class AndroidBridgeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class AndroidBridge : public engine::Service {
public:
    // Runs the method with the caller's arguments; its return value goes back to the caller
    // (an empty std::any for a method without one). Errors it throws reach the caller.
    using Handler = std::function<std::any(const AndroidArgs& args)>;

    // The runtime's bridge, created (empty) on first use.
    static AndroidBridge& Of(engine::Runtime& runtime);

    // Adds the method, or replaces the one of the same name.
    void Register(std::string methodName, Handler handler);
    // Removes the method; unknown names are ignored.
    void Unregister(std::string_view methodName);
    bool Has(std::string_view methodName) const;

    // Calls the named method; throws AndroidBridgeError when there is no such method.
    std::any Call(std::string_view methodName, const AndroidArgs& args = {});
    // The same, with the result as T; throws AndroidBridgeError when it holds another type.
    template <class T>
    T Call(std::string_view methodName, const AndroidArgs& args = {}) {
        std::any result = Call(methodName, args);
        if (T* value = std::any_cast<T>(&result)) return std::move(*value);
        throw AndroidBridgeError("Android method \"" + std::string(methodName) + "\" returned " +
                                 (result.has_value() ? "a value of another type" : "nothing") +
                                 " where " + typeid(T).name() + " was expected");
    }

private:
    std::vector<std::pair<std::string, Handler>> methods_;
};

}  // namespace platform
