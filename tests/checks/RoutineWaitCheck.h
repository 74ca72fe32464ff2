#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/checks/DeclarationReader.h"
#include "tests/checks/SceneVocabulary.h"
#include "tests/checks/SourceTokens.h"

namespace outpost::checks {

/// Finds every coroutine of a source that declares a reference or raw pointer to a scene object
/// and uses it after a `co_await`: the object may be gone by then. Follows branches and loops (a
/// use early in a loop comes after the wait of the previous turn); a pointer assigned again after
/// the wait is fresh, and `this`, the component's own object and transform are always fine (the
/// engine stops a component's routines before it goes). Awaiting a routine of another object is
/// refused too: its body would run in this routine, which that object's end does not stop.
class RoutineWaitCheck {
public:
    struct Offence {
        int line;
        std::string text;
    };

    RoutineWaitCheck(const SceneVocabulary& vocabulary, const SourceTokens& tokens);
    std::vector<Offence> Run();

private:
    struct Var {
        std::string name;
        Declaration::Kind kind;
        int line;
        bool stale = false;
        int waitLine = 0;
    };
    struct State {
        std::vector<Var> vars;
        bool reachable = true;
        std::uint64_t waits = 0;  // serial of the last wait on the way here
        int waitLine = 0;
    };
    // Where `break` and `continue` go: merged into the loop's or switch's exit and next turn.
    struct Jumps {
        bool loop;
        State breaks{{}, false};
        State continues{{}, false};
        State entry{{}, false};  // a switch's, for its case labels
    };

    void FindBodies();
    void CheckBody(std::size_t open);
    std::vector<Declaration> Parameters(std::size_t open) const;
    std::set<std::string> NamesDeclaredIn(std::size_t open) const;
    /// The `{` of the lambda whose captures open at `captures`, or tokens.size() if it is none.
    std::size_t LambdaBody(std::size_t captures) const;
    std::size_t Statement(std::size_t i, State& s);
    std::size_t SubStatement(std::size_t i, State& s);
    std::size_t Compound(std::size_t i, State& s);
    std::size_t If(std::size_t i, State& s);
    std::size_t For(std::size_t i, State& s);
    std::size_t RangeFor(std::size_t open, std::size_t close, State& s);
    std::size_t While(std::size_t i, State& s);
    std::size_t Do(std::size_t i, State& s);
    std::size_t Switch(std::size_t i, State& s);
    std::size_t Try(std::size_t i, State& s);
    std::size_t Jump(std::size_t i, State& s);
    /// Runs a loop's turn twice, the second time from what the first one left.
    template <class Turn>
    State Loop(const State& entry, bool mayEndBeforeTurn, Turn turn);

    /// The first `what` in [from, to) outside brackets, or `to`.
    std::size_t Find(std::size_t from, std::size_t to, std::string_view what) const;
    std::size_t SegmentEnd(std::size_t i, std::size_t stop) const;
    void Segment(std::size_t from, std::size_t to, State& s);
    void Conditions(std::size_t from, std::size_t to, State& s);
    void Scan(std::size_t from, std::size_t to, State& s);
    /// The `co_await` at `k`: every scene reference held so far is stale from here.
    void Wait(std::size_t k, std::size_t to, State& s);
    void Declare(const Declaration& d, State& s) const;
    void Report(const Var& var, int useLine);
    DeclarationReader::LocalKind LocalKinds(const State& s) const;

    static State Merge(State a, const State& b);
    static void Truncate(State& s, std::size_t size);

    const SourceTokens& t_;
    DeclarationReader reader_;
    std::vector<std::size_t> awaitOwner_;  // for each co_await token, the body that waits
    std::vector<bool> functionBody_;       // for each `{`, whether it opens a function or lambda
    std::set<std::size_t> bodies_;
    std::size_t body_ = 0;
    std::uint64_t waitSerial_ = 0;
    std::vector<Jumps> jumps_;
    std::set<std::pair<int, std::string>> reported_;
    std::vector<Offence> offences_;
};

}  // namespace outpost::checks
