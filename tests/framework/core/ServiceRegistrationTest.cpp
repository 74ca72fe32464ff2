/*
 * Checks that a service known only through a registration object at namespace scope is started by
 * Core::OnApplicationLoad, and that a service installed by hand takes precedence. Raw JSON set on
 * the config reaches GreetingConfigNode::Read, GreetingService::Initialize turns the node into a
 * greeting through a factory chosen by name, and the test reads the result through
 * IGreetingService. Core is static state shared by all the tests, so the fixture shuts it down and
 * uninstalls its services before and after each one. Config values have to be in place before the
 * load, because the service reads them once, while initializing.
 */
#include "framework/core/ServiceRegistration.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "framework/core/ConfigNode.h"
#include "framework/core/Core.h"
#include "framework/core/CoreService.h"
#include "framework/core/NamedFactories.h"
#include "framework/core/ServiceIdentifyingTypeAttribute.h"
#include "tests/support/TestWorld.h"

namespace RegistrationTests {

using namespace Talvik;

class GreetingConfigNode : public ConfigNode {
public:
    static constexpr const char* DefaultKey = "registrationTest.greeting";
    GreetingConfigNode() : ConfigNode(DefaultKey) {}
    // The greeter is named by text here and looked up only when the service initializes, so
    // reading the node needs no factory.
    void Read(const nlohmann::json& values) override {
        ReadField(values, "greeting", greeting);
        ReadField(values, "greeterTypeName", greeterTypeName);
    }
    std::string greeting;
    std::string greeterTypeName;
};

struct IGreeter {
    virtual ~IGreeter() = default;
    virtual std::string Greet(const std::string& greeting) const = 0;
};
struct LoudGreeter : IGreeter {
    std::string Greet(const std::string& greeting) const override { return greeting + "!"; }
};

struct IGreetingService {
    virtual ~IGreetingService() = default;
    virtual const std::string& Greeting() const = 0;
};

/// A service known only through its registration block below: no test installs it.
class GreetingService : public CoreService, public IGreetingService {
public:
    using ServiceIdentifyingType = ServiceIdentifyingTypeAttribute<IGreetingService>;
    // Succeeds in every case, so a missing node leaves the greeting empty instead of stopping the
    // service. A name that yields no greeter gives the plain text: "hello" stays "hello", while
    // LoudGreeter makes it "hello!".
    bool Initialize() override {
        const auto* node = Core::Config().Get<GreetingConfigNode>();
        if (!node) return true;
        auto greeter = NamedFactories<IGreeter>::Create(node->greeterTypeName);
        greeting_ = greeter ? greeter->Greet(node->greeting) : node->greeting;
        return true;
    }
    void Deinitialize() override { greeting_.clear(); }
    // Refers to the member itself, so the text a caller sees changes when Deinitialize clears it.
    const std::string& Greeting() const override { return greeting_; }

private:
    std::string greeting_;
};

// Its initializer does the registering during static initialization, before a test runs.
// UninstallAll does not undo it, which is why more than one test can load the service. The factory
// name must match the greeterTypeName in the config exactly.
const auto registration = RegisterService<GreetingService>()
                              .ConfigNode<GreetingConfigNode>()
                              .Factory<IGreeter, LoudGreeter>("RegistrationTests.LoudGreeter");

/// Installed by hand, as a test or a program that wants another implementation does.
class ReplacementGreetingService : public CoreService, public IGreetingService {
public:
    using ServiceIdentifyingType = ServiceIdentifyingTypeAttribute<IGreetingService>;
    bool Initialize() override { return true; }
    void Deinitialize() override {}
    const std::string& Greeting() const override { return text_; }

private:
    std::string text_ = "replacement";
};

class ServiceRegistrationTest : public ::testing::Test {
protected:
    void SetUp() override {
        Core::ShutDown(true);
        // Follows the shutdown, so services are stopped before they are removed.
        Core::UninstallAll();
        Core::ReloadConfig();
        Core::Config().SetRaw("servicesFacade", {{"initializeCoreAutomatically", true}});
    }
    void TearDown() override {
        Core::ShutDown(true);
        Core::UninstallAll();
    }
    // As a fixture member it exists before SetUp and outlives TearDown, so it covers the shutdowns
    // in both.
    outpost::testing::TestWorld world;
};

TEST_F(ServiceRegistrationTest, ARegisteredServiceIsStartedAtLoadWithItsConfigNodeAndFactories) {
    Core::Config().SetRaw(GreetingConfigNode::DefaultKey,
                          {{"greeting", "hello"}, {"greeterTypeName", "RegistrationTests.LoudGreeter"}});
    Core::OnApplicationLoad();
    EXPECT_TRUE(Core::IsInitialized());
    auto* service = Core::GetService<IGreetingService>();
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service->Greeting(), "hello!");
    EXPECT_FALSE(world.Logged("'GreetingConfigNode' is not set up. This is required for GreetingService to work."));
}

TEST_F(ServiceRegistrationTest, AMissingConfigNodeIsLoggedForItsServiceWhichStillStarts) {
    Core::OnApplicationLoad();
    auto* service = Core::GetService<IGreetingService>();
    ASSERT_NE(service, nullptr);
    // The cast shows that the registered class fills the slot; IsInitialized is not part of
    // IGreetingService.
    EXPECT_TRUE(dynamic_cast<GreetingService*>(service)->IsInitialized());
    EXPECT_TRUE(world.Logged("'GreetingConfigNode' is not set up. This is required for GreetingService to work."));
}

// Both classes name IGreetingService as their identifying type and so compete for one slot. No
// greeting is configured here, so the registered service would answer with an empty text, not
// "replacement".
TEST_F(ServiceRegistrationTest, AnInstalledServiceKeepsItsSlotAtLoad) {
    Core::Install<ReplacementGreetingService>();
    Core::OnApplicationLoad();
    auto* service = Core::GetService<IGreetingService>();
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service->Greeting(), "replacement");
}

}  // namespace RegistrationTests
