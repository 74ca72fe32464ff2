#include "engine/RoutineScheduler.h"

#include <algorithm>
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
}

RoutineScheduler::Waiter RoutineScheduler::MakeWaiter(detail::Suspended s) {
    return Waiter{std::move(s), ++seq_, frame_};
}

void RoutineScheduler::AddFrameWait(detail::Suspended s) { frameWaits_.push_back(MakeWaiter(std::move(s))); }
void RoutineScheduler::AddEndOfFrameWait(detail::Suspended s) { endOfFrameWaits_.push_back(MakeWaiter(std::move(s))); }
void RoutineScheduler::AddFixedStepWait(detail::Suspended s) { fixedWaits_.push_back(MakeWaiter(std::move(s))); }
void RoutineScheduler::AddSecondsWait(detail::Suspended s, double seconds) {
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
        pruneTasksAt_ = std::max<std::size_t>(64, 2 * tasks_.size());
    }
    tasks_.push_back(std::move(link));
}

void RoutineScheduler::BeginFrame(std::uint64_t frame, double gameTime, double realTime) {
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
        if (who.routine && !who.routine->alive()) continue;
        // A task whose owner is gone is not asked: its check may read the owner. Resume abandons it.
        if ((who.task && !who.task->CanResume()) || (u.waiter.frame < frame_ && u.done())) {
            due.push_back(std::move(u.waiter));
            continue;
        }
        if (kept != i) checking[kept] = std::move(u);
        ++kept;
    }
    checking.erase(checking.begin() + static_cast<std::ptrdiff_t>(kept), checking.end());
    std::ranges::move(untilWaits_, std::back_inserter(checking));
    untilWaits_ = std::move(checking);
}

void RoutineScheduler::RunEndOfFrameWaits() {
    std::vector<Waiter> due;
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
        if (w.who.routine->alive()) w.who.routine->ResumeAt(w.who.handle);
    } else if (w.who.task) {
        w.who.task->Resume();
    } else {
        w.who.handle.resume();
    }
}

void RoutineScheduler::ResumeAll(std::vector<Waiter>& waiters) {
    for (auto& w : waiters) Resume(w);
}

std::size_t RoutineScheduler::waitingCount() const {
    return frameWaits_.size() + endOfFrameWaits_.size() + fixedWaits_.size() + secondsHeap_.size() +
           realHeap_.size() + untilWaits_.size();
}

}  // namespace engine
