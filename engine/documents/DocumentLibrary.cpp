#include "engine/documents/DocumentLibrary.h"

#include <algorithm>
#include <cassert>
#include <set>

#include "engine/GameObject.h"
#include "engine/JsonDepth.h"
#include "engine/Scene.h"
#include "engine/TextFile.h"
#include "engine/documents/DocumentBuilder.h"
#include "engine/documents/DocumentError.h"
#include "engine/documents/DocumentLimits.h"
#include "engine/documents/NameSuggestion.h"

namespace engine {

struct DocumentLibrary::Template_ {
    std::string name;
    std::string file;
    ParsedDocument document;
    Prefab prefab;
    std::size_t height = 1;  // levels of objects its tree has, counted through its instances
    bool loading = true;     // being checked: an instance of it now would include itself
};

namespace {
// Names come from documents and saved games: a name that could climb out of its folder names no
// document at all.
bool IsPlainName(std::string_view name) {
    return !name.empty() && name.front() != '.' && name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

std::string LineAndColumn(const std::string& text, std::size_t byte) {
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < std::min(byte, text.size()); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

DocumentValue CheckTopLevel(const DocumentValue& json, const std::string& file, const char* member, const char* expected) {
    const std::optional<DocumentValue> found = json.Find(member);
    if (!found) throw DocumentError(file, "", std::string("expected ") + expected);
    for (const auto& [key, value] : json.members()) {
        if (key != member) {
            const std::string name(key);
            throw DocumentError(file, "/" + name, std::string("expected only \"") + member + "\" at the top, got \"" + name + "\"");
        }
    }
    return *found;
}

/// Words why `text` is no document the parser takes: too deep, or a syntax error, by line and
/// column as the JSON tree's parser finds it.
[[noreturn]] void FailParse(const std::string& file, const std::string& text) {
    if (const auto at = JsonDepth::FirstBeyond(text, DocumentLimits::kMaxJsonDepth); at != JsonDepth::npos) {
        throw DocumentError(file, "", "expected JSON nested at most " + std::to_string(DocumentLimits::kMaxJsonDepth) +
                                          " levels deep, got deeper at " + LineAndColumn(text, at));
    }
    try {
        const DocumentJson parsed = DocumentJson::parse(text);
        (void)parsed;
    } catch (const DocumentJson::parse_error& e) {
        throw DocumentError(file, "", "expected JSON, got a syntax error at " + LineAndColumn(text, e.byte - (e.byte > 0)));
    } catch (const DocumentJson::out_of_range&) {
        // The parser's only other refusal, and it gives no position.
        throw DocumentError(file, "", "expected JSON, got a number beyond the range of a double");
    }
    throw DocumentError(file, "", "expected JSON, got text that cannot be read");
}

/// Runs `build`; a JSON access that slipped past the checks still refuses the document, at the
/// pointer the builder stood at, instead of escaping as another kind of error.
template <class Build>
void Guarded(const DocumentBuilder& builder, Build&& build) {
    try {
        // A DocumentError passes through unchanged, as it is not a JSON exception and already
        // names its place.
        build();
    } catch (const DocumentJson::exception& e) {
        throw DocumentError(builder.file(), builder.pointer(), std::string("expected a valid value (") + e.what() + ")");
    }
}

std::vector<std::string> Names(const std::filesystem::path& folder, const std::map<std::string, std::string, std::less<>>& inline_) {
    std::set<std::string> names;
    for (const auto& [name, text] : inline_) names.insert(name);
    std::error_code ec;
    // With the error code, a missing folder gives an empty walk instead of a throw, so a library
    // with inline documents alone can still be listed.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.path().extension() == ".json") names.insert(entry.path().stem().string());
    }
    return {names.begin(), names.end()};
}
}  // namespace

DocumentLibrary::DocumentLibrary(std::filesystem::path folder) : folder_(std::move(folder)) {}

DocumentLibrary::~DocumentLibrary() = default;

void DocumentLibrary::AddScene(std::string name, std::string text) { inlineScenes_[std::move(name)] = std::move(text); }

void DocumentLibrary::AddTemplate(std::string name, std::string text) {
    assert(!templates_.contains(name) && "a template in use cannot be replaced");
    inlineTemplates_[std::move(name)] = std::move(text);
}

bool DocumentLibrary::HasScene(std::string_view name) const {
    if (inlineScenes_.contains(name)) return true;
    if (!IsPlainName(name)) return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(folder_ / SceneFile(name), ec);
}

std::vector<std::string> DocumentLibrary::SceneNames() const { return Names(folder_ / "scenes", inlineScenes_); }

std::vector<std::string> DocumentLibrary::TemplateNames() const { return Names(folder_ / "templates", inlineTemplates_); }

void DocumentLibrary::Parse(const std::string& file, const std::map<std::string, std::string, std::less<>>& inline_,
                            std::string_view name, ParsedDocument& into) const {
    if (auto it = inline_.find(name); it != inline_.end()) {
        if (!into.Parse(it->second, DocumentLimits::kMaxJsonDepth)) FailParse(file, it->second);
        return;
    }
    std::string why;
    auto text = TextFile::Read(folder_ / file, DocumentLimits::kMaxFileBytes, why);
    if (!text) throw DocumentError(file, "", "expected a document, but " + why);
    if (!into.Parse(*text, DocumentLimits::kMaxJsonDepth)) FailParse(file, *text);
}

StagedScene DocumentLibrary::Stage(std::string_view name) {
    const std::string file = SceneFile(name);
    if (!inlineScenes_.contains(name) && !IsPlainName(name))
        throw DocumentError(file, "", "expected the name of a scene in scenes/, without folders");
    // Every stage reads into one document, reusing the last one's buffers; it is taken out while
    // in use, so a stage within a stage gets a fresh one.
    ParsedDocument document = std::move(scene_);
    struct GiveBack {
        ParsedDocument& from;
        ParsedDocument& to;
        ~GiveBack() { to = std::move(from); }
    } giveBack{document, scene_};
    Parse(file, inlineScenes_, name, document);
    const DocumentValue list = CheckTopLevel(document.root(), file, "objects", "a scene {\"objects\": [...]}");
    StagedScene staged;
    staged.scene = std::make_unique<Scene>(std::string(name));
    DocumentBuilder builder(*this, file);
    ReadContext::Step objects(builder, "objects");
    if (!list.is_array()) builder.Fail("a list of objects", list);
    staged.roots.reserve(list.size());
    Guarded(builder, [&] {
        std::size_t i = 0;
        for (DocumentValue object : list.items()) {
            ReadContext::Step at(builder, i++);
            bool active = true;
            GameObject& root = builder.BuildRoot(object, *staged.scene, active);
            staged.roots.emplace_back(&root, active);
        }
        builder.ResolveReferences();
    });
    return staged;
}

DocumentLibrary::Template_& DocumentLibrary::Load(std::string_view name, ReadContext& from) {
    if (auto it = templates_.find(name); it != templates_.end()) return *it->second;
    auto entry = std::make_unique<Template_>();
    entry->name = std::string(name);
    entry->file = TemplateFile(name);
    // Anything else under that name (a FIFO, a folder) is refused by the read, saying what it is.
    std::error_code ec;
    bool exists = inlineTemplates_.contains(name) || (IsPlainName(name) && std::filesystem::exists(folder_ / entry->file, ec));
    if (!exists)
        from.Fail("the name of a template in templates/" + NameSuggestion::For(name, TemplateNames()), DocumentJson(name));
    if (chain_.size() >= DocumentLimits::kMaxTemplateChain) {
        std::string names;
        for (const std::string& outer : chain_) names += outer + " > ";
        from.Fail("expected templates based on one another at most " + std::to_string(DocumentLimits::kMaxTemplateChain) +
                  " deep, got " + names + std::string(name));
    }
    Parse(entry->file, inlineTemplates_, name, entry->document);
    const DocumentValue root = CheckTopLevel(entry->document.root(), entry->file, "object", "a template {\"object\": {...}}");
    const std::optional<DocumentValue> rootName = root.Find("name");
    entry->prefab.name = rootName && rootName->is_string() ? std::string(rootName->text()) : entry->name;
    Template_* self = entry.get();
    entry->prefab.build = [this, self](GameObject& object) {
        DocumentBuilder builder(*this, self->file);
        Guarded(builder, [&] {
            ReadContext::Step step(builder, "object");
            builder.Fill(object, self->document.root().at("object"));
            builder.ResolveReferences();
        });
        self->height = builder.height();
    };
    Template_& ref = *entry;
    std::string key = entry->name;
    templates_.emplace(std::move(key), std::move(entry));
    chain_.push_back(ref.name);
    try {
        // Built once, held inactive and freed again: a bad template is refused now, not when a
        // pool first makes a copy in the middle of play.
        Scene scratch("template check");
        GameObject& probe = GameObject::Create(ref.prefab.name, scratch);
        probe.SetActive(false);
        ref.prefab.build(probe);
        ref.prefab.position = probe.transform().localPosition();
        // Copies are named as the build leaves them: one based on another without a name of its
        // own takes the other's.
        ref.prefab.name = probe.name();
    } catch (...) {
        chain_.pop_back();
        templates_.erase(templates_.find(name));
        throw;
    }
    chain_.pop_back();
    ref.loading = false;
    return ref;
}

// Does not test `loading`: naming a prefab builds nothing, so a template may refer to itself this
// way.
const Prefab& DocumentLibrary::Template(std::string_view name, ReadContext& from) { return Load(name, from).prefab; }

const Prefab& DocumentLibrary::TemplateForInstance(std::string_view name, ReadContext& from) {
    Template_& entry = Load(name, from);
    if (entry.loading) from.Fail("a template that does not include itself", DocumentJson(name));
    return entry.prefab;
}

bool DocumentLibrary::TemplateRootActive(const Prefab& prefab) const {
    for (const auto& [name, entry] : templates_) {
        if (&entry->prefab != &prefab) continue;
        const DocumentValue root = entry->document.root().at("object");
        if (auto active = root.Find("active")) return active->boolean();
        const std::optional<DocumentValue> baseName = root.Find("template");
        if (!baseName) return true;
        auto base = templates_.find(baseName->text());
        return base == templates_.end() || TemplateRootActive(base->second->prefab);
    }
    return true;
}

std::size_t DocumentLibrary::TemplateHeight(const Prefab& prefab) const {
    for (const auto& [name, entry] : templates_) {
        if (&entry->prefab == &prefab) return entry->height;
    }
    return 1;
}

// A null or foreign prefab matches nothing and gives null. The returned name belongs to the entry
// and lives as long as it does.
const std::string* DocumentLibrary::TemplateName(const Prefab* prefab) const {
    for (const auto& [name, entry] : templates_) {
        if (&entry->prefab == prefab) return &entry->name;
    }
    return nullptr;
}

}  // namespace engine
