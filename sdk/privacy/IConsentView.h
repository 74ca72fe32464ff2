#pragma once

#include <vector>

#include "engine/Task.h"
#include "sdk/privacy/ConsentState.h"
#include "sdk/privacy/ConsentViewResult.h"

namespace Talvik::Privacy {

/// A way of asking the user for consent. Made by type name, with no arguments, for each showing.
class IConsentView {
public:
    virtual ~IConsentView() = default;
    virtual ConsentType SupportedConsentTypes() const = 0;
    /// Given the current states of the types asked for; answers the user's decisions.
    virtual engine::Task<ConsentViewResult> Show(std::vector<ConsentState> consentsStates) = 0;
};

}  // namespace Talvik::Privacy
