#include "framework/core/Configuration.h"

#include <optional>
#include <utility>
#include <vector>

#include "engine/JsonDepth.h"
#include "engine/TextFile.h"

#include "framework/core/IVersionedConfigNode.h"
#include "framework/logging/Log.h"

namespace Talvik {
namespace {

// The object in one configuration file, or nothing with `reason` saying why.
std::optional<nlohmann::json> ReadFile(const std::filesystem::path& file, std::string& reason) {
    auto text = engine::TextFile::Read(file, Configuration::kMaxFileBytes, reason);
    if (!text) return std::nullopt;
    if (engine::JsonDepth::FirstBeyond(*text, Configuration::kMaxJsonDepth) != engine::JsonDepth::npos) {
        reason = "JSON " + engine::JsonDepth::TooDeep(Configuration::kMaxJsonDepth);
        return std::nullopt;
    }
    nlohmann::json values = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
    if (values.is_discarded() || !values.is_object()) {
        reason = values.is_discarded() ? "not valid JSON" : "not a JSON object";
        return std::nullopt;
    }
    return values;
}

}  // namespace

std::vector<Configuration::Problem> Configuration::LoadFrom(const std::filesystem::path& folder) {
    std::map<std::string, nlohmann::json, std::less<>> loaded;
    std::vector<Problem> problems;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.path().extension() != ".json") continue;
        std::string reason;
        if (auto values = ReadFile(entry.path(), reason)) {
            loaded.emplace(entry.path().stem().string(), std::move(*values));
        } else {
            problems.push_back({entry.path().filename().string(), std::move(reason)});
        }
    }
    raw_ = std::move(loaded);
    reported_.clear();
    for (auto& [key, node] : nodes_) Refresh(key);
    // Logged after the map is complete: the logger's own loader reads this configuration.
    for (const auto& p : problems)
        Log::ErrorFormat("Config file '{0}': {1}; its node is not loaded.", p.file, p.reason);
    return problems;
}

void Configuration::SetRaw(const std::string& key, nlohmann::json values) {
    raw_[key] = std::move(values);
    reported_.erase(key);
    if (nodes_.count(key)) Refresh(key);
}

const nlohmann::json* Configuration::Raw(std::string_view key) const {
    auto it = raw_.find(key);
    return it == raw_.end() ? nullptr : &it->second;
}

bool Configuration::ReadNode(ConfigNode& node, std::string_view key, const nlohmann::json& values) {
    try {
        node.Read(values);
    } catch (const nlohmann::json::exception& e) {
        // `second` is true on the first insertion, so repeated requests for a broken node log one
        // error until its data is replaced.
        if (reported_.emplace(key).second)
            Log::ErrorFormat("Config node '{0}' could not be read: {1}", key, e.what());
        return false;
    }
    if (auto* versioned = dynamic_cast<IVersionedConfigNode*>(&node)) versioned->UpgradeVersion();
    return true;
}

// A node already handed out keeps its address; it is re-read and its listeners are told.
void Configuration::Refresh(const std::string& key) {
    auto it = nodes_.find(key);
    if (it == nodes_.end()) return;
    Held& held = it->second;
    const nlohmann::json* values = Raw(key);
    // Without stored values, or after a failed read, the node is marked stale and its listeners
    // are not told.
    held.current = values && held.reread(*this, *held.node, key, *values);
    if (!held.current) return;
    held.node->ContainerUpdated.Raise();
    if (held.node->WantsExternalUpdates()) held.node->UpdatedExternally.Raise();
}

}  // namespace Talvik
