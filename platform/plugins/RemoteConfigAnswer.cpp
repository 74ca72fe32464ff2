#include "platform/plugins/RemoteConfigAnswer.h"

#include <set>

#include <nlohmann/json.hpp>

#include "engine/JsonDepth.h"

namespace platform {

RemoteConfigAnswer::Result RemoteConfigAnswer::Parse(std::string_view text) {
    if (text.size() > kMaxBytes) return {std::nullopt, "larger than " + std::to_string(kMaxBytes) + " bytes"};
    if (engine::JsonDepth::FirstBeyond(text, kMaxDepth) != engine::JsonDepth::npos)
        return {std::nullopt, engine::JsonDepth::TooDeep(kMaxDepth)};
    std::vector<std::string> order;
    std::set<std::string, std::less<>> seen;
    std::optional<std::string> duplicate;  // the empty text is a key like any other
    // The library keeps the last of two equal keys without a word; the answer's own keys are
    // the ones at depth 1.
    auto watchKeys = [&](int depth, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
        if (event == nlohmann::json::parse_event_t::key && depth == 1) {
            std::string key = parsed.get<std::string>();
            if (!seen.insert(key).second && !duplicate) duplicate = key;
            order.push_back(std::move(key));
        }
        return true;
    };
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(text, watchKeys);
    } catch (const nlohmann::json::exception& e) {  // a number too large for a double is out_of_range
        return {std::nullopt, e.what()};
    }
    if (!document.is_object()) return {std::nullopt, "not a JSON object"};
    if (duplicate) return {std::nullopt, "the key \"" + *duplicate + "\" is given twice"};
    Entries entries;
    entries.reserve(order.size());
    for (std::string& key : order) {
        const nlohmann::json& value = document[key];
        std::string valueText = value.is_string() ? value.get<std::string>()
                                                  : value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        entries.emplace_back(std::move(key), std::move(valueText));
    }
    return {std::move(entries), {}};
}

}  // namespace platform
