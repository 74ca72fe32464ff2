#pragma once

#include "engine/documents/DocumentJson.h"

namespace engine {

class GameObject;
struct Prefab;

/// What a field writer may ask of the document being written.
class WriteContext {
public:
    virtual ~WriteContext() = default;

    /// The document id under which `object` is written (the writer gives one to every object a
    /// field refers to); null for no object or one outside what is written.
    virtual DocumentJson IdOf(const GameObject* object) = 0;
    /// The document name of a template, or null for none.
    virtual DocumentJson TemplateName(const Prefab* prefab) = 0;
};

}  // namespace engine
