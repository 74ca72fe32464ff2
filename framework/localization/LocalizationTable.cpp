#include "framework/localization/LocalizationTable.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

#include "engine/JsonDepth.h"
#include "engine/TextFile.h"
#include "framework/logging/Log.h"

namespace Talvik::Localization {

std::unique_ptr<LocalizationTable> LocalizationTable::Load(const std::filesystem::path& folder, std::string language) {
    std::transform(language.begin(), language.end(), language.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    auto table = std::make_unique<LocalizationTable>();
    // Only plain codes name a file: a code is never a path.
    const bool plain = !language.empty() && std::all_of(language.begin(), language.end(), [](unsigned char c) {
        return std::isalpha(c) != 0;
    });
    std::filesystem::path file = folder / ((plain ? language : std::string(kFallbackLanguage)) + ".json");
    if (!engine::TextFile::IsRegular(file)) {
        Log::InfoFormat("[Localization] No texts for \"{0}\"; using \"{1}\"", language, kFallbackLanguage);
        file = folder / (std::string(kFallbackLanguage) + ".json");
    }
    if (table->Read(file)) table->language_ = file.stem().string();
    return table;
}

bool LocalizationTable::Read(const std::filesystem::path& file) {
    std::string error;
    const std::optional<std::string> text = engine::TextFile::Read(file, kMaxFileBytes, error);
    if (!text) {
        Log::WarningFormat("[Localization] {0} could not be read: {1}", file.string(), error);
        return false;
    }
    nlohmann::json document;
    try {
        document = engine::JsonDepth::Parse<nlohmann::json>(*text, 2);
    } catch (const nlohmann::json::exception& e) {
        Log::WarningFormat("[Localization] {0} is no JSON: {1}", file.string(), e.what());
        return false;
    }
    if (!document.is_object()) {
        Log::WarningFormat("[Localization] {0} holds no object of texts", file.string());
        return false;
    }
    for (const auto& [key, value] : document.items()) {
        if (value.is_string())
            texts_[key] = value.get<std::string>();
        else
            Log::WarningFormat("[Localization] {0}: \"{1}\" is no text; it shows as its key", file.string(), key);
    }
    return true;
}

bool LocalizationTable::TryGetString(std::string_view key, std::string& text) const {
    auto it = texts_.find(key);
    if (it == texts_.end()) return false;
    text = it->second;
    return true;
}

}  // namespace Talvik::Localization
