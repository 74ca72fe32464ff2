#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "tests/checks/SceneVocabulary.h"
#include "tests/checks/SourceTokens.h"

namespace outpost::checks {

/// A local or parameter as the routine check sees it.
struct Declaration {
    enum class Kind { Other, SceneReference, ScenePointer, SceneList, Handle };
    Kind kind = Kind::Other;
    std::size_t name = 0;      // token of the declared name
    std::size_t initFrom = 0;  // first token of the initializer, or the end when there is none
    bool deduced = false;      // `auto`, `auto&`, `auto*`
    bool reference = false;
};

/// Reads the shapes of code the routine check needs: declarations, what an initializer refers to,
/// and which braces open a function body.
class DeclarationReader {
public:
    /// Answers whether a name in scope is a local scene reference or pointer, or a local Handle.
    using LocalKind = std::function<Declaration::Kind(const std::string&)>;

    DeclarationReader(const SceneVocabulary& vocabulary, const SourceTokens& tokens) : v_(vocabulary), t_(tokens) {}

    /// The declaration the tokens [from, to) start with, if they start one (kind Other otherwise).
    Declaration Read(std::size_t from, std::size_t to, const LocalKind& local) const;
    /// True when [from, to), a range or an initializer, is a list of scene objects by pointer or
    /// reference, such as what `GetComponentsInChildren<T>()` returns.
    bool RangeHoldsSceneObjects(std::size_t from, std::size_t to, const LocalKind& local) const;
    /// True when [from, to) starts `object->Member(` with `object` a scene reference, pointer or
    /// Handle, as in `co_await other->Walk()`.
    bool CallsMemberOfSceneObject(std::size_t from, std::size_t to, const LocalKind& local) const;
    /// True when the `{` at `open` starts the body of a function or lambda.
    bool OpensFunctionBody(std::size_t open) const;
    /// The `(` of the parameters of the function whose body opens at `open`, or tokens.size().
    std::size_t ParametersOf(std::size_t open) const;

private:
    /// The last link of a chain such as `a->b().c<T>()`, which decides what the whole gives.
    struct Link {
        std::size_t start = 0, separators = 0;
        std::string qualifier, name, argument;
        bool call = false;
    };
    Link LastLink(std::size_t from, std::size_t to) const;
    /// Whether a call that `returns` so, at `link`, gives scene objects.
    bool Gives(SceneVocabulary::Returns returns, const Link& link) const;
    Declaration::Kind Classify(const std::string& type, bool pointer, bool reference, std::size_t initFrom,
                               std::size_t to, const LocalKind& local) const;
    bool HoldsSceneObjects(std::size_t from, std::size_t to) const;
    bool RefersToSceneObject(std::size_t from, std::size_t to, const LocalKind& local) const;
    bool BranchRefersToSceneObject(std::size_t from, std::size_t to, const LocalKind& local) const;
    bool IsOwnObject(std::size_t from, std::size_t to) const;
    /// Back from the token before a `{` over what may stand between a parameter list and a body.
    std::size_t BackOverSpecifiers(std::size_t k) const;

    const SceneVocabulary& v_;
    const SourceTokens& t_;
};

}  // namespace outpost::checks
