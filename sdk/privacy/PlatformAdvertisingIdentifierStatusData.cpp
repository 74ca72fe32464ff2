/*
 * Keeps the advertising-identifier consent in the engine's preferences and refreshes it by asking
 * the platform. Each request opens a completion source, and the platform's callback leads to
 * OnAnswer. A changed status is stored first, then raised, and then the source completes, so a
 * waiter resumes after the change was raised. Both the callback and the delayed announcement can
 * outlast the object, so they hold a weak pointer to alive_ and check it before touching members.
 */
#include "sdk/privacy/PlatformAdvertisingIdentifierStatusData.h"

#include "engine/AdvertisingIdentifier.h"
#include "engine/Preferences.h"
#include "engine/RoutineScheduler.h"
#include "framework/logging/Log.h"
#include "sdk/privacy/data/ConsentStatusDataUtility.h"

namespace Talvik::Privacy {
namespace {

const std::string& Key() {
    static const std::string key =
        Data::ConsentStatusDataUtility::GetConsentStatusPrefKey(ConsentType::AdvertisingIdentifier);
    return key;
}

// Waits a millisecond so the change is announced outside the platform's callback. Real time: the
// privacy popup pauses game time while it waits for this answer.
engine::Task<> AnnounceAfterYield(std::weak_ptr<bool> alive, Event<ConsentStatus>& changed, ConsentStatus status,
                                  engine::TaskCompletionSource<bool> request) {
    co_await engine::WaitRealSeconds{0.001};
    // `changed` refers to a member of the status object, so it must not be used once that object
    // is gone; the weak pointer lives in the coroutine and can still be asked.
    if (alive.expired()) co_return;
    changed.Raise(status);
    request.TrySetResult(true);
}

}  // namespace

PlatformAdvertisingIdentifierStatusData::PlatformAdvertisingIdentifierStatusData() { RequestAdvertisingIdentifier(); }

engine::Task<> PlatformAdvertisingIdentifierStatusData::WaitForInitialization() {
    if (!askingForAdvertisingIdentifier) co_return;
    // The result is ignored: the wait also ends when the platform could not be asked and the
    // source was given false.
    co_await askingForAdvertisingIdentifier->task();
}

ConsentStatus PlatformAdvertisingIdentifierStatusData::GetConsentStatus() {
    // HasKey tells a missing entry from a stored 0. Both read as Unknown, but just the missing one
    // starts a request.
    if (engine::Preferences::HasKey(Key())) return StoredStatus();
    RequestAdvertisingIdentifier();
    return ConsentStatus::Unknown;
}

void PlatformAdvertisingIdentifierStatusData::SetConsentStatus(ConsentStatus) {
    Log::Warning("You can't set advertising identifier consent status. This action will have no effect!");
}

void PlatformAdvertisingIdentifierStatusData::RequestAdvertisingIdentifier() {
    // A pending source means a request is in flight. Replacing it would strand whoever awaits it,
    // so a further call does nothing until the first one completes.
    if (askingForAdvertisingIdentifier && !askingForAdvertisingIdentifier->task().IsCompleted()) return;
    askingForAdvertisingIdentifier.emplace();
    // Has to be cleared before RequestAsync, or OnAnswer would take the new answer for a repeat
    // and drop it.
    receivedCallback = false;
    const bool asked = engine::AdvertisingIdentifier::RequestAsync(
        [this, alive = std::weak_ptr<bool>(alive_)](const std::string&, bool trackingEnabled, const std::string&) {
            if (!alive.expired()) OnAnswer(trackingEnabled);
        });
    if (asked) return;
    // The platform took no request, so the status settles as Denied here. If Denied is already
    // stored, nothing is written or raised again.
    if (StoredStatus() != ConsentStatus::Denied) {
        Store(ConsentStatus::Denied);
        consentStatusChanged_.Raise(ConsentStatus::Denied);
    }
    askingForAdvertisingIdentifier->TrySetResult(false);
}

void PlatformAdvertisingIdentifierStatusData::OnAnswer(bool trackingEnabled) {
    // One answer counts per request; a repeated callback changes nothing.
    if (receivedCallback) return;
    receivedCallback = true;
    const ConsentStatus status = trackingEnabled ? ConsentStatus::Granted : ConsentStatus::Denied;
    // With nothing stored this compares against Unknown, so a first answer always counts as a
    // change. With 1 (Granted) stored and tracking now off, status is Denied: 2 is stored and
    // announced. With tracking still on, the source just completes.
    if (status == StoredStatus()) {
        askingForAdvertisingIdentifier->TrySetResult(true);
        return;
    }
    // Stored before the announcement, so that a listener reading the status back gets the new
    // value.
    Store(status);
    // Completes the asking source itself; nothing awaits the task.
    static_cast<void>(AnnounceAfterYield(alive_, consentStatusChanged_, status, *askingForAdvertisingIdentifier));
}

ConsentStatus PlatformAdvertisingIdentifierStatusData::StoredStatus() {
    return Data::ConsentStatusDataUtility::FromStored(engine::Preferences::GetInt(Key(), 0));
}

void PlatformAdvertisingIdentifierStatusData::Store(ConsentStatus status) {
    engine::Preferences::SetInt(Key(), static_cast<int>(status));
}

}  // namespace Talvik::Privacy
