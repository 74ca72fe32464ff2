#pragma once

#include <nlohmann/json.hpp>

namespace engine {

/// The JSON of scene and template documents; members keep their written order, so a written
/// document lists fields in registration order.
using DocumentJson = nlohmann::ordered_json;

}  // namespace engine
