#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/documents/WriteContext.h"

namespace engine {

class DocumentLibrary;
class GameObject;

/// Writes objects back as a document in canonical form: every object written out in full
/// (template instances expanded), fields in registration order and only where they differ from a
/// fresh component, ids only on objects that something refers to, named after the object. Reading
/// the text back and writing it again gives the same text.
class DocumentWriter final : public WriteContext {
public:
    /// `library` names the templates that fields refer to.
    explicit DocumentWriter(const DocumentLibrary& library) : library_(library) {}

    /// `{"objects": [...]}` of these roots, each with the active flag given beside it.
    DocumentJson WriteScene(const std::vector<std::pair<const GameObject*, bool>>& roots);
    /// `{"object": {...}}` of one object tree.
    DocumentJson WriteTemplate(const GameObject& root);
    /// The text of a document as files hold it.
    static std::string Text(const DocumentJson& document);

    DocumentJson IdOf(const GameObject* object) override;
    DocumentJson TemplateName(const Prefab* prefab) override;

private:
    void AssignIds(const std::vector<const GameObject*>& roots);
    DocumentJson WriteObject(const GameObject& object, std::optional<bool> active);
    DocumentJson WriteComponents(const GameObject& object);

    const DocumentLibrary& library_;
    bool collecting_ = false;
    std::set<const GameObject*> referenced_;
    std::map<const GameObject*, std::string> ids_;
};

}  // namespace engine
