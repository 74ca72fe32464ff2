/*
 * Turns the logger's configuration node into an output config and reports a replacement each time
 * the node is updated. `Load` fetches the node once and subscribes to its updates; `OnNodeUpdated`
 * then rebuilds the config and passes the new and the old one to the registered handlers. Both go
 * through `Build`, which also refreshes the flag returned by `AutogenerateCategories`.
 */
#include "framework/logging/LoggerConfigurator.h"

#include "framework/core/Core.h"
#include "framework/logging/ConsoleOutput.h"
#include "framework/logging/EngineOutput.h"
#include "framework/logging/Log.h"
#include "framework/logging/LoggerConfiguratorOutputConfig.h"

namespace Talvik::FilteredLogger {

// The update callback captures `this`. The node is not owned here and has to be still alive at
// this point.
LoggerConfigurator::~LoggerConfigurator() {
    if (node_) node_->UpdatedExternally.Remove(nodeHandler_);
}

int LoggerConfigurator::AddChangedHandler(ChangedHandler handler) {
    handlers_.emplace_back(nextHandler_, std::move(handler));
    // Ids count up from 1 and are not reused, so a stale id cannot remove a later handler.
    return nextHandler_++;
}

void LoggerConfigurator::RemoveChangedHandler(int handlerId) {
    std::erase_if(handlers_, [handlerId](const auto& entry) { return entry.first == handlerId; });
}

const OutputKind& LoggerConfigurator::KindNamed(std::string_view name) {
    if (name == ConsoleOutput::KindName) return OutputKind::Of<ConsoleOutput>();
    if (name != EngineOutput::KindName)
        Log::WarningFormat("Logger output type '{0}' is unknown; the engine console is used.", name);
    return OutputKind::Of<EngineOutput>();
}

// The order matters: `Logger` keeps the first of equal categories with the same name, so a
// predefined one wins over a custom one, and that over a grouped one.
std::vector<CategoryConfig> LoggerConfigurator::CategoriesOf(const LoggerConfiguratorConfigNode& node) {
    std::vector<CategoryConfig> all = node.predefinedCategories;
    all.insert(all.end(), node.customCategories.begin(), node.customCategories.end());
    for (const auto& group : node.groupedCategories)
        all.insert(all.end(), group.categories.begin(), group.categories.end());
    return all;
}

// Desktop builds are release builds: the development and editor filters do not apply.
ILoggerOutputConfigLoader::ConfigPtr LoggerConfigurator::Build(const LoggerConfiguratorConfigNode& node) {
    const auto& filter = node.releaseFilter;
    // Set before the handlers run, because `Logger::OnLoaderChanged` reads it.
    autogenerate_ = filter.autogenerateCategories;
    return std::make_shared<LoggerConfiguratorOutputConfig>(CategoriesOf(node), filter.typeFilter,
                                                            KindNamed(filter.outputTypeName),
                                                            node.disableBuiltInOutput);
}

ILoggerOutputConfigLoader::ConfigPtr LoggerConfigurator::Load() {
    // Fetching only once keeps a repeated `Load` from subscribing a second time.
    if (!node_) {
        Configuration& configuration = Core::Config();
        node_ = configuration.Get<LoggerConfiguratorConfigNode>();
        nodeRead_ = node_ != nullptr;
        if (!nodeRead_) {
            // The configuration refreshes only the nodes it has handed out. One that is absent or
            // unreadable now is taken from an empty object, so that a reload that brings a good
            // one raises its update and gets applied.
            configuration.SetRaw(LoggerConfiguratorConfigNode::DefaultKey, nlohmann::json::object());
            node_ = configuration.Get<LoggerConfiguratorConfigNode>();
        }
        if (node_) nodeHandler_ = node_->UpdatedExternally.Add([this] { OnNodeUpdated(); });
    }
    // Null tells `Logger` to add nothing for now; the subscription above stays active.
    if (!nodeRead_) return nullptr;
    current_ = Build(*node_);
    return current_;
}

void LoggerConfigurator::OnNodeUpdated() {
    nodeRead_ = true;
    // Null if no config was built before, which `Logger` treats as a pure addition.
    ConfigPtr old = current_;
    current_ = Build(*node_);
    // Iterates over a copy, so a handler may add or remove handlers without invalidating the loop.
    auto handlers = handlers_;
    for (auto& [id, handler] : handlers) handler(current_, old);
}

}  // namespace Talvik::FilteredLogger
