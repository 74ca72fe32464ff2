/*
 * Ties the record case of StoredForm to the registry: the C++ type finds its description, which
 * then writes or restores the fields.
 */
#include "engine/documents/StoredForm.h"

#include <stdexcept>

#include "engine/documents/ComponentRegistry.h"

namespace engine::detail {
namespace {
// Throws a plain logic_error, which a handler for the JSON library's exceptions does not catch.
const TypeDescription& StoredRecordOf(std::type_index type) {
    const TypeDescription* description = ComponentRegistry::Global().Find(type);
    // A programmer's slip, not a player's: no save could ever have held it.
    if (!description || description->kind() != TypeDescription::Kind::Record)
        throw std::logic_error(std::string("no stored form: not a registered record: ") + type.name());
    return *description;
}
}  // namespace

DocumentJson StoreRecord(std::type_index type, const void* record) { return StoredRecordOf(type).StoreFields(record); }

void RestoreRecord(std::type_index type, void* record, const DocumentValue& value) {
    StoredRecordOf(type).RestoreFields(record, value);
}

// Uses the library's own id for a value of the wrong type, 302, so callers can handle this like a
// failed conversion inside the library.
void FailStoredKind(const char* kind, const DocumentValue& value) {
    throw DocumentJson::type_error::create(302, std::string("type must be ") + kind + ", but is " + value.type_name(),
                                           static_cast<const DocumentJson*>(nullptr));
}

}  // namespace engine::detail
