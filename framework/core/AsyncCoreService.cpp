#include "framework/core/AsyncCoreService.h"

#include "framework/core/CurrentExceptionText.h"
#include "framework/logging/Log.h"

namespace Talvik {

// A report counts only while its request is the open one: a later request abandons it, the first
// report closes it, and the token's lifetime tells a report whether the service still exists.
void AsyncCoreService::Initialize(InitializeCallback done) {
    std::weak_ptr<std::uint64_t> open = attempt_;
    const std::uint64_t mine = ++*attempt_;
    WillInitialize.Raise();
    InitializeCallback report = [this, open, mine, done = std::move(done)](bool success) {
        auto current = open.lock();
        if (!current || *current != mine) return;
        ++*current;
        initialized_ = success;
        (success ? InitializationSucceeded : InitializationFailed).Raise();
        if (done) done(success);
    };
    try {
        OnInitialize(report);
    } catch (...) {
        Log::ErrorFormat("An asynchronous service threw while initializing: {0}", CurrentExceptionText());
        report(false);  // counts only when it had not reported before throwing
    }
}

void AsyncCoreService::Deinitialize(DeinitializeCallback done) {
    std::weak_ptr<std::uint64_t> open = attempt_;
    const std::uint64_t mine = ++*attempt_;
    WillDeinitialize.Raise();
    DeinitializeCallback report = [this, open, mine, done = std::move(done)] {
        auto current = open.lock();
        if (!current || *current != mine) return;
        ++*current;
        initialized_ = false;
        Deinitialized.Raise();
        if (done) done();
    };
    try {
        OnDeinitialize(report);
    } catch (...) {
        Log::ErrorFormat("An asynchronous service threw while deinitializing: {0}", CurrentExceptionText());
        report();
    }
}

}  // namespace Talvik
