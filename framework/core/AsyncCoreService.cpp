#include "framework/core/AsyncCoreService.h"

namespace Talvik {

void AsyncCoreService::Initialize(InitializeCallback done) {
    WillInitialize.Raise();
    auto reported = std::make_shared<bool>(false);
    OnInitialize([this, reported, done = std::move(done)](bool success) {
        if (*reported) return;  // a second report would start dependants twice
        *reported = true;
        initialized_ = success;
        (success ? InitializationSucceeded : InitializationFailed).Raise();
        if (done) done(success);
    });
}

void AsyncCoreService::Deinitialize(DeinitializeCallback done) {
    WillDeinitialize.Raise();
    auto reported = std::make_shared<bool>(false);
    OnDeinitialize([this, reported, done = std::move(done)] {
        if (*reported) return;
        *reported = true;
        initialized_ = false;
        Deinitialized.Raise();
        if (done) done();
    });
}

}  // namespace Talvik
