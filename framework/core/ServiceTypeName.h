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
    std::string_view qualified = signature.substr(from, to - from);
    std::string name;
    name.reserve(qualified.size());
    for (std::size_t at = 0; at < qualified.size(); ++at) {
        if (qualified.substr(at, 2) == "::") {
            name += '.';
            ++at;
        } else {
            name += qualified[at];
        }
    }
    return name;
}

}  // namespace Talvik
