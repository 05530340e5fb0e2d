/*
 * Demangles a type's name through the C++ ABI and cuts its namespaces.
 */
#include "framework/TypeName.h"

#include <cstdlib>
#include <cxxabi.h>

namespace framework {

std::string TypeName(const std::type_info& type) {
    int status = 0;
    // The ABI returns malloc memory, hence std::free.
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    // Drop namespaces, but not those of template arguments.
    const auto open = name.find('<');
    // Searching back from '<' turns "a::Box<b::C>" into "Box<b::C>".
    const auto p = name.rfind("::", open == std::string::npos ? std::string::npos : open);
    if (p != std::string::npos) name = name.substr(p + 2);
    return name;
}

}  // namespace framework
