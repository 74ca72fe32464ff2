/*
 * Registers both currencies by name during static initialization, with the same spellings that
 * CurrencyKey returns for the balances.
 */
#include "game/state/CurrencyTypes.h"

#include "engine/documents/EnumRegistration.h"

namespace outpost {
namespace {
const auto registration = engine::RegisterEnum<CurrencyTypes>("outpost::CurrencyTypes")
                              .Value("MONEY", CurrencyTypes::MONEY)
                              .Value("WORKER_UNITS", CurrencyTypes::WORKER_UNITS);
}  // namespace
}  // namespace outpost
