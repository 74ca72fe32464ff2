/*
 * Gathers facts about scene objects from token streams by pattern matching instead of parsing C++.
 * Each source goes through Learn, which notes base classes, template parameters and, from headers,
 * functions and Handle names. What a function returns is stored unresolved, since its type may be
 * tied to Object only by a source read later. Close then derives the scene types and sorts the
 * functions by them, so it must run after the last Learn and before the lookups that depend on it.
 */
#include "tests/checks/SceneVocabulary.h"

namespace outpost::checks {
namespace {

bool IsKeywordBeforeType(const Token& t) {
    static const std::set<std::string> skipped{"const", "volatile", "typename", "struct", "class", "static",
                                               "constexpr", "inline", "virtual", "friend", "explicit", "mutable",
                                               "thread_local", "extern"};
    return t.word() && skipped.contains(t.text);
}

}  // namespace

SceneVocabulary::SceneVocabulary() : sceneTypes_{"Object", "Transform"} {}

// Counts nesting depth, so in `<A<B>, C>` the first `>` lowers it from 2 to 1 and the last one
// ends the walk. Parentheses and square brackets are jumped whole, so a `>` inside them does not
// count.
std::size_t SceneVocabulary::SkipAngles(const SourceTokens& t, std::size_t i, std::size_t stop) {
    int depth = 0;
    for (; i < stop; ++i) {
        const Token& k = t[i];
        if (k.is("<")) depth += 1;
        if (k.is(">") && --depth == 0) return i + 1;
        if (k.is("(") || k.is("[") || k.is("{")) i = t.partner(i);
        // These tokens mark the `<` as a comparison, as in `a < b && c`. `k` still refers to the
        // token before the jump, so a `{` ends the walk here too.
        if (k.is(";") || k.is("{") || k.is("}") || k.is("&&") || k.is("||")) return stop;
    }
    return stop;
}

std::string SceneVocabulary::TypeName(const SourceTokens& t, std::size_t from, std::size_t stop, std::size_t& end) {
    std::size_t i = from;
    while (i < stop && IsKeywordBeforeType(t[i])) ++i;
    if (t.at(i, "::")) ++i;
    std::string last;
    while (i < stop && t[i].word()) {
        last = t[i].text;
        ++i;
        if (t.at(i, "<")) i = SkipAngles(t, i, stop);
        if (!t.at(i, "::")) break;
        ++i;
    }
    while (i < stop && t[i].is("const")) ++i;
    // With no identifier found, `end` goes back to `from` even if qualifiers were passed, which is
    // how callers detect failure.
    end = last.empty() ? from : i;
    return last;
}

void SceneVocabulary::Learn(const SourceTokens& t, bool header) {
    std::set<std::string> templateParams;
    for (std::size_t i = 0; i < t.size(); ++i) {
        if ((t[i].is("class") || t[i].is("struct")) && i + 1 < t.size() && t[i + 1].word()) {
            if (i > 0 && (t[i - 1].is("<") || t[i - 1].is(","))) {
                templateParams.insert(t[i + 1].text);  // a template parameter, not a class
            } else {
                LearnClass(t, i + 1);
            }
        }
        if (t[i].is("typename") && i > 0 && (t[i - 1].is("<") || t[i - 1].is(",")) && i + 1 < t.size() && t[i + 1].word())
            templateParams.insert(t[i + 1].text);
        if (!header) continue;
        if (t[i].is("Handle") && t.at(i + 1, "<")) {
            const std::size_t after = SkipAngles(t, i + 1, t.size());
            if (after + 1 < t.size() && t[after].word() &&
                (t.at(after + 1, ";") || t.at(after + 1, "=") || t.at(after + 1, "{") || t.at(after + 1, ",")))
                handleNames_.insert(t[after].text);
        }
        // LearnFunction reads backwards from the name, so a type and a `&`, `*` or `>` must fit
        // before it.
        if (t[i].word() && t.at(i + 1, "(") && i >= 2) LearnFunction(t, i, templateParams);
    }
}

void SceneVocabulary::LearnClass(const SourceTokens& t, std::size_t name) {
    std::size_t i = name + 1;
    if (t.at(i, "<")) i = SkipAngles(t, i, t.size());  // a specialisation
    while (t.at(i, "final")) ++i;
    // Without a base list, as in a forward declaration, no entry is made.
    if (!t.at(i, ":")) return;
    auto& bases = bases_[t[name].text];
    for (++i; i < t.size() && !t[i].is("{") && !t[i].is(";");) {
        while (t[i].is("public") || t[i].is("protected") || t[i].is("private") || t[i].is("virtual")) ++i;
        std::size_t end = i;
        const std::string base = TypeName(t, i, t.size(), end);
        // TypeName did not advance, so going on would loop forever.
        if (base.empty()) return;
        bases.insert(base);
        i = end;
        if (t.at(i, ",")) ++i;
    }
}

// `T& name(` or `T* name(` with T a scene type or a template parameter.
void SceneVocabulary::LearnFunction(const SourceTokens& t, std::size_t name, const std::set<std::string>& templateParams) {
    std::size_t i = name - 1;
    if (t[i].is(">")) return LearnListFunction(t, name, templateParams);
    if (!t[i].is("&") && !t[i].is("*")) return;
    while (i > 0 && (t[i - 1].is("&") || t[i - 1].is("*"))) --i;
    std::size_t at = i;
    while (at > 0 && t[at - 1].is("const")) --at;
    if (at == 0 || !t[at - 1].word()) {
        if (at == 0 || !t[at - 1].is(">")) return;
    }
    // Back to the start of the type: the last word before the `&`, past any template arguments.
    std::size_t k = at - 1;
    // For `Box<Door>& Get(` this walks back from `>` to its `<`, then one more step to `Box`, the
    // type recorded.
    if (t[k].is(">")) {
        int depth = 0;
        for (; k > 0; --k) {
            if (t[k].is(">")) depth += 1;
            if (t[k].is("<") && --depth == 0) break;
        }
        if (k == 0) return;
        --k;
    }
    if (!t[k].word()) return;
    // A member access before the word means an expression such as `a.size * scale(`, not a return
    // type.
    if (k > 0 && (t[k - 1].is(".") || t[k - 1].is("->"))) return;
    const std::string& type = t[k].text;
    returnTypes_.push_back({t[name].text, type, templateParams.contains(type), false});
}

// `X<T*> name(`: a container of scene objects.
void SceneVocabulary::LearnListFunction(const SourceTokens& t, std::size_t name,
                                        const std::set<std::string>& templateParams) {
    std::size_t k = name - 1;
    for (int depth = 0; k > 0; --k) {
        if (t[k].is(">")) depth += 1;
        if (t[k].is("<") && --depth == 0) break;
    }
    if (k == 0 || !t[k - 1].word() || (k >= 2 && (t[k - 2].is(".") || t[k - 2].is("->")))) return;
    // In `std::map<int, Door*> All(` only `Door` is a word followed by `*` and `>`, so it alone is
    // recorded. The bound keeps `i + 2` at or before the closing `>`.
    for (std::size_t i = k + 1; i + 1 < name - 1; ++i)
        if (t[i].word() && (t[i + 1].is("*") || t[i + 1].is("&")) && t[i + 2].is(">"))
            returnTypes_.push_back({t[name].text, t[i].text, templateParams.contains(t[i].text), true});
}

void SceneVocabulary::Close() {
    // Repeats until a pass adds nothing, because the map runs in name order. With `Button :
    // Widget` and `Widget : Object`, the first pass adds only Widget, the second Button, and the
    // third ends the loop.
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& [type, bases] : bases_) {
            if (sceneTypes_.contains(type)) continue;
            for (const auto& base : bases)
                if (sceneTypes_.contains(base)) {
                    sceneTypes_.insert(type);
                    grew = true;
                    break;
                }
        }
    }
    // A name that hands out a scene object anywhere is taken to do so everywhere.
    for (const Declared& d : returnTypes_) {
        Returns& known = (d.list ? lists_ : functions_)[d.function];
        // SceneObject overrides the other values and TemplateArgument replaces only Nothing, so
        // the order of declarations does not affect the result.
        if (sceneTypes_.contains(d.type)) known = Returns::SceneObject;
        else if (d.templateParam && known == Returns::Nothing) known = Returns::TemplateArgument;
    }
}

SceneVocabulary::Returns SceneVocabulary::Find(const std::map<std::string, Returns>& in, const std::string& name) {
    auto found = in.find(name);
    return found == in.end() ? Returns::Nothing : found->second;
}

}  // namespace outpost::checks
