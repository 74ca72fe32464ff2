#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/AdvertisingIdentifier.h"
#include "engine/Preferences.h"
#include "framework/core/Core.h"
#include "framework/core/NamedFactories.h"
#include "framework/utility/FrameHostService.h"
#include "sdk/privacy/ConsentService.h"
#include "sdk/privacy/IConsentView.h"
#include "sdk/privacy/PrivacyTypes.h"
#include "sdk/privacy/data/PreferenceStoreConsentStatusData.h"
#include "tests/support/TestWorld.h"

namespace outpost::testing::privacy {

using Talvik::Privacy::ConsentState;
using Talvik::Privacy::ConsentStatus;
using Talvik::Privacy::ConsentType;
using Talvik::Privacy::ConsentViewResult;

/// One showing of a scripted view: its name and the states it was given.
struct Shown {
    std::string view;
    std::vector<ConsentState> states;
};

/// A consent view whose supported types and answer the test sets per registered name.
class ScriptedView : public Talvik::Privacy::IConsentView {
public:
    struct Script {
        ConsentType supported = ConsentType::All;
        /// The answer to the given states; grants them all when empty.
        std::function<ConsentViewResult(std::vector<ConsentState>)> answer;
    };
    static std::map<std::string, Script>& Scripts() {
        static std::map<std::string, Script> scripts;
        return scripts;
    }
    static std::vector<Shown>& Shows() {
        static std::vector<Shown> shows;
        return shows;
    }
    /// Registers a view under `name`.
    static void Define(const std::string& name, Script script) {
        Scripts()[name] = std::move(script);
        Talvik::NamedFactories<Talvik::Privacy::IConsentView>::Register(
            name, [name] { return std::unique_ptr<Talvik::Privacy::IConsentView>(new ScriptedView(name)); });
    }

    explicit ScriptedView(std::string name) : name_(std::move(name)) {}
    ConsentType SupportedConsentTypes() const override { return Scripts().at(name_).supported; }
    engine::Task<ConsentViewResult> Show(std::vector<ConsentState> states) override {
        Shows().push_back({name_, states});
        const auto& answer = Scripts().at(name_).answer;
        if (answer) co_return answer(std::move(states));
        for (auto& state : states) state.consentStatus = ConsentStatus::Granted;
        co_return ConsentViewResult(std::move(states));
    }

private:
    std::string name_;
};

/// The preference-store implementation, counting saves.
class CountingStore : public Talvik::Privacy::Data::PreferenceStoreConsentStatusData {
public:
    static constexpr const char* kName = "Test.CountingStore";
    static int& Saves() {
        static int saves = 0;
        return saves;
    }
    engine::Task<bool> SaveConsentStatuses() override {
        ++Saves();
        co_return true;
    }
};

struct ViewConfig {
    int consentType;
    std::string view;
    bool automatic = false;
};

inline nlohmann::json ConsentNode(const std::vector<ViewConfig>& views, const std::string& store = CountingStore::kName,
                                  const std::string& management = "") {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& v : views)
        list.push_back({{"consentType", v.consentType},
                        {"consentViewTypeName", v.view},
                        {"askForConsentAutomatically", v.automatic}});
    return {{"consentTypeViewConfigurations", list},
            {"consentManagementViewTypeName", management},
            {"consentStatusDataTypeName", store}};
}

/// A running world with the framework core, the consent service installed and a record of its
/// change notifications. Every test starts from a fresh store and default device settings.
class ConsentTest : public ::testing::Test {
protected:
    explicit ConsentTest(TestWorldOptions options = {}) : world(std::move(options)) {}

    void SetUp() override {
        Talvik::Core::ShutDown(true);
        Talvik::Core::UninstallAll();
        Talvik::Core::ReloadConfig();
        engine::AdvertisingIdentifier::Configure({});
        ScriptedView::Shows().clear();
        CountingStore::Saves() = 0;
        Talvik::NamedFactories<Talvik::Privacy::Data::IConsentStatusData>::Register<CountingStore>(
            CountingStore::kName);
        // The device allows tracking and it is already known, so only the views change statuses.
        engine::Preferences::SetInt("consent_status_AdvertisingIdentifier", 1);
    }
    void TearDown() override {
        changes_.Reset();
        Talvik::Core::ShutDown(true);
        Talvik::Core::UninstallAll();
        engine::AdvertisingIdentifier::Configure({});
    }

    /// Starts the core with this "consent" node (none when null) and records the changes.
    Talvik::Privacy::IConsentService& Start(const nlohmann::json& node) {
        if (!node.is_null()) Talvik::Core::Config().SetRaw("consent", node);
        Talvik::Core::Install<Talvik::Utility::FrameHostService>();
        Talvik::Core::Install<Talvik::Privacy::ConsentService>();
        Talvik::Core::Initialize();
        auto* service = Talvik::Core::GetService<Talvik::Privacy::IConsentService>();
        EXPECT_NE(service, nullptr);
        changes_ = service->ConsentStatusChanged().Subscribe(
            [this](ConsentType type, ConsentStatus status) { changes.emplace_back(type, status); });
        return *service;
    }
    /// Ends the run and starts another on the same data folder.
    void Relaunch(const nlohmann::json& node) {
        changes_.Reset();
        Talvik::Core::ShutDown(true);
        Talvik::Core::UninstallAll();
        world.Restart();
        ScriptedView::Shows().clear();
        changes.clear();
        Start(node);
    }

    /// Steps frames until `task` completes; its result.
    template <class T>
    typename engine::Task<T>::Stored Await(const engine::Task<T>& task, int maxFrames = 600) {
        for (int i = 0; i < maxFrames && !task.IsCompleted(); ++i) world.StepFrame();
        EXPECT_TRUE(task.IsCompleted());
        return task.Result();
    }

    std::vector<std::string> ShownViews() const {
        std::vector<std::string> names;
        for (const auto& shown : ScriptedView::Shows()) names.push_back(shown.view);
        return names;
    }

    TestWorld world;
    std::vector<std::pair<ConsentType, ConsentStatus>> changes;

private:
    engine::Subscription changes_;
};

}  // namespace outpost::testing::privacy
