/*
 * Parks suspended coroutines by kind of wait and resumes them when the matching phase runs. Each
 * is stored with a sequence number, which gives the resume order, and the frame it registered in,
 * which keeps a frame wait from firing in the frame that made it. Due waiters move to a local list
 * before any resumes, so a routine that waits again never grows the list being walked. Routines
 * that end while waiting are counted, and their waiters dropped by a purge or when reached.
 */
#include "engine/RoutineScheduler.h"

#include <algorithm>
#include <cassert>
#include <iterator>
#include <utility>

#include "engine/Engine.h"
#include "engine/Task.h"

namespace engine {
namespace {
// Frame times are sums of float deltas; a wait of exactly n frames must not slip by one.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

RoutineScheduler& RoutineScheduler::Current() { return Engine::Current()->routines(); }

RoutineScheduler::~RoutineScheduler() {
    for (auto& link : std::exchange(tasks_, {})) link->Abandon("engine stopped");
    // Routine state is shared and can outlive the scheduler, so its pointer back here is cleared.
    auto forget = [](const Waiter& w) {
        if (w.who.routine) w.who.routine->waitingIn_ = nullptr;
    };
    for (auto* list : {&frameWaits_, &endOfFrameWaits_, &fixedWaits_}) std::ranges::for_each(*list, forget);
    for (auto* heap : {&secondsHeap_, &realHeap_}) std::ranges::for_each(*heap, forget, &Timed::waiter);
    std::ranges::for_each(untilWaits_, forget, &Until::waiter);
}

RoutineScheduler::Waiter RoutineScheduler::MakeWaiter(detail::Suspended s) {
    if (s.routine) s.routine->waitingIn_ = this;
    return Waiter{std::move(s), ++seq_, frame_};
}

// With 4 waiters stored, two ended ones give 4 > 4, which is false; a third gives 6 > 4 and
// purges. Those the last purge couldn't reach are subtracted, or they would trigger fruitless
// scans.
void RoutineScheduler::Release() {
    ++ended_;
    // Purging when half of what is stored has ended keeps stopping linear in the waiters.
    if ((ended_ - unreachable_) * 2 > storedCount()) Purge();
}

bool RoutineScheduler::Drop(const Waiter& w) {
    if (!w.who.routine || w.who.routine->alive()) return false;
    assert(ended_ > 0 && "every ended waiter was released");
    --ended_;
    // Keeps the unsigned subtraction in Release from wrapping below zero.
    unreachable_ = std::min(unreachable_, ended_);
    return true;
}

void RoutineScheduler::Purge() {
    auto ended = [this](const Waiter& w) { return Drop(w); };
    for (auto* list : {&frameWaits_, &endOfFrameWaits_, &fixedWaits_}) std::erase_if(*list, ended);
    for (auto* heap : {&secondsHeap_, &realHeap_}) {
        if (std::erase_if(*heap, [&](const Timed& t) { return ended(t.waiter); }) > 0) {
            std::ranges::make_heap(*heap, LaterFirst{});
        }
    }
    std::erase_if(untilWaits_, [&](const Until& u) { return ended(u.waiter); });
    // Ended waiters still counted here are in a running phase's local list, where another purge
    // wouldn't find them either.
    unreachable_ = ended_;
}

std::size_t RoutineScheduler::storedCount() const {
    return frameWaits_.size() + endOfFrameWaits_.size() + fixedWaits_.size() + secondsHeap_.size() +
           realHeap_.size() + untilWaits_.size();
}

void RoutineScheduler::AddFrameWait(detail::Suspended s) { frameWaits_.push_back(MakeWaiter(std::move(s))); }
void RoutineScheduler::AddEndOfFrameWait(detail::Suspended s) { endOfFrameWaits_.push_back(MakeWaiter(std::move(s))); }
void RoutineScheduler::AddFixedStepWait(detail::Suspended s) { fixedWaits_.push_back(MakeWaiter(std::move(s))); }
void RoutineScheduler::AddSecondsWait(detail::Suspended s, double seconds) {
    // Counts from the frame's time, not the moment of the call: 0.5 seconds asked for at game time
    // 10 falls due at 10.5.
    secondsHeap_.push_back(Timed{gameTime_ + seconds, MakeWaiter(std::move(s))});
    std::ranges::push_heap(secondsHeap_, LaterFirst{});
}
void RoutineScheduler::AddRealSecondsWait(detail::Suspended s, double seconds) {
    realHeap_.push_back(Timed{realTime_ + seconds, MakeWaiter(std::move(s))});
    std::ranges::push_heap(realHeap_, LaterFirst{});
}
void RoutineScheduler::AddUntilWait(detail::Suspended s, std::function<bool()> done) {
    untilWaits_.push_back(Until{std::move(done), MakeWaiter(std::move(s))});
}

void RoutineScheduler::AdoptTask(std::shared_ptr<detail::TaskLink> link) {
    if (tasks_.size() >= pruneTasksAt_) {
        std::erase_if(tasks_, [](const auto& t) { return !t->frame; });
        // With 50 unfinished tasks left the next sweep comes at 100; with 10 it comes at 64.
        pruneTasksAt_ = std::max<std::size_t>(64, 2 * tasks_.size());
    }
    tasks_.push_back(std::move(link));
}

void RoutineScheduler::BeginFrame(std::uint64_t frame, double gameTime, double realTime) {
    unreachable_ = 0;  // between frames every waiter is stored
    frame_ = frame;
    gameTime_ = gameTime;
    realTime_ = realTime;
}

void RoutineScheduler::PopDue(std::vector<Timed>& heap, double now, std::vector<Waiter>& due) {
    std::vector<Timed> notYet;  // due already, but registered during this frame
    while (!heap.empty() && heap.front().due <= now + kTimeEpsilon) {
        std::ranges::pop_heap(heap, LaterFirst{});
        Timed t = std::move(heap.back());
        heap.pop_back();
        // A zero-second wait made in frame 7 is due at once, but its frame isn't below 7, so it is
        // set aside until frame 8. Pushing it straight back would make this loop pop it forever.
        if (t.waiter.frame < frame_) {
            due.push_back(std::move(t.waiter));
        } else {
            notYet.push_back(std::move(t));
        }
    }
    for (auto& t : notYet) {
        heap.push_back(std::move(t));
        std::ranges::push_heap(heap, LaterFirst{});
    }
}

void RoutineScheduler::RunFrameWaits() {
    std::vector<Waiter> due;
    auto dueRange = std::ranges::partition(frameWaits_, [this](const Waiter& w) { return w.frame >= frame_; });
    std::move(dueRange.begin(), dueRange.end(), std::back_inserter(due));
    frameWaits_.erase(dueRange.begin(), dueRange.end());
    PopDue(secondsHeap_, gameTime_, due);
    PopDue(realHeap_, realTime_, due);
    CheckUntilWaits(due);
    // The partition doesn't keep order and the heaps yield by due time; the shared sequence number
    // restores registration order across all four kinds of wait.
    std::ranges::sort(due, {}, &Waiter::seq);
    ResumeAll(due);
}

void RoutineScheduler::CheckUntilWaits(std::vector<Waiter>& due) {
    if (untilWaits_.empty()) return;
    // A check may start routines that wait on WaitUntil: those land in untilWaits_, never in the
    // list being walked, and are first checked next frame.
    std::vector<Until> checking = std::exchange(untilWaits_, {});
    std::size_t kept = 0;
    for (std::size_t i = 0; i < checking.size(); ++i) {
        Until& u = checking[i];
        const detail::Suspended& who = u.waiter.who;
        if (Drop(u.waiter)) continue;
        // A task whose owner is gone is not asked: its check may read the owner. Resume abandons it.
        if ((who.task && !who.task->CanResume()) || (u.waiter.frame < frame_ && u.done())) {
            due.push_back(std::move(u.waiter));
            continue;
        }
        // Unfinished entries slide down over the gaps in order; the test avoids moving one onto
        // itself.
        if (kept != i) checking[kept] = std::move(u);
        ++kept;
    }
    checking.erase(checking.begin() + static_cast<std::ptrdiff_t>(kept), checking.end());
    std::ranges::move(untilWaits_, std::back_inserter(checking));
    untilWaits_ = std::move(checking);
}

void RoutineScheduler::RunEndOfFrameWaits() {
    std::vector<Waiter> due;
    // There is no frame test: waits made earlier this frame resume now, while those added during
    // the resumes land in the emptied member list for the next call.
    due.swap(endOfFrameWaits_);
    ResumeAll(due);
}

void RoutineScheduler::RunFixedStepWaits() {
    std::vector<Waiter> due;
    due.swap(fixedWaits_);
    ResumeAll(due);
}

void RoutineScheduler::Resume(const Waiter& w) {
    if (w.who.routine) {
        // A waiter resumed earlier from the same list may have ended this routine; its handle must
        // not be resumed then.
        if (Drop(w)) return;
        // Cleared first, because the routine may wait again and MakeWaiter then sets it anew.
        w.who.routine->waitingIn_ = nullptr;
        w.who.routine->ResumeAt(w.who.handle);
    } else if (w.who.task) {
        w.who.task->Resume();
    } else {
        w.who.handle.resume();
    }
}

void RoutineScheduler::ResumeAll(std::vector<Waiter>& waiters) {
    for (auto& w : waiters) Resume(w);
}

}  // namespace engine
