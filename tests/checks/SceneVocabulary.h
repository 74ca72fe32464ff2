#pragma once

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/checks/SourceTokens.h"

namespace outpost::checks {

/// What the sources say about scene objects: the types the scene owns (everything below Object,
/// and Transform), the functions that hand one out by reference or pointer, and the names of
/// Handle fields, so the routine check can tell a scene reference from a plain value.
class SceneVocabulary {
public:
    enum class Returns { Nothing, SceneObject, TemplateArgument };

    SceneVocabulary();

    /// Reads class declarations, and from headers also functions and Handle fields.
    void Learn(const SourceTokens& tokens, bool header);
    /// Derives the scene types once every source was read.
    void Close();

    bool IsSceneType(const std::string& name) const { return sceneTypes_.contains(name); }
    /// What calling `name` gives, as far as a declaration returning `T&` or `T*` tells.
    Returns FunctionReturns(const std::string& name) const { return Find(functions_, name); }
    /// The same for declarations returning a container of them, such as `std::vector<T*>`.
    Returns FunctionReturnsList(const std::string& name) const { return Find(lists_, name); }
    bool IsHandleName(const std::string& name) const { return handleNames_.contains(name); }

    /// The last identifier of the type named from `from` (`engine::Handle<X>` gives `Handle`),
    /// with `end` set past the type; `from` itself when it starts no type name.
    static std::string TypeName(const SourceTokens& t, std::size_t from, std::size_t stop, std::size_t& end);
    /// Past the `<...>` at `i` (which must be `<`), or `stop` if they do not close before it.
    static std::size_t SkipAngles(const SourceTokens& t, std::size_t i, std::size_t stop);

private:
    void LearnClass(const SourceTokens& t, std::size_t i);
    void LearnFunction(const SourceTokens& t, std::size_t i, const std::set<std::string>& templateParams);
    void LearnListFunction(const SourceTokens& t, std::size_t i, const std::set<std::string>& templateParams);

    std::map<std::string, std::set<std::string>> bases_;
    std::set<std::string> sceneTypes_;
    struct Declared {
        std::string function, type;
        bool templateParam;
        bool list;
    };
    static Returns Find(const std::map<std::string, Returns>& in, const std::string& name);

    std::vector<Declared> returnTypes_;
    std::map<std::string, Returns> functions_;
    std::map<std::string, Returns> lists_;
    std::set<std::string> handleNames_;
};

}  // namespace outpost::checks
