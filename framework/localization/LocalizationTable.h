#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "framework/localization/ILocalizationService.h"

namespace Talvik::Localization {

/// The texts of one language, read from `<folder>/<language>.json`: one object of key to text.
/// A language without a file falls back to English; a file that cannot be read leaves the
/// table empty (every key then shows as itself) and says why in the log.
class LocalizationTable final : public ILocalizationService {
public:
    static constexpr std::string_view kFallbackLanguage = "en";
    static constexpr std::size_t kMaxFileBytes = 4u << 20;

    /// `language` is a two-letter code ("de"); any case.
    static std::unique_ptr<LocalizationTable> Load(const std::filesystem::path& folder, std::string language);

    bool TryGetString(std::string_view key, std::string& text) const override;
    /// The language whose file was read, or empty.
    const std::string& language() const { return language_; }
    std::size_t size() const { return texts_.size(); }

private:
    bool Read(const std::filesystem::path& file);

    std::string language_;
    std::map<std::string, std::string, std::less<>> texts_;
};

}  // namespace Talvik::Localization
