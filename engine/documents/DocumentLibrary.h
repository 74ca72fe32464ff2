#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Prefab.h"
#include "engine/documents/ParsedDocument.h"
#include "engine/documents/StagedScene.h"

namespace engine {

class ReadContext;

/// The scene and template documents of an assets folder: `scenes/<scene name>.json` holds
/// `{"objects": [...]}`, `templates/<name>.json` holds `{"object": {...}}`; a template's object
/// may be an instance of another template (`{"template": ..., "overrides": ...}`), which it is
/// then based on. Scenes are read at each load, so an edited file takes effect on the next one;
/// templates are read once, checked by building them once, and cached, so the Prefab of a name
/// stays the same object.
class DocumentLibrary {
public:
    explicit DocumentLibrary(std::filesystem::path folder);
    ~DocumentLibrary();
    DocumentLibrary(const DocumentLibrary&) = delete;
    DocumentLibrary& operator=(const DocumentLibrary&) = delete;

    const std::filesystem::path& folder() const { return folder_; }

    /// An inline scene document that stands in for the file of that name (tests build scenes
    /// from small documents).
    void AddScene(std::string name, std::string text);
    /// An inline template document, added before anything uses that name.
    void AddTemplate(std::string name, std::string text);

    bool HasScene(std::string_view name) const;
    /// Scene and template names, files and inline ones, sorted.
    std::vector<std::string> SceneNames() const;
    std::vector<std::string> TemplateNames() const;

    /// Builds scene `name` held inactive. Throws DocumentError; nothing stays built then.
    StagedScene Stage(std::string_view name);
    /// The template named `name` (as a field refers to it). Throws DocumentError at `from`'s
    /// pointer when it is missing or bad.
    const Prefab& Template(std::string_view name, ReadContext& from);
    /// As `Template`, for placing an instance: a template may not include itself.
    const Prefab& TemplateForInstance(std::string_view name, ReadContext& from);
    /// Whether the root of a template made here is active in its document.
    bool TemplateRootActive(const Prefab& prefab) const;
    /// How many levels of objects a template made here builds, its root included.
    std::size_t TemplateHeight(const Prefab& prefab) const;
    /// The document name of a template made here, or null for another Prefab.
    const std::string* TemplateName(const Prefab* prefab) const;

    /// The file of a document as error messages name it, relative to the folder.
    static std::string SceneFile(std::string_view name) { return "scenes/" + std::string(name) + ".json"; }
    static std::string TemplateFile(std::string_view name) { return "templates/" + std::string(name) + ".json"; }

private:
    struct Template_;

    /// The parsed document at `file` (inline or on disk); throws DocumentError.
    void Parse(const std::string& file, const std::map<std::string, std::string, std::less<>>& inline_,
               std::string_view name, ParsedDocument& into) const;
    Template_& Load(std::string_view name, ReadContext& from);

    std::filesystem::path folder_;
    std::map<std::string, std::string, std::less<>> inlineScenes_;
    std::map<std::string, std::string, std::less<>> inlineTemplates_;
    std::map<std::string, std::unique_ptr<Template_>, std::less<>> templates_;
    /// The templates being loaded, outermost first: each one's check loads the next.
    std::vector<std::string> chain_;
    /// The scene being staged; kept so the next stage reuses its buffers.
    ParsedDocument scene_;
};

}  // namespace engine
