/*
 * Composes the message before the three parts are moved into the members, and writes an empty
 * pointer as "/".
 */
#include "engine/documents/DocumentError.h"

namespace engine {

DocumentError::DocumentError(std::string file, std::string pointer, std::string expectation)
    : std::runtime_error(file + ": " + (pointer.empty() ? "/" : pointer) + ": " + expectation),
      file_(std::move(file)),
      pointer_(std::move(pointer)),
      expectation_(std::move(expectation)) {}

}  // namespace engine
