#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "engine/documents/DocumentValue.h"

namespace engine {

class Assets;
class GameObject;
struct Prefab;

/// What a field reader may ask of the document being read: where it is (for error messages),
/// the shared assets, templates, and references to other objects of the document, which are
/// resolved only once every object exists.
class ReadContext {
public:
    virtual ~ReadContext() = default;

    /// The document's file, relative to the assets folder (e.g. "scenes/Level 1.json").
    virtual const std::string& file() const = 0;
    /// Named shared assets (event channels).
    virtual Assets& assets() = 0;
    /// The template document named `name`, loaded once and cached; fails the load when it is
    /// missing, bad or includes itself.
    virtual const Prefab& Template(std::string_view name) = 0;
    /// Calls `resolve(object)` with the object whose document id is `id`, once all objects of the
    /// document exist. A missing id, or `resolve` returning false, fails the load with
    /// `expected <what>` at the pointer current now.
    virtual void Refer(std::string id, std::string what, std::function<bool(GameObject&)> resolve) = 0;

    /// JSON pointer (RFC 6901) of the value being read.
    const std::string& pointer() const { return pointer_; }

protected:
    /// Moves to `pointer`, for checks run after reading went on.
    void Jump(std::string pointer) { pointer_ = std::move(pointer); }

public:

    /// Appends a member name or an index to the pointer while it lives.
    class [[nodiscard]] Step {
    public:
        Step(ReadContext& context, std::string_view member);
        Step(ReadContext& context, std::size_t index);
        ~Step() { context_.pointer_.resize(restore_); }
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;

    private:
        ReadContext& context_;
        std::size_t restore_;
    };

    /// Refuses the document: `expected <expected>, got <got>` at the current pointer.
    [[noreturn]] void Fail(std::string_view expected, const DocumentValue& got) const;
    /// Refuses the document with `message` at the current pointer.
    [[noreturn]] void Fail(std::string message) const;

    /// `value` as short JSON text for messages (long values are cut).
    static std::string Describe(const DocumentValue& value);

private:
    std::string pointer_;
};

}  // namespace engine
