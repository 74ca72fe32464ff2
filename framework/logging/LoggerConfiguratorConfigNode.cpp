/*
 * Fills the logger's settings from JSON. Read passes on the top-level values, and the from_json
 * overloads convert the nested filters, category rules and groups. They have to stay in the
 * namespace of their types, because nlohmann finds them by argument-dependent lookup.
 */
#include "framework/logging/LoggerConfiguratorConfigNode.h"

namespace Talvik::FilteredLogger {
void from_json(const nlohmann::json& j, CategoryConfig& c) {
    ConfigNode::ReadField(j, "category", c.category);
    // Seeded with the present value, so a read that leaves the int untouched also leaves the
    // filter as it was.
    int filter = static_cast<int>(c.logTypeFilter);
    ConfigNode::ReadField(j, "logTypeFilter", filter);
    // Masking drops bits that no Severity defines: 12 becomes 4 (Error), 8 becomes None and -1
    // becomes All.
    c.logTypeFilter = static_cast<Severity>(filter & static_cast<int>(Severity::All));
    ConfigNode::ReadField(j, "minimumPriority", c.minimumPriority);
    ConfigNode::ReadField(j, "readOnlyCategory", c.readOnlyCategory);
}

void from_json(const nlohmann::json& j, LoggerConfiguratorConfigNode::Filter& f) {
    ConfigNode::ReadField(j, "outputTypeName", f.outputTypeName);
    int filter = static_cast<int>(f.typeFilter);
    ConfigNode::ReadField(j, "typeFilter", filter);
    // Same masking as for a category, so a filter holds no bits beyond Info, Warning and Error.
    f.typeFilter = static_cast<Severity>(filter & static_cast<int>(Severity::All));
    ConfigNode::ReadField(j, "autogenerateCategories", f.autogenerateCategories);
}

void from_json(const nlohmann::json& j, LoggerConfiguratorConfigNode::CategoryGroup& g) {
    ConfigNode::ReadField(j, "name", g.name);
    ConfigNode::ReadField(j, "categories", g.categories);
    ConfigNode::ReadField(j, "lockName", g.lockName);
    ConfigNode::ReadField(j, "lockCategories", g.lockCategories);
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
