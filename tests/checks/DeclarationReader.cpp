#include "tests/checks/DeclarationReader.h"

#include <set>

namespace outpost::checks {
namespace {

using Kind = Declaration::Kind;

bool IsStatementKeyword(const std::string& word) {
    static const std::set<std::string> keywords{
        "return", "co_return", "co_await", "co_yield", "delete", "new",     "throw",    "goto",   "sizeof",
        "using",  "typedef",   "case",     "default",  "else",   "do",      "try",      "struct", "class",
        "enum",   "union",     "namespace", "extern",  "if",     "for",     "while",    "switch", "catch",
        "break",  "continue",  "operator", "template", "this",   "nullptr", "true",     "false"};
    return keywords.contains(word);
}

bool IsSpecifier(const Token& t) {
    static const std::set<std::string> specifiers{"static", "constexpr", "const", "volatile", "inline",
                                                  "thread_local", "register", "typename"};
    return t.word() && specifiers.contains(t.text);
}

}  // namespace

Declaration DeclarationReader::Read(std::size_t from, std::size_t to, const LocalKind& local) const {
    std::size_t i = from;
    while (i + 1 < to && t_[i].is("[") && t_[i + 1].is("[")) i = t_.partner(i) + 1;  // attributes
    while (i < to && IsSpecifier(t_[i])) ++i;
    if (i >= to || !t_[i].word() || IsStatementKeyword(t_[i].text)) return {};
    std::string type = "auto";
    if (t_[i].is("auto")) {
        ++i;
        while (i < to && t_[i].is("const")) ++i;
    } else {
        std::size_t end = i;
        type = SceneVocabulary::TypeName(t_, i, to, end);
        if (type.empty()) return {};
        if (HoldsSceneObjects(i, end)) type = "list";
        i = end;
    }
    bool pointer = false, reference = false;
    for (; i < to && (t_[i].is("*") || t_[i].is("&") || t_[i].is("&&") || t_[i].is("const")); ++i) {
        if (t_[i].is("*")) pointer = true;
        if (t_[i].is("&") || t_[i].is("&&")) reference = true;
    }
    if (i >= to || !t_[i].word() || IsStatementKeyword(t_[i].text)) return {};
    const std::size_t name = i;
    const bool ends = name + 1 >= to;
    if (!ends) {
        static const std::set<std::string> after{"=", "{", "(", ",", ":", "["};
        if (t_[name + 1].kind != Token::Kind::Punct || !after.contains(t_[name + 1].text)) return {};
    }
    Declaration d;
    d.name = name;
    d.deduced = type == "auto";
    d.reference = reference;
    d.initFrom = ends ? to : name + 2;
    if (!ends && (t_[name + 1].is(",") || t_[name + 1].is(":") || t_[name + 1].is("["))) d.initFrom = to;
    d.kind = Classify(type, pointer, reference, d.initFrom, to, local);
    return d;
}

Kind DeclarationReader::Classify(const std::string& type, bool pointer, bool reference, std::size_t initFrom,
                                 std::size_t to, const LocalKind& local) const {
    if (type == "Handle") return Kind::Handle;
    if (type == "list") return Kind::SceneList;
    if (type != "auto") {
        const bool scene = (pointer || reference) && v_.IsSceneType(type) && !IsOwnObject(initFrom, to);
        return !scene ? Kind::Other : pointer ? Kind::ScenePointer : Kind::SceneReference;
    }
    const bool copiesHandle = initFrom + 1 == to && local(t_[initFrom].text) == Kind::Handle;
    if (copiesHandle || t_.at(initFrom, "Handle") || (t_.at(initFrom + 2, "Handle") && t_.at(initFrom + 1, "::")))
        return Kind::Handle;
    if (!pointer && !reference && RangeHoldsSceneObjects(initFrom, to, local)) return Kind::SceneList;
    // A plain `auto` cannot copy a scene object: what it holds is a pointer.
    if (RefersToSceneObject(initFrom, to, local)) return reference ? Kind::SceneReference : Kind::ScenePointer;
    return Kind::Other;
}

// Template arguments naming `T*` or `T&` with T a scene type: `std::vector<engine::Transform*>`.
bool DeclarationReader::HoldsSceneObjects(std::size_t from, std::size_t to) const {
    for (std::size_t k = from; k + 2 < to; ++k)
        if (t_[k].word() && v_.IsSceneType(t_[k].text) && (t_[k + 1].is("*") || t_[k + 1].is("&")) &&
            (t_[k + 2].is(">") || t_[k + 2].is(",")))
            return true;
    return false;
}

// `this`, the component's own object or its transform: they live exactly as long as the routine.
bool DeclarationReader::IsOwnObject(std::size_t from, std::size_t to) const {
    if (from < to && (t_[from].is("&") || t_[from].is("*"))) ++from;
    if (t_.at(from, "this") && from + 1 == to) return true;
    if (t_.at(from, "this") && t_.at(from + 1, "->")) from += 2;
    return from + 3 == to && (t_[from].is("transform") || t_[from].is("gameObject")) && t_.at(from + 1, "(") &&
           t_.at(from + 2, ")");
}

bool DeclarationReader::RefersToSceneObject(std::size_t from, std::size_t to, const LocalKind& local) const {
    // A conditional refers to one when either of its branches does.
    std::size_t question = to, colon = to;
    for (std::size_t k = from; k < to; ++k) {
        if (t_[k].is("(") || t_[k].is("[") || t_[k].is("{")) k = t_.partner(k);
        else if (k < to && t_[k].is("?") && question == to) question = k;
        else if (k < to && t_[k].is(":") && question != to) colon = k;
    }
    if (question != to && colon != to)
        return BranchRefersToSceneObject(question + 1, colon, local) || BranchRefersToSceneObject(colon + 1, to, local);
    return BranchRefersToSceneObject(from, to, local);
}

DeclarationReader::Link DeclarationReader::LastLink(std::size_t from, std::size_t to) const {
    Link link;
    link.start = from;
    for (std::size_t k = from; k < to; ++k) {
        if (t_[k].is("(") || t_[k].is("[") || t_[k].is("{")) k = t_.partner(k);
        else if (k < to && (t_[k].is(".") || t_[k].is("->"))) link.start = k + 1, link.separators += 1;
    }
    std::size_t k = link.start;
    while (k < to && t_[k].word()) {
        link.qualifier = link.name;
        link.name = t_[k++].text;
        if (!t_.at(k, "::")) break;
        ++k;
    }
    if (t_.at(k, "<")) {
        std::size_t end = k;
        link.argument = SceneVocabulary::TypeName(t_, k + 1, to, end);
        k = SceneVocabulary::SkipAngles(t_, k, to);
    }
    link.call = t_.at(k, "(");
    return link;
}

bool DeclarationReader::BranchRefersToSceneObject(std::size_t from, std::size_t to, const LocalKind& local) const {
    bool dereferenced = false;
    while (from < to && (t_[from].is("&") || t_[from].is("*"))) dereferenced |= t_[from++].is("*");
    if (from >= to || IsOwnObject(from, to)) return false;
    const Link link = LastLink(from, to);
    if (!link.call) {
        const Kind kind = local(link.name);
        return link.separators == 0 && (kind == Kind::SceneReference || kind == Kind::ScenePointer ||
                                        kind == Kind::SceneList ||
                                        (dereferenced && (kind == Kind::Handle || v_.IsHandleName(link.name))));
    }
    if (link.name == "get") {  // handle.get()
        const std::size_t before = link.start >= 2 ? link.start - 2 : to;
        return link.separators > 0 && before < to && t_[before].word() &&
               (local(t_[before].text) == Kind::Handle || v_.IsHandleName(t_[before].text));
    }
    if (link.name == "static_cast" || link.name == "dynamic_cast" || link.name == "reinterpret_cast" ||
        link.name == "const_cast")
        return v_.IsSceneType(link.argument);
    return Gives(v_.FunctionReturns(link.name), link);
}

bool DeclarationReader::Gives(SceneVocabulary::Returns returns, const Link& link) const {
    switch (returns) {
        case SceneVocabulary::Returns::SceneObject:
            return true;
        case SceneVocabulary::Returns::TemplateArgument:
            return v_.IsSceneType(link.argument) || v_.IsSceneType(link.qualifier);
        case SceneVocabulary::Returns::Nothing:
            return false;
    }
    return false;
}

bool DeclarationReader::RangeHoldsSceneObjects(std::size_t from, std::size_t to, const LocalKind& local) const {
    const Link link = LastLink(from, to);
    if (!link.call) return link.separators == 0 && local(link.name) == Kind::SceneList;
    return Gives(v_.FunctionReturnsList(link.name), link);
}

bool DeclarationReader::CallsMemberOfSceneObject(std::size_t from, std::size_t to, const LocalKind& local) const {
    if (from + 3 >= to || !t_[from].word() || !(t_[from + 1].is("->") || t_[from + 1].is(".")) ||
        !t_[from + 2].word() || !t_[from + 3].is("("))
        return false;
    return local(t_[from].text) != Kind::Other || v_.IsHandleName(t_[from].text);
}

std::size_t DeclarationReader::BackOverSpecifiers(std::size_t k) const {
    static const std::set<std::string> skipped{"const", "override", "final", "noexcept", "mutable", "volatile",
                                               "&", "&&", "->", "::", "*", "constexpr", "consteval"};
    for (;;) {
        const Token& tok = t_[k];
        if (tok.is(">")) {  // template arguments of a trailing return type
            int depth = 0;
            for (; k > 0; --k) {
                if (t_[k].is(">")) depth += 1;
                if (t_[k].is("<") && --depth == 0) break;
            }
        } else if (tok.is(")")) {
            const std::size_t open = t_.partner(k);
            if (open == 0 || open >= t_.size()) return k;
            if (!t_[open - 1].is("noexcept") && !t_[open - 1].is("decltype")) return k;
            k = open;  // noexcept(...) and decltype(...) are specifiers here
        } else if (!(tok.kind == Token::Kind::Punct ? skipped.contains(tok.text)
                                                     : tok.word() && !IsStatementKeyword(tok.text))) {
            return k;
        }
        if (k == 0) return k;
        --k;
    }
}

bool DeclarationReader::OpensFunctionBody(std::size_t open) const {
    if (open == 0) return false;
    const std::size_t k = BackOverSpecifiers(open - 1);
    const Token& tok = t_[k];
    if (tok.is("]")) {
        // A lambda's captures, unless it is an array's size before its initializer.
        const std::size_t bracket = t_.partner(k);
        if (bracket == 0 || bracket >= t_.size()) return false;
        const Token& before = t_[bracket - 1];
        return !(before.is(")") || before.is("]") || (before.word() && !IsStatementKeyword(before.text)));
    }
    if (!tok.is(")")) return false;
    const std::size_t paren = t_.partner(k);
    if (paren == 0 || paren >= t_.size()) return false;
    const Token& before = t_[paren - 1];
    static const std::set<std::string> control{"if", "for", "while", "switch", "catch", "constexpr"};
    return !(before.word() && control.contains(before.text));
}

std::size_t DeclarationReader::ParametersOf(std::size_t open) const {
    const std::size_t k = BackOverSpecifiers(open - 1);
    return t_[k].is(")") ? t_.partner(k) : t_.size();
}

}  // namespace outpost::checks
