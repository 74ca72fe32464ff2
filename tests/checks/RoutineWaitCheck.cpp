#include "tests/checks/RoutineWaitCheck.h"

#include <algorithm>

namespace outpost::checks {
namespace {

using Kind = Declaration::Kind;

bool IsScene(Kind k) { return k == Kind::SceneReference || k == Kind::ScenePointer || k == Kind::SceneList; }

}  // namespace

RoutineWaitCheck::RoutineWaitCheck(const SceneVocabulary& vocabulary, const SourceTokens& tokens)
    : t_(tokens), reader_(vocabulary, tokens), awaitOwner_(tokens.size(), tokens.size()) {}

std::vector<RoutineWaitCheck::Offence> RoutineWaitCheck::Run() {
    FindBodies();
    for (std::size_t open : bodies_) CheckBody(open);
    std::ranges::sort(offences_, {}, &Offence::line);
    return offences_;
}

// A wait belongs to the innermost function or lambda around it.
void RoutineWaitCheck::FindBodies() {
    std::vector<std::pair<std::size_t, bool>> open;
    functionBody_.assign(t_.size(), false);
    for (std::size_t i = 0; i < t_.size(); ++i) {
        if (t_[i].is("{")) {
            functionBody_[i] = reader_.OpensFunctionBody(i);
            open.emplace_back(i, functionBody_[i]);
        } else if (t_[i].is("}") && !open.empty()) {
            open.pop_back();
        } else if (t_[i].is("co_await")) {
            auto body = std::find_if(open.rbegin(), open.rend(), [](const auto& o) { return o.second; });
            if (body == open.rend()) continue;
            awaitOwner_[i] = body->first;
            bodies_.insert(body->first);
        }
    }
}

void RoutineWaitCheck::CheckBody(std::size_t open) {
    body_ = open;
    jumps_.clear();
    State s;
    for (const Declaration& d : Parameters(open)) Declare(d, s);
    Compound(open, s);
}

std::vector<Declaration> RoutineWaitCheck::Parameters(std::size_t open) const {
    std::vector<Declaration> found;
    const std::size_t params = reader_.ParametersOf(open);
    if (params >= t_.size()) return found;
    const std::size_t close = t_.partner(params);
    for (std::size_t from = params + 1; from < close;) {
        std::size_t to = from;
        while (to < close && !t_[to].is(",")) {
            if (t_[to].is("(") || t_[to].is("[") || t_[to].is("{")) to = t_.partner(to);
            else if (t_[to].is("<")) to = SceneVocabulary::SkipAngles(t_, to, close) - 1;
            ++to;
        }
        found.push_back(reader_.Read(from, to, [](const std::string&) { return Kind::Other; }));
        from = to + 1;
    }
    return found;
}

std::size_t RoutineWaitCheck::LambdaBody(std::size_t captures) const {
    std::size_t j = t_.partner(captures);
    if (j >= t_.size()) return t_.size();
    if (t_.at(++j, "(")) j = t_.partner(j) + 1;
    for (int guard = 0; j < t_.size() && !t_[j].is("{") && guard < 32; ++j, ++guard)
        if (t_[j].is(";") || t_[j].is(")") || t_[j].is("]") || t_[j].is("}")) return t_.size();
    return j < t_.size() && functionBody_[j] ? j : t_.size();
}

// What a lambda inside a routine declares hides the routine's names of the same spelling.
std::set<std::string> RoutineWaitCheck::NamesDeclaredIn(std::size_t open) const {
    std::set<std::string> names;
    for (const Declaration& d : Parameters(open))
        if (d.name) names.insert(t_[d.name].text);
    const std::size_t close = t_.partner(open);
    for (std::size_t j = open + 1; j < close; ++j) {
        const Token& before = t_[j - 1];
        if (!(before.is("{") || before.is(";") || before.is("}") || before.is("("))) continue;
        const Declaration d = reader_.Read(j, SegmentEnd(j, close), [](const std::string&) { return Kind::Other; });
        if (d.name) names.insert(t_[d.name].text);
    }
    return names;
}

std::size_t RoutineWaitCheck::Statement(std::size_t i, State& s) {
    const Token& t = t_[i];
    if (t.is("{")) return Compound(i, s);
    if (t.is("if")) return If(i, s);
    if (t.is("for")) return For(i, s);
    if (t.is("while")) return While(i, s);
    if (t.is("do")) return Do(i, s);
    if (t.is("switch")) return Switch(i, s);
    if (t.is("try")) return Try(i, s);
    if (t.is("break") || t.is("continue")) return Jump(i, s);
    if (t.is(";")) return i + 1;
    if ((t.is("case") || t.is("default")) && !jumps_.empty()) {
        std::size_t colon = i;
        while (colon < t_.size() && !t_[colon].is(":")) ++colon;
        for (auto j = jumps_.rbegin(); j != jumps_.rend(); ++j)
            if (!j->loop) {
                s = Merge(s, j->entry);
                break;
            }
        return colon + 1;
    }
    const bool leaves = t.is("return") || t.is("co_return") || t.is("throw");
    const std::size_t from = leaves ? i + 1 : i;
    const std::size_t end = SegmentEnd(from, t_.partner(body_));
    Segment(from, end, s);
    if (leaves) s.reachable = false;
    return t_.at(end, ";") ? end + 1 : end;
}

// A statement under if, else or a loop is a scope of its own.
std::size_t RoutineWaitCheck::SubStatement(std::size_t i, State& s) {
    const std::size_t mark = s.vars.size();
    const std::size_t next = Statement(i, s);
    Truncate(s, mark);
    return next;
}

std::size_t RoutineWaitCheck::Compound(std::size_t i, State& s) {
    const std::size_t close = t_.partner(i);
    const std::size_t mark = s.vars.size();
    for (std::size_t j = i + 1; j < close;) j = Statement(j, s);
    Truncate(s, mark);
    return close + 1;
}

std::size_t RoutineWaitCheck::If(std::size_t i, State& s) {
    std::size_t open = i + 1;
    if (t_.at(open, "constexpr")) ++open;
    const std::size_t close = t_.partner(open);
    const std::size_t mark = s.vars.size();
    Conditions(open + 1, close, s);
    State otherwise = s;
    std::size_t next = SubStatement(close + 1, s);
    if (t_.at(next, "else")) next = SubStatement(next + 1, otherwise);
    s = Merge(s, otherwise);
    Truncate(s, mark);
    return next;
}

template <class Turn>
RoutineWaitCheck::State RoutineWaitCheck::Loop(const State& entry, bool mayEndBeforeTurn, Turn turn) {
    State back{entry.vars, false}, exit{entry.vars, false};
    for (int pass = 0; pass < 2; ++pass) {
        State s = Merge(entry, back);
        jumps_.push_back({true});
        turn(s, exit, mayEndBeforeTurn);
        back = Merge(s, jumps_.back().continues);
        exit = Merge(exit, jumps_.back().breaks);
        jumps_.pop_back();
    }
    return exit;
}

std::size_t RoutineWaitCheck::For(std::size_t i, State& s) {
    const std::size_t open = i + 1, close = t_.partner(open);
    const std::size_t first = Find(open + 1, close, ";");
    if (first == close) return RangeFor(open, close, s);
    const std::size_t second = Find(first + 1, close, ";");
    const std::size_t mark = s.vars.size();
    std::size_t next = close + 1;
    Segment(open + 1, first, s);
    const bool endless = second == first + 1;
    s = Loop(s, !endless, [&](State& turn, State& exit, bool mayEnd) {
        Conditions(first + 1, second, turn);
        if (mayEnd) exit = Merge(exit, turn);
        next = SubStatement(close + 1, turn);
        turn = Merge(turn, jumps_.back().continues);
        Segment(second + 1, close, turn);
    });
    Truncate(s, mark);
    return next;
}

// for (declaration : range): the range is read once, its variable made anew on every turn.
std::size_t RoutineWaitCheck::RangeFor(std::size_t open, std::size_t close, State& s) {
    const std::size_t colon = Find(open + 1, close, ":");
    Scan(std::min(colon + 1, close), close, s);
    Declaration each = reader_.Read(open + 1, colon, LocalKinds(s));
    if (each.kind == Kind::Other && each.deduced && reader_.RangeHoldsSceneObjects(colon + 1, close, LocalKinds(s)))
        each.kind = each.reference ? Kind::SceneReference : Kind::ScenePointer;
    const std::uint64_t before = s.waits;
    std::size_t next = close + 1;
    s = Loop(s, true, [&](State& turn, State& exit, bool) {
        exit = Merge(exit, turn);
        const std::size_t inner = turn.vars.size();
        Declare(each, turn);
        // Every element was fetched before the loop: after a wait in it, the next one is stale.
        if (turn.waits > before && turn.vars.size() > inner)
            turn.vars.back().stale = IsScene(each.kind), turn.vars.back().waitLine = turn.waitLine;
        next = SubStatement(close + 1, turn);
        Truncate(turn, inner);
    });
    return next;
}

std::size_t RoutineWaitCheck::While(std::size_t i, State& s) {
    const std::size_t open = i + 1, close = t_.partner(open);
    const bool endless = close == open + 2 && (t_[open + 1].is("true") || t_[open + 1].is("1"));
    std::size_t next = close + 1;
    s = Loop(s, !endless, [&](State& turn, State& exit, bool mayEnd) {
        const std::size_t mark = turn.vars.size();
        Conditions(open + 1, close, turn);
        if (mayEnd) exit = Merge(exit, turn);
        next = SubStatement(close + 1, turn);
        Truncate(turn, mark);
    });
    return next;
}

std::size_t RoutineWaitCheck::Do(std::size_t i, State& s) {
    std::size_t next = i + 1;
    s = Loop(s, true, [&](State& turn, State& exit, bool) {
        const std::size_t after = SubStatement(i + 1, turn);
        turn = Merge(turn, jumps_.back().continues);
        const std::size_t open = after + 1, close = t_.partner(open);  // while ( ... )
        Conditions(open + 1, close, turn);
        exit = Merge(exit, turn);
        next = t_.at(close + 1, ";") ? close + 2 : close + 1;
    });
    return next;
}

std::size_t RoutineWaitCheck::Switch(std::size_t i, State& s) {
    const std::size_t open = i + 1, close = t_.partner(open);
    const std::size_t mark = s.vars.size();
    Conditions(open + 1, close, s);
    jumps_.push_back({false});
    jumps_.back().entry = s;
    s.reachable = false;  // nothing runs before the first label
    const std::size_t next = SubStatement(close + 1, s);
    s = Merge(Merge(s, jumps_.back().breaks), jumps_.back().entry);  // no label may match
    jumps_.pop_back();
    Truncate(s, mark);
    return next;
}

std::size_t RoutineWaitCheck::Try(std::size_t i, State& s) {
    const State before = s;
    std::size_t next = SubStatement(i + 1, s);
    while (t_.at(next, "catch")) {
        State caught = Merge(before, s);  // thrown anywhere in the block
        const std::size_t close = t_.partner(next + 1);
        next = SubStatement(close + 1, caught);
        s = Merge(s, caught);
    }
    return next;
}

std::size_t RoutineWaitCheck::Jump(std::size_t i, State& s) {
    const bool isBreak = t_[i].is("break");
    for (auto j = jumps_.rbegin(); j != jumps_.rend(); ++j) {
        if (!isBreak && !j->loop) continue;
        State& target = isBreak ? j->breaks : j->continues;
        target = Merge(target, s);
        break;
    }
    s.reachable = false;
    return t_.at(i + 1, ";") ? i + 2 : i + 1;
}

std::size_t RoutineWaitCheck::Find(std::size_t from, std::size_t to, std::string_view what) const {
    for (; from < to && !t_[from].is(what); ++from)
        if (t_[from].is("(") || t_[from].is("[") || t_[from].is("{")) from = t_.partner(from);
    return std::min(from, to);
}

std::size_t RoutineWaitCheck::SegmentEnd(std::size_t i, std::size_t stop) const {
    for (; i < stop; ++i) {
        if (t_[i].is(";") || t_[i].is("}")) return i;
        if (t_[i].is("(") || t_[i].is("[") || t_[i].is("{")) i = t_.partner(i);
    }
    return stop;
}

void RoutineWaitCheck::Conditions(std::size_t from, std::size_t to, State& s) {
    // if (init; condition): each part is read as a statement of its own.
    for (std::size_t end = SegmentEnd(from, to); from < to; end = SegmentEnd(from, to)) {
        Segment(from, end, s);
        from = end + 1;
    }
}

void RoutineWaitCheck::Segment(std::size_t from, std::size_t to, State& s) {
    if (!s.reachable || from >= to) return;
    const Declaration d = reader_.Read(from, to, LocalKinds(s));
    if (d.name == 0 && d.kind == Kind::Other) {
        Scan(from, to, s);
        return;
    }
    Scan(d.initFrom, to, s);
    Declare(d, s);
}

DeclarationReader::LocalKind RoutineWaitCheck::LocalKinds(const State& s) const {
    return [&s](const std::string& name) {
        for (auto v = s.vars.rbegin(); v != s.vars.rend(); ++v)
            if (v->name == name) return v->kind;
        return Kind::Other;
    };
}

void RoutineWaitCheck::Declare(const Declaration& d, State& s) const {
    if (d.name == 0) return;
    // Kept even when not a scene reference: it hides an outer one of the same name.
    s.vars.push_back({t_[d.name].text, d.kind, t_[d.name].line});
}

// Uses, assignments and waits, in the order they run.
void RoutineWaitCheck::Scan(std::size_t from, std::size_t to, State& s) {
    std::vector<std::pair<std::size_t, int>> assigned;  // pointers made fresh once their assignment ends
    struct Lambda {
        std::size_t from, to;  // past its captures to the end of its body
        std::set<std::string> names;
    };
    std::vector<Lambda> lambdas;
    int depth = 0;
    auto settle = [&](int atLeast) {
        std::erase_if(assigned, [&](const auto& a) {
            if (a.second < atLeast) return false;
            s.vars[a.first].stale = false;
            return true;
        });
    };
    for (std::size_t k = from; k < to; ++k) {
        const Token& t = t_[k];
        while (!lambdas.empty() && k > lambdas.back().to) lambdas.pop_back();
        if (t.is("co_await") && awaitOwner_[k] == body_) {
            Wait(k, to, s);
        } else if (t.is("(") || t.is("[") || t.is("{")) {
            depth += 1;
            if (const std::size_t body = t.is("[") ? LambdaBody(k) : t_.size(); body < t_.size())
                lambdas.push_back({t_.partner(k), t_.partner(body), NamesDeclaredIn(body)});
        } else if (t.is(")") || t.is("]") || t.is("}")) {
            settle(depth);
            depth -= 1;
        } else if (t.is("&&") || t.is("||") || t.is(",") || t.is("?")) {
            settle(depth);
        } else if (t.word() && !(k > 0 && (t_[k - 1].is(".") || t_[k - 1].is("->") || t_[k - 1].is("::"))) &&
                   !t_.at(k + 1, "::") &&
                   std::ranges::none_of(lambdas, [&](const Lambda& l) { return k > l.from && l.names.contains(t.text); })) {
            auto var = std::find_if(s.vars.rbegin(), s.vars.rend(), [&](const Var& v) { return v.name == t.text; });
            if (var == s.vars.rend() || !IsScene(var->kind)) continue;
            if ((var->kind == Kind::ScenePointer || var->kind == Kind::SceneList) && t_.at(k + 1, "=")) {
                assigned.emplace_back(static_cast<std::size_t>(s.vars.rend() - var - 1), depth);
                continue;
            }
            if (var->stale) Report(*var, t.line);
        }
    }
    settle(-1);
}

void RoutineWaitCheck::Wait(std::size_t k, std::size_t to, State& s) {
    const Token& t = t_[k];
    if (s.reachable && reader_.CallsMemberOfSceneObject(k + 1, to, LocalKinds(s)) &&
        reported_.insert({t.line, "co_await"}).second)
        offences_.push_back({t.line, "co_await " + t_[k + 1].text + t_[k + 2].text + t_[k + 3].text +
                                         "(...): another object's routine runs inside this one, and that "
                                         "object's end does not stop it"});
    for (Var& var : s.vars)
        if (IsScene(var.kind)) var.stale = true, var.waitLine = t.line;
    s.waits = ++waitSerial_;
    s.waitLine = t.line;
}

void RoutineWaitCheck::Report(const Var& var, int useLine) {
    if (!reported_.insert({var.line, var.name}).second) return;
    const char* what = var.kind == Kind::ScenePointer ? "a pointer to a scene object"
                       : var.kind == Kind::SceneList  ? "a list of scene objects"
                                                      : "a reference to a scene object";
    offences_.push_back({useLine, "'" + var.name + "' (" + what + ", line " + std::to_string(var.line) +
                                      ") is used after the co_await on line " + std::to_string(var.waitLine) +
                                      ": keep its Handle and resolve it after the wait"});
}

// Stale on either path is stale after both; a path that cannot get here adds nothing.
RoutineWaitCheck::State RoutineWaitCheck::Merge(State a, const State& b) {
    if (!b.reachable) return a;
    if (!a.reachable) return b;
    if (b.waits > a.waits) a.waits = b.waits, a.waitLine = b.waitLine;
    Truncate(a, b.vars.size());
    for (std::size_t i = 0; i < a.vars.size(); ++i)
        if (b.vars[i].stale && !a.vars[i].stale) {
            a.vars[i].stale = true;
            a.vars[i].waitLine = b.vars[i].waitLine;
        }
    return a;
}

void RoutineWaitCheck::Truncate(State& s, std::size_t size) {
    if (s.vars.size() > size) s.vars.resize(size);
}

}  // namespace outpost::checks
