#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Talvik::Privacy {

/// A language and culture, named like "de-DE" or "de"; the invariant culture has an empty name.
class CultureInfo {
public:
    static CultureInfo InvariantCulture() { return CultureInfo(""); }
    /// The process's culture (from the session's locale settings).
    static CultureInfo CurrentCulture();
    /// The culture named `name` ("de-DE", "de_DE" or "de"), or none when the culture tables
    /// do not know it.
    static std::optional<CultureInfo> Find(std::string_view name);

    const std::string& Name() const { return name_; }
    /// Lower-case ISO 639-1 code ("de"); empty for the invariant culture.
    std::string TwoLetterISOLanguageName() const;

    friend bool operator==(const CultureInfo&, const CultureInfo&) = default;

private:
    explicit CultureInfo(std::string name) : name_(std::move(name)) {}
    std::string name_;
};

}  // namespace Talvik::Privacy
