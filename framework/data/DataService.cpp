#include "framework/data/DataService.h"

#include "engine/Engine.h"
#include "engine/JsonDepth.h"
#include "engine/Preferences.h"
#include "framework/core/Core.h"
#include "framework/core/ServiceRegistration.h"
#include "framework/data/DataConfigNode.h"
#include "framework/logging/Log.h"

namespace Talvik::Data {
namespace {
const auto registration = RegisterService<DataService>().ConfigNode<DataConfigNode>();
}  // namespace

bool DataService::Initialize() {
    const DataConfigNode* node = Core::Config().Get<DataConfigNode>();
    defaultLocalContainerKey_ = node ? node->defaultLocalContainerKey : DataConfigNode().defaultLocalContainerKey;
    alive_ = std::make_shared<bool>(true);
    if (defaultLocalContainerKey_.empty()) return true;
    engine::Engine* engine = engine::Engine::Current();
    if (!engine) {
        LoadContainer(defaultLocalContainerKey_);
        return true;
    }
    // The posted call may run after Deinitialize or after this object is gone, so it checks the
    // token before touching the service. Each Initialize makes a new token, so a load left over
    // from an earlier run does nothing either.
    engine->Post([this, alive = std::weak_ptr<bool>(alive_), key = defaultLocalContainerKey_] {
        if (!alive.expired()) LoadContainer(key);
    });
    return true;
}

void DataService::Deinitialize() {
    alive_.reset();
    // Values not saved by now are dropped.
    containers_.clear();
}

bool DataService::IsContainerInitialized(std::string_view containerKey) const {
    return containers_.find(containerKey) != containers_.end();
}

void DataService::LoadContainer(const std::string& containerKey) {
    const std::string text = engine::Preferences::GetString(kPreferencePrefix + containerKey, "{}");
    // Deep text is refused before the library builds a tree that copies would recurse on.
    const bool tooDeep = engine::JsonDepth::FirstBeyond(text, kMaxJsonDepth) != engine::JsonDepth::npos;
    nlohmann::json values = tooDeep ? nlohmann::json(nullptr) : nlohmann::json::parse(text, nullptr, false);
    if (!values.is_object()) {
        Log::ErrorFormat("[Data] Container '{0}' holds no readable data; it starts empty", containerKey);
        values = nlohmann::json::object();
    }
    containers_[containerKey] = std::move(values);
    containerInitialized_.Raise(containerKey);
}

std::optional<nlohmann::json> DataService::FindValue(std::string_view containerKey, std::string_view name) const {
    auto container = containers_.find(containerKey);
    if (container == containers_.end()) return std::nullopt;
    auto value = container->second.find(name);
    if (value == container->second.end()) return std::nullopt;
    return *value;
}

bool DataService::StoreValue(std::string_view containerKey, std::string_view name, nlohmann::json value) {
    auto container = containers_.find(containerKey);
    if (container == containers_.end()) {
        Log::ErrorFormat("[Data] Container '{0}' is not loaded; '{1}' was not set", containerKey, name);
        return false;
    }
    container->second[std::string(name)] = std::move(value);
    return true;
}

void DataService::SaveContainer(std::string_view containerKey, SaveCallback done) {
    auto container = containers_.find(containerKey);
    const bool saved = container != containers_.end() && engine::Preferences::Store() != nullptr;
    if (saved) {
        engine::Preferences::SetString(kPreferencePrefix + container->first, container->second.dump());
        engine::Preferences::Save();
    } else {
        Log::ErrorFormat("[Data] Container '{0}' could not be saved", containerKey);
    }
    if (done) done(saved);
}

}  // namespace Talvik::Data
