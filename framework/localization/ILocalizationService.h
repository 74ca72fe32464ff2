#pragma once

#include <string>
#include <string_view>

namespace Talvik::Localization {

/// The framework's localisation service, when installed: translations by key.
class ILocalizationService {
public:
    virtual ~ILocalizationService() = default;
    /// The translation of `key` into `text`; false, leaving `text` alone, when there is none.
    virtual bool TryGetString(std::string_view key, std::string& text) const = 0;
};

}  // namespace Talvik::Localization
