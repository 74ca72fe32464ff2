/*
 * Registers the record's fields by name during static initialisation, so scene documents can fill
 * the chunk and walls.
 */
#include "game/combat/AdjacentData.h"

#include "engine/documents/RecordRegistration.h"

namespace outpost {
namespace {
const auto registration = engine::RegisterRecord<AdjacentData>("outpost::AdjacentData")
                              .Field("chunk", &AdjacentData::chunk)
                              .Field("walls", &AdjacentData::walls);
}  // namespace
}  // namespace outpost
