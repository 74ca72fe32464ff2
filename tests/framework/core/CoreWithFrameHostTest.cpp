/*
 * Checks that a frame host outlives a core start that fails and is then retried. The fixture
 * installs the host service beside a service whose first Initialize returns false, so the test can
 * call Start twice and compare the host object after each. It then counts main thread dispatches
 * over three frames, where a second host would show up as extra ones.
 */
#include <functional>
#include <optional>

#include <gtest/gtest.h>

#include "framework/core/Core.h"
#include "framework/core/ServiceIdentifyingTypeAttribute.h"
#include "framework/core/ServiceInitializationConfigurationAttribute.h"
#include "framework/utility/FrameHostService.h"
#include "framework/utility/ThreadUtility.h"
#include "tests/support/MainThreadDispatches.h"
#include "tests/support/TestWorld.h"

namespace {

using Talvik::Core;
using Talvik::Utility::FrameHostService;
using Talvik::Utility::ThreadUtility;

struct IFlaky {
    virtual ~IFlaky() = default;
};

/// A fatal service that fails the first start only.
class FlakyService : public Talvik::CoreService, public IFlaky {
public:
    using ServiceIdentifyingType = Talvik::ServiceIdentifyingTypeAttribute<IFlaky>;
    static constexpr Talvik::ServiceInitializationConfigurationAttribute ServiceInitializationConfiguration{true};
    // The count belongs to the class, not to an instance, so it carries over between starts and
    // SetUp has to set it back to zero.
    static int& Starts() {
        static int starts = 0;
        return starts;
    }
    // The first call raises the count to 1, and 1 > 1 is false; the retry raises it to 2 and
    // succeeds.
    bool Initialize() override { return ++Starts() > 1; }
    void Deinitialize() override {}
};

class CoreWithFrameHost : public ::testing::Test {
protected:
    void SetUp() override {
        Core::ShutDown(true);
        Core::UninstallAll();
        FlakyService::Starts() = 0;
        Core::Install<FrameHostService>();
        Core::Install<FlakyService>();
    }
    void TearDown() override {
        Core::ShutDown(true);
        Core::UninstallAll();
    }
    // The callback writes to a local, so this relies on Initialize answering before it returns. An
    // empty result equals neither true nor false, so a missing answer fails the caller's assertion
    // too.
    static std::optional<bool> Start() {
        std::optional<bool> result;
        Core::Initialize([&](bool ok) { result = ok; });
        return result;
    }

    outpost::testing::TestWorld world;
};

TEST_F(CoreWithFrameHost, ARetryAfterAFailedStartKeepsOneHostThatDispatchesOncePerFrame) {
    ASSERT_EQ(Start(), false);
    auto* service = Core::GetService<FrameHostService>();
    ASSERT_NE(service, nullptr);
    engine::GameObject* host = service->HostObject();
    ASSERT_NE(host, nullptr);
    ASSERT_EQ(Start(), true);
    EXPECT_EQ(service->HostObject(), host);

    EXPECT_EQ(outpost::testing::MainThreadDispatches(world, 3), 3);
}

}  // namespace
