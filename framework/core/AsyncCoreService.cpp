#include "framework/core/AsyncCoreService.h"

#include "framework/core/CurrentExceptionText.h"
#include "framework/logging/Log.h"

namespace Talvik {

void AsyncCoreService::Initialize(InitializeCallback done) {
    WillInitialize.Raise();
    auto reported = std::make_shared<bool>(false);
    InitializeCallback report = [this, reported, done = std::move(done)](bool success) {
        if (*reported) return;  // a second report would start dependants twice
        *reported = true;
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
    WillDeinitialize.Raise();
    auto reported = std::make_shared<bool>(false);
    DeinitializeCallback report = [this, reported, done = std::move(done)] {
        if (*reported) return;
        *reported = true;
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
