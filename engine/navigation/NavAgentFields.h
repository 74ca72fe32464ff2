#pragma once

#include "engine/navigation/NavAgent.h"

namespace engine {

/// Adds the fields every agent kind shares to a component registration block.
template <class Registration>
Registration AgentFields(Registration registration) {
    registration.Field("radius", &NavAgent::radius).AtLeast(0)
        .Field("height", &NavAgent::height).AtLeast(0)
        .Field("acceleration", &NavAgent::acceleration).AtLeast(0)
        .Field("updateRotation", &NavAgent::updateRotation);
    return registration;
}

}  // namespace engine
