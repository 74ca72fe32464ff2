/*
 * Turns the consent configuration into a sorted list of views, asks the user through them and
 * records what was decided. A request checks that its types are supported, waits for the store,
 * takes one snapshot of the statuses, shows the matching views one after another, and only then
 * applies and saves the changes. Initialize sets up the store and the views before it starts the
 * automatic request, which takes the same path through Ask. The requests are coroutines that share
 * State by shared_ptr and do not touch the service object, so they can finish after it is gone.
 */
#include "sdk/privacy/ConsentService.h"

#include <algorithm>
#include <map>

#include "framework/core/Core.h"
#include "framework/core/NamedFactories.h"
#include "framework/core/ServiceRegistration.h"
#include "framework/logging/Log.h"
#include "sdk/privacy/AdvertisingIdentifierConsentView.h"
#include "sdk/privacy/IConsentView.h"
#include "sdk/privacy/PlatformAdvertisingIdentifierStatusData.h"
#include "sdk/privacy/PrivacyPolicyView.h"
#include "sdk/privacy/PrivacyTypes.h"
#include "sdk/privacy/configuration/ConsentConfigNode.h"
#include "sdk/privacy/data/ConsentStatusController.h"
#include "sdk/privacy/data/DataServiceConsentStatusData.h"
#include "sdk/privacy/data/PreferenceStoreConsentStatusData.h"

namespace Talvik::Privacy {

using FilteredLogger::LogArg;
using Snapshot = std::map<ConsentType, ConsentStatus>;

// Holds what a request needs across its waits. Code that resumes after an await must expect
// Deinitialize to have run meanwhile and emptied the view fields.
struct ConsentService::State {
    // Null until Initialize finds a configuration node; StatusOf and the setters check for that.
    std::shared_ptr<Data::ConsentStatusController> consentStatusController;
    std::vector<ConsentType> consentTypeValues;
    // One entry per view name, sorted by PriorityOf once CreateViewsInfos is done.
    std::vector<ViewInfo> consentViewsInfo;
    // Union of the masks of all entries in consentViewsInfo; Ask refuses a request with any bit
    // outside it.
    ConsentType supportedConsentTypes = ConsentType::None;
    std::optional<ViewInfo> consentConfigurationView;
    Event<ConsentType, ConsentStatus> consentStatusChanged;
    engine::Subscription controllerChanged;
    bool deinitialized = false;  ///< a request still waiting for its store when the service stops asks nothing
};

namespace {

// The views and status stores the "consent" node may name, the platform's identifier store among them.
const auto registration =
    RegisterService<ConsentService>()
        .ConfigNode<Configuration::ConsentConfigNode>()
        .Factory<IConsentView, PrivacyPolicyView>(PrivacyTypes::kPrivacyPolicyView)
        .Factory<IConsentView, AdvertisingIdentifierConsentView>(PrivacyTypes::kAdvertisingIdentifierConsentView)
        .Factory<Data::IConsentStatusData, Data::PreferenceStoreConsentStatusData>(
            PrivacyTypes::kPreferenceStoreConsentStatusData)
        .Factory<Data::IConsentStatusData, Data::DataServiceConsentStatusData>(
            PrivacyTypes::kDataServiceConsentStatusData)
        .Factory<Data::IAdvertisingIdentifierStatusData, PlatformAdvertisingIdentifierStatusData>(
            PrivacyTypes::kPlatformAdvertisingIdentifierStatusData);

using State = ConsentService::State;
using ViewInfo = ConsentService::ViewInfo;

// More arguments than the logger's short forms take; the caller's site keeps its log category.
template <std::size_t N>
void ErrorFormat(std::string_view format, const LogArg (&args)[N], Log::Site site = Log::Site::current()) {
    Log::ErrorFormat(format, std::span<const LogArg>(args, N), site);
}
template <std::size_t N>
void InfoFormat(std::string_view format, const LogArg (&args)[N], Log::Site site = Log::Site::current()) {
    Log::InfoFormat(format, std::span<const LogArg>(args, N), site);
}

// Ranks a mask by its most urgent type: Analytics with AdvertisingIdentifier gives 1, since
// Analytics stands at index 1. A mask with no listed type gives 5, the array size, and sorts last.
std::size_t PriorityOf(ConsentType mask) {
    for (std::size_t i = 0; i < ConsentService::ConsentPriority.size(); ++i)
        if (HasAny(mask, ConsentService::ConsentPriority[i])) return i;
    return ConsentService::ConsentPriority.size();
}

// Entries are shared by name; a name that names no view type gives none.
ViewInfo* FindOrCreateEntry(std::vector<ViewInfo>& entries, const std::string& typeName) {
    for (auto& entry : entries)
        if (entry.typeName == typeName) return &entry;
    if (!NamedFactories<IConsentView>::Contains(typeName)) {
        ErrorFormat("{0} consent view type '{1}' not found. Check '{2}'.",
                    {"ConsentService", typeName, "ConsentConfigNode"});
        return nullptr;
    }
    // The pointer is good only until the next insertion or sort, as either may move the entries;
    // callers use it at once.
    return &entries.emplace_back(ViewInfo{typeName, ConsentType::None});
}

// Merges the configured types by view name, sorts the entries, then picks the management view. Two
// configurations that name one view for Analytics and Profiling become a single entry with both
// bits, so that view is shown once for both.
void CreateViewsInfos(State& state, const Configuration::ConsentConfigNode& configNode) {
    const auto& configurations = configNode.consentTypeViewConfigurations;
    for (const auto& configuration :
         configurations.value_or(std::vector<Configuration::ConsentTypeViewConfiguration>{})) {
        if (configuration.consentViewTypeName.empty()) continue;
        if (ViewInfo* entry = FindOrCreateEntry(state.consentViewsInfo, configuration.consentViewTypeName)) {
            entry->consentTypes |= configuration.consentType;
            // Reached only when the view name is known, so a type whose view is missing stays
            // unsupported and Ask rejects it early.
            state.supportedConsentTypes |= configuration.consentType;
        }
    }
    // Sorting waits until the masks are complete, because a later configuration can raise an
    // entry's rank. Entries of equal rank keep their configured order.
    std::stable_sort(
        state.consentViewsInfo.begin(), state.consentViewsInfo.end(),
        [](const ViewInfo& a, const ViewInfo& b) { return PriorityOf(a.consentTypes) < PriorityOf(b.consentTypes); });
    const std::string& management = configNode.consentManagementViewTypeName;
    if (management.empty()) return;
    auto listed = std::find_if(state.consentViewsInfo.begin(), state.consentViewsInfo.end(),
                               [&](const ViewInfo& entry) { return entry.typeName == management; });
    if (listed != state.consentViewsInfo.end()) {
        // A copy, not a pointer into the list, so it does not depend on where the entries are
        // stored.
        state.consentConfigurationView = *listed;
        return;
    }
    // A scratch list keeps a management-only view out of consentViewsInfo, where Ask would treat
    // it as a view to show. Its mask stays None, and an unknown name leaves
    // consentConfigurationView empty.
    std::vector<ViewInfo> own;
    if (ViewInfo* entry = FindOrCreateEntry(own, management)) state.consentConfigurationView = *entry;
}

// Without a controller each type counts as undecided.
ConsentStatus StatusOf(const State& state, ConsentType type) {
    return state.consentStatusController ? state.consentStatusController->GetConsentStatus(type)
                                         : ConsentStatus::Unknown;
}

// Has an entry for each type in consentTypeValues, which is what lets StatesOf use at() without a
// missing key.
Snapshot TakeSnapshot(const State& state) {
    Snapshot snapshot;
    for (ConsentType type : state.consentTypeValues) snapshot[type] = StatusOf(state, type);
    return snapshot;
}

std::vector<ConsentState> StatesOf(const State& state, const Snapshot& snapshot, ConsentType mask) {
    std::vector<ConsentState> states;
    for (ConsentType type : state.consentTypeValues)
        if (HasAny(mask, type)) states.push_back({type, snapshot.at(type)});
    return states;
}

engine::Task<> WaitForStorage(const State& state) {
    auto controller = state.consentStatusController;  // kept alive while it is awaited
    if (controller) co_await controller->WaitForInitialization();
}

// A result that succeeded without a list of states logs only the heading.
void LogResult(ConsentType mask, const std::string& viewName, const ConsentViewResult& result) {
    std::string text = "ConsentService AskForConsentAsync for type " + ToString(mask) + " using view " + viewName +
                       ". Result is ";
    if (result.Succeeded()) {
        for (const ConsentState& state : result.ConsentsStates.value_or(std::vector<ConsentState>{}))
            text += "\n" + ToString(state.consentType) + " : " + ToString(state.consentStatus);
    } else {
        text += "an error: '" + result.Error + "'.";
    }
    Log::Info(text);
}

// Stores and announces the decisions that differ from the snapshot, then saves once for the whole
// batch. The arguments are taken by value because the coroutine may be suspended in the save after
// its caller's variables have changed.
engine::Task<> ApplyConsentStatusChange(std::shared_ptr<State> state, Snapshot previous,
                                        std::vector<ConsentState> current) {
    bool changed = false;
    for (const ConsentState& decided : current) {
        auto before = previous.find(decided.consentType);
        const ConsentStatus old = before == previous.end() ? ConsentStatus::Unknown : before->second;
        // An unchanged answer causes no write, event or save.
        if (decided.consentStatus == old) continue;
        const std::string type = ToString(decided.consentType), from = ToString(old),
                          to = ToString(decided.consentStatus);
        InfoFormat("{0} {1} consent type '{2}' status changed from '{3}' to '{4}'.",
                   {"ConsentService", "ApplyConsentStatusChange", type, from, to});
        if (state->consentStatusController)
            state->consentStatusController->SetConsentStatus(decided.consentType, decided.consentStatus);
        // Keeps the comparison current within the batch: if two views return the same new status
        // for one type, the first is applied and the second is skipped as equal.
        previous[decided.consentType] = decided.consentStatus;
        // Raised after the controller has been updated, so a handler that calls GetConsentStatus
        // does not read the state from before the change.
        state->consentStatusChanged.Raise(decided.consentType, decided.consentStatus);
        changed = true;
    }
    if (changed && state->consentStatusController) {
        // The local copy holds the controller through the save, even if State is given another one
        // meanwhile.
        auto controller = state->consentStatusController;
        co_await controller->SaveConsentStatuses();
    }
}

// Creates a fresh view for each showing and checks it against the entry's whole mask. The entry is
// taken by reference, so the caller must keep it alive until the task ends; Ask does so with its
// own list.
engine::Task<ConsentViewResult> ShowView(const ViewInfo& entry, ConsentType requested,
                                         std::vector<ConsentState> states) {
    std::unique_ptr<IConsentView> view = NamedFactories<IConsentView>::Create(entry.typeName);
    // Bits configured for the view that it does not claim. With an entry of Analytics and
    // AdvertisingIdentifier on a view that supports only AdvertisingIdentifier, Analytics is left
    // and the showing is refused. A view that could not be created lacks the entry's whole mask.
    const ConsentType lacking = view ? entry.consentTypes & ~view->SupportedConsentTypes() : entry.consentTypes;
    if (lacking != ConsentType::None) {
        const std::string lacks = ToString(lacking), asked = ToString(requested);
        ErrorFormat(
            "{0} {1} '{2}' does not support consent types '{3}'. Asking for consent type '{4}' failed. Fix "
            "configuration in '{5}'.",
            {"ConsentService", "AskForConsentAsync", entry.typeName, lacks, asked, "ConsentConfigNode"});
        co_return ConsentViewResult(std::string("Configuration error. Invalid consent type for view."));
    }
    // Awaited here rather than handing the task on, because the view is owned by this frame and
    // must live until Show has finished.
    co_return co_await view->Show(std::move(states));
}

engine::Task<ConsentViewResult> Ask(std::shared_ptr<State> state, ConsentType consentType) {
    // One unsupported bit refuses the whole request: asking for Analytics and Profiling when only
    // Analytics is supported leaves Profiling, and no view appears.
    const ConsentType unsupported = consentType & ~state->supportedConsentTypes;
    if (unsupported != ConsentType::None) {
        const std::string bits = ToString(unsupported), supported = ToString(state->supportedConsentTypes);
        ErrorFormat(
            "{0} {1} unable to ask for consent of type '{2}'. Supported consent types are '{3}'. Configure consent "
            "views for missing types in '{4}'.",
            {"ConsentService", "AskForConsentAsync", bits, supported, "ConsentConfigNode"});
        co_return ConsentViewResult(std::string("Unable to ask for consent. Unsupported consent type."));
    }
    co_await WaitForStorage(*state);
    // Taken after the store is ready and before the first view, so all views of this request start
    // from the same statuses and the final comparison uses them too.
    const Snapshot snapshot = TakeSnapshot(*state);
    std::vector<ConsentState> collected;
    const std::vector<ViewInfo> entries = state->consentViewsInfo;  // a request keeps the views it started with
    for (const ViewInfo& entry : entries) {
        // Any overlap selects the entry, and it is then shown for its full mask: a request for
        // Analytics alone also puts Profiling to the user when one view covers both.
        if (!HasAny(entry.consentTypes, consentType)) continue;
        const std::string mask = ToString(entry.consentTypes);
        InfoFormat("{0} {1} for type {2} using view {3}.",
                   {"ConsentService", "AskForConsentAsync", mask, entry.typeName});
        ConsentViewResult result =
            co_await ShowView(entry, consentType, StatesOf(*state, snapshot, entry.consentTypes));
        LogResult(entry.consentTypes, entry.typeName, result);
        if (!result.Succeeded()) co_return result;  // decisions of earlier views in this request are dropped
        for (const ConsentState& decided : result.ConsentsStates.value_or(std::vector<ConsentState>{}))
            collected.push_back(decided);
    }
    // Passes a copy of the decisions, since the list is moved into the result on the next line.
    co_await ApplyConsentStatusChange(state, snapshot, collected);
    co_return ConsentViewResult(std::move(collected));
}

// The types the node's views ask for on their own; all of them when the node lists no views.
ConsentType AutomaticTypes(const Configuration::ConsentConfigNode& configNode) {
    if (!configNode.consentTypeViewConfigurations) return ConsentType::All;
    ConsentType automatic = ConsentType::None;
    // Skips configurations without a view name just as CreateViewsInfos does, so they do not add
    // types that no view could ask for.
    for (const auto& configuration : *configNode.consentTypeViewConfigurations)
        if (configuration.askForConsentAutomatically && !configuration.consentViewTypeName.empty())
            automatic |= configuration.consentType;
    return automatic;
}

// Takes what it needs of the configuration before it waits: the node belongs to the core.
engine::Task<> AskForConsentAutomatically(std::shared_ptr<State> state, ConsentType automatic) {
    Log::InfoFormat("{0} {1}", "ConsentService", "AskForConsentAutomatically");
    co_await WaitForStorage(*state);
    // Deinitialize may have run during the wait and cleared the views; going on would only end in
    // an unsupported-type error.
    if (state->deinitialized) co_return;
    ConsentType toAsk = ConsentType::None;
    // Narrows the request to undecided types: with PrivacyPolicy and Analytics automatic and
    // Analytics already decided, only PrivacyPolicy is asked for. If nothing is left, no view
    // opens.
    for (ConsentType type : state->consentTypeValues)
        if (HasAny(automatic, type) && StatusOf(*state, type) == ConsentStatus::Unknown) toAsk |= type;
    if (toAsk != ConsentType::None) co_await Ask(state, toAsk);
}

// Shows the management view on the user's demand, whatever has been decided so far, and applies
// its answers the same way as Ask.
engine::Task<ConsentViewResult> OpenManagement(std::shared_ptr<State> state) {
    if (!state->consentConfigurationView)
        co_return ConsentViewResult(std::string("Configuration consent view is not configured."));
    const Snapshot snapshot = TakeSnapshot(*state);
    std::unique_ptr<IConsentView> view =
        NamedFactories<IConsentView>::Create(state->consentConfigurationView->typeName);
    if (!view) co_return ConsentViewResult(std::string("Configuration consent view is not configured."));
    // Passes the states of all types rather than the entry's mask, which is None for a view
    // configured only for management.
    ConsentViewResult result = co_await view->Show(StatesOf(*state, snapshot, ConsentType::All));
    if (result.Succeeded())
        co_await ApplyConsentStatusChange(state, snapshot, result.ConsentsStates.value_or(std::vector<ConsentState>{}));
    co_return result;
}

}  // namespace

ConsentService::ConsentService() : state_(std::make_shared<State>()) {
    state_->consentTypeValues.assign(kSingleConsentTypes.begin(), kSingleConsentTypes.end());
}

bool ConsentService::Initialize() {
    state_->deinitialized = false;
    const auto* configNode = Core::Config().Get<Configuration::ConsentConfigNode>();
    // Reports success so that a missing node does not count as a failed start; without a
    // controller, statuses read as Unknown and SetConsentStatus does nothing.
    if (!configNode) return true;  // the core has logged that the node is missing
    state_->consentStatusController =
        std::make_shared<Data::ConsentStatusController>(configNode->consentStatusDataTypeName);
    // The handler captures a plain pointer on purpose: State owns this subscription, so a
    // shared_ptr here would form a cycle and keep State alive until the subscription is reset.
    state_->controllerChanged = state_->consentStatusController->ConsentStatusChanged().Subscribe(
        [state = state_.get()](ConsentType type, ConsentStatus status) {
            state->consentStatusChanged.Raise(type, status);
        });
    CreateViewsInfos(*state_, *configNode);
    // Comes last because the request reads the controller and the views set up above. The
    // automatic types are worked out now, while the node is at hand.
    automaticRequest_ = AskForConsentAutomatically(state_, AutomaticTypes(*configNode));
    return true;
}

// Stops new requests by emptying the views and the supported mask, and leaves the controller in
// place, so status queries still answer. A request already showing views goes on with its own copy
// of the entries. Clearing the list also lets a later Initialize build it from empty.
void ConsentService::Deinitialize() {
    state_->deinitialized = true;
    state_->consentViewsInfo.clear();
    state_->supportedConsentTypes = ConsentType::None;
    state_->consentConfigurationView.reset();
    state_->controllerChanged.Reset();
}

Event<ConsentType, ConsentStatus>& ConsentService::ConsentStatusChanged() { return state_->consentStatusChanged; }

ConsentStatus ConsentService::GetConsentStatus(ConsentType consentType) {
    // Several types can have different statuses, so a mask has no single answer and gets Unknown
    // with a warning.
    if (!IsSingle(consentType)) {
        Log::WarningFormat("{0} {1} invalid '{2}'. {1} method does not support '{2}' parameter in form of bitmask.",
                           "ConsentService", "GetConsentStatus", "consentType");
        return ConsentStatus::Unknown;
    }
    return StatusOf(*state_, consentType);
}

void ConsentService::SetConsentStatus(ConsentType consentType, ConsentStatus consentStatus) {
    if (!state_->consentStatusController) return;
    // Splits a mask into single types, as the controller takes one at a time: Analytics with
    // Profiling makes two calls with the same status.
    for (ConsentType type : state_->consentTypeValues)
        if (HasAny(consentType, type)) state_->consentStatusController->SetConsentStatus(type, consentStatus);
}

engine::Task<ConsentViewResult> ConsentService::AskForConsentAsync(ConsentType consentType) {
    // Passes the shared State instead of the service, so the returned task stays valid if the
    // service is destroyed first.
    return Ask(state_, consentType);
}

engine::Task<ConsentViewResult> ConsentService::OpenConsentManagementAsync() { return OpenManagement(state_); }

}  // namespace Talvik::Privacy
