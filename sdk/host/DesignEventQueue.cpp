/*
 * Holds design events back until the analytics consent is known, then delivers or drops them. The
 * state is `decided_` plus a JSON list in the preferences: Send appends to the list while the
 * status is Unknown, and Decide empties it once a status arrives. Decide is reached from the
 * consent event, from the core's start and from Send itself. The SDK's initialize callback runs
 * only after a grant, and only if Initialize has been called.
 */
#include "sdk/host/DesignEventQueue.h"

#include <nlohmann/json.hpp>

#include "engine/JsonDepth.h"
#include "engine/Preferences.h"
#include "framework/core/Core.h"
#include "framework/logging/Log.h"
#include "sdk/privacy/IConsentService.h"

namespace Nym {
namespace {

using Talvik::Privacy::ConsentStatus;
using Talvik::Privacy::ConsentType;

// Replaces the whole stored list; an empty one removes the key rather than storing an empty array.
void Store(const std::vector<std::string>& held) {
    if (held.empty()) {
        engine::Preferences::DeleteKey(DesignEventQueue::kHeldKey);
    } else {
        engine::Preferences::SetString(DesignEventQueue::kHeldKey, nlohmann::json(held).dump());
    }
}

}  // namespace

DesignEventQueue::DesignEventQueue(Sdk sdk) : sdk_(std::move(sdk)) {}

DesignEventQueue::~DesignEventQueue() {
    // The handler captures `this`, so it must not outlive the queue.
    if (coreReady_ != 0) Talvik::Core::InitializationSucceeded().Remove(coreReady_);
}

void DesignEventQueue::Attach() {
    auto* consent = Talvik::Core::GetService<Talvik::Privacy::IConsentService>();
    if (!consent) return;  // no consent service: nothing can be decided, so everything waits
    consentChanged_ = consent->ConsentStatusChanged().Subscribe([this](ConsentType type, ConsentStatus status) {
        // A change may cover several consent types at once; only those that include Analytics
        // matter here.
        if (Talvik::Privacy::HasAny(type, ConsentType::Analytics)) Decide(status);
    });
    // A decision of an earlier run is known as soon as the service has read its store.
    if (Talvik::Core::IsInitialized()) return Decide(CurrentStatus());
    coreReady_ = Talvik::Core::InitializationSucceeded().Add([this] { Decide(CurrentStatus()); });
}

// May run twice: when the game asks, and again from Decide if the grant comes later.
// `initialized_` is set before the callback, so the SDK is started at most once.
void DesignEventQueue::Initialize() {
    initializeAsked_ = true;
    if (decided_ == ConsentStatus::Granted && !initialized_) {
        initialized_ = true;
        if (sdk_.initialize) sdk_.initialize();
    }
}

void DesignEventQueue::Send(std::string_view eventName) {
    // Asks again in case the status became known without an event. If it is granted now, Decide
    // delivers the waiting events first, so this one still comes last.
    if (decided_ == ConsentStatus::Unknown) Decide(CurrentStatus());
    if (decided_ == ConsentStatus::Granted) return Deliver(eventName);
    if (decided_ == ConsentStatus::Denied) return;
    std::vector<std::string> held = Held();
    // With 100 events waiting, the next is dropped and the stored ones stay; the warning appears
    // once per queue object.
    if (held.size() >= kMaxHeld) {
        if (!overflowLogged_) Talvik::Log::Warning("design events beyond " + std::to_string(kMaxHeld) +
                                                   " waiting for the analytics consent are dropped");
        overflowLogged_ = true;
        return;
    }
    held.emplace_back(eventName);
    Store(held);
}

std::vector<std::string> DesignEventQueue::Held() {
    const std::string text = engine::Preferences::GetString(kHeldKey);
    if (text.empty()) return {};
    try {
        // Expects a flat array of strings; other valid JSON fails in the conversion and ends in
        // the handler below. A stored list that is too long keeps its oldest entries.
        auto held = engine::JsonDepth::Parse<nlohmann::json>(text, 1).get<std::vector<std::string>>();
        if (held.size() > kMaxHeld) held.resize(kMaxHeld);
        return held;
    } catch (const nlohmann::json::exception&) {
        Talvik::Log::Warning("the design events waiting for the analytics consent cannot be read; they are dropped");
        return {};
    }
}

void DesignEventQueue::Decide(ConsentStatus status) {
    // Unknown never undoes an earlier decision, and a repeated status does nothing, so the waiting
    // events are not handled twice.
    if (status == ConsentStatus::Unknown || status == decided_) return;
    // Set before anything is called: Initialize tests it, and an event sent from within a callback
    // is then delivered at once instead of being stored.
    decided_ = status;
    const std::vector<std::string> held = Held();
    if (status == ConsentStatus::Denied) {
        if (!held.empty())
            Talvik::Log::Info(std::to_string(held.size()) + " design events dropped: the analytics consent is denied");
        Store({});
        return;
    }
    // The SDK must be started before the waiting events reach it.
    if (initializeAsked_) Initialize();
    Store({});  // before delivering: a delivery that throws must not send them twice
    for (const std::string& name : held) Deliver(name);
}

void DesignEventQueue::Deliver(std::string_view eventName) {
    if (sdk_.newDesignEvent) sdk_.newDesignEvent(eventName);
}

ConsentStatus DesignEventQueue::CurrentStatus() {
    auto* consent = Talvik::Core::GetService<Talvik::Privacy::IConsentService>();
    // Until the core is initialised the service may not have read its stored decision, so its
    // answer is not used yet.
    if (!consent || !Talvik::Core::IsInitialized()) return ConsentStatus::Unknown;
    return consent->GetConsentStatus(ConsentType::Analytics);
}

}  // namespace Nym
