#include "game/buildings/BuildingType.h"

#include "engine/documents/EnumRegistration.h"

namespace outpost {
namespace {
const auto registration = engine::RegisterEnum<BuildingType>("outpost::BuildingType")
                              .Value("TroopRecruitting", BuildingType::TroopRecruitting)
                              .Value("MedicalTent", BuildingType::MedicalTent)
                              .Value("RTBPoint", BuildingType::RTBPoint);
}  // namespace
}  // namespace outpost
