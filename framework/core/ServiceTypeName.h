#pragma once

#include <string>
#include <string_view>

namespace Talvik {

/// The dotted full name of a type ("Talvik.Privacy.IConsentService"), taken from the compiler.
template <class T>
std::string ServiceTypeName() {
    std::string_view signature = __PRETTY_FUNCTION__;  // "... [with T = Talvik::X; ...]"
    auto from = signature.find("T = ") + 4;
    auto to = signature.find_first_of(";]", from);
    std::string name(signature.substr(from, to - from));
    for (auto at = name.find("::"); at != std::string::npos; at = name.find("::", at + 1)) name.replace(at, 2, ".");
    return name;
}

}  // namespace Talvik
