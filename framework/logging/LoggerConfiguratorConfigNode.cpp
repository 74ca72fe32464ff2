#include "framework/logging/LoggerConfiguratorConfigNode.h"

namespace Talvik::FilteredLogger {
namespace {

template <class T>
void Field(const nlohmann::json& j, const char* name, T& out) {
    auto it = j.find(name);
    if (it != j.end() && !it->is_null()) it->get_to(out);
}

}  // namespace

void from_json(const nlohmann::json& j, CategoryConfig& c) {
    Field(j, "category", c.category);
    int filter = static_cast<int>(c.logTypeFilter);
    Field(j, "logTypeFilter", filter);
    c.logTypeFilter = static_cast<Severity>(filter & static_cast<int>(Severity::All));
    Field(j, "minimumPriority", c.minimumPriority);
    Field(j, "readOnlyCategory", c.readOnlyCategory);
}

void from_json(const nlohmann::json& j, LoggerConfiguratorConfigNode::Filter& f) {
    Field(j, "outputTypeName", f.outputTypeName);
    int filter = static_cast<int>(f.typeFilter);
    Field(j, "typeFilter", filter);
    f.typeFilter = static_cast<Severity>(filter & static_cast<int>(Severity::All));
    Field(j, "autogenerateCategories", f.autogenerateCategories);
}

void from_json(const nlohmann::json& j, LoggerConfiguratorConfigNode::CategoryGroup& g) {
    Field(j, "name", g.name);
    Field(j, "categories", g.categories);
    Field(j, "lockName", g.lockName);
    Field(j, "lockCategories", g.lockCategories);
}

void LoggerConfiguratorConfigNode::Read(const nlohmann::json& values) {
    ReadField(values, "releaseFilter", releaseFilter);
    ReadField(values, "developmentFilter", developmentFilter);
    ReadField(values, "editorFilter", editorFilter);
    ReadField(values, "disableBuiltInOutput", disableBuiltInOutput);
    ReadField(values, "predefinedCategories", predefinedCategories);
    ReadField(values, "customCategories", customCategories);
    ReadField(values, "groupedCategories", groupedCategories);
}

}  // namespace Talvik::FilteredLogger
