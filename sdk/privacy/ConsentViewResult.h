#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "sdk/privacy/ConsentState.h"

namespace Talvik::Privacy {

/// What a consent view or a consent request answers: the decisions collected, or an error.
struct ConsentViewResult {
    explicit ConsentViewResult(std::vector<ConsentState> states) : ConsentsStates(std::move(states)) {}
    explicit ConsentViewResult(std::string error) : Error(std::move(error)) {}

    bool Succeeded() const { return Error.empty(); }

    std::string Error;  ///< empty on success
    std::optional<std::vector<ConsentState>> ConsentsStates;  ///< absent on error
};

}  // namespace Talvik::Privacy
