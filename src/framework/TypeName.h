#pragma once
// Readable type names for log lines.
#include <string>
#include <typeinfo>

namespace framework {

// The unqualified name of a type ("AdsController" for framework::AdsController).
std::string TypeName(const std::type_info& type);

}  // namespace framework
