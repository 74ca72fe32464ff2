#pragma once

#include <stdexcept>
#include <string>

namespace engine {

/// Why a document was refused: the file, the JSON pointer of the bad value and what was expected
/// there. `what()` is the one line shown to authors: `file: pointer: expectation`.
class DocumentError : public std::runtime_error {
public:
    DocumentError(std::string file, std::string pointer, std::string expectation);

    const std::string& file() const { return file_; }
    const std::string& pointer() const { return pointer_; }
    const std::string& expectation() const { return expectation_; }

private:
    std::string file_;
    std::string pointer_;
    std::string expectation_;
};

}  // namespace engine
