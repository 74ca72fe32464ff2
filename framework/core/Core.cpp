#include "framework/core/Core.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/Application.h"
#include "framework/core/CurrentExceptionText.h"
#include "framework/core/ServiceRegistry.h"
#include "framework/core/ServicesFacadeConfigNode.h"
#include "framework/logging/Log.h"

namespace Talvik {

// Synchronous services do not report by callback; the core writes their flag itself after starting
// or stopping them.
struct CoreServiceAccess {
    static void SetInitialized(CoreService& service, bool value) { service.initialized_ = value; }
};

namespace {

// Held by `unique_ptr` in `State`, so the raw pointers in `order`, `stopping` and pending reports
// stay valid when the entry list grows.
struct Entry {
    ServiceDescription description;
    ServiceDescription::Instance instance;
    bool failed = false;
};

// `None` comes first because the map in `Visit` creates missing marks with the value zero.
enum class Mark { None, Visiting, Done };

struct State {
    std::vector<std::unique_ptr<Entry>> entries;  // install order
    bool isInitializing = false, isInitialized = false, isDeinitializing = false, isShuttingDown = false;
    bool clearOnShutDown = false;
    Notification willInitialize{"Core.WillInitialize"}, initializationSucceeded{"Core.InitializationSucceeded"},
        initializationFailed{"Core.InitializationFailed"}, willDeinitialize{"Core.WillDeinitialize"},
        deinitialized{"Core.Deinitialized"};
    std::optional<Configuration> config;

    std::uint64_t run = 0;        // a report from an older run is ignored
    std::vector<Entry*> order;    // initialisation order of the current or last run
    // Index into `order` of the service being started; it moves on once that service's result is
    // recorded.
    std::size_t next = 0;
    // `waiting` means an asynchronous service has not reported, `pumping` that the loop is already
    // on the stack, and `fatalFailure` that this run will end as failed.
    bool waiting = false, pumping = false, fatalFailure = false;
    std::vector<Core::InitializeCallback> initCallbacks;

    // Used as a stack: services are taken from the back, last started first.
    std::vector<Entry*> stopping;
    std::vector<Core::DeinitializeCallback> deinitCallbacks;
};

State& state() {
    // Built on first use, so it exists even when a static initializer elsewhere is the first to
    // call the core.
    static State s;
    return s;
}

Entry* FindEntry(std::type_index slot) {
    for (auto& e : state().entries)
        if (e->description.slot.type == slot) return e.get();
    return nullptr;
}

const std::string& NameOf(const Entry& e) { return e.description.typeName; }

// A caller's callback is not allowed to unwind through the core or stop the other callbacks.
template <class Callback, class... Args>
void RunCallback(Callback& callback, Args... args) {
    if (!callback) return;
    try {
        callback(args...);
    } catch (...) {
        Log::ErrorFormat("A core callback threw: {0}", CurrentExceptionText());
    }
}

// ---- planning ----

struct Plan {
    std::vector<Entry*> order;
    std::vector<std::string> problems;
};

// Collects the installed services that must come before `e`, without duplicates. A missing one is
// skipped here; `MakePlan` reports it if it was required, while a missing `initializeAfter` entry
// is no problem.
std::vector<Entry*> Dependencies(const Entry& e) {
    std::vector<Entry*> deps;
    for (const auto* list : {&e.description.required, &e.description.initializeAfter})
        for (const ServiceRef& ref : *list)
            if (Entry* dep = FindEntry(ref.type); dep && std::find(deps.begin(), deps.end(), dep) == deps.end())
                deps.push_back(dep);
    return deps;
}

// Depth-first walk that appends a service after its dependencies: if A requires B and B requires
// C, the order becomes C, B, A. `path` holds the services being visited, from the outermost
// inwards.
void Visit(Entry* e, std::map<Entry*, Mark>& marks, std::vector<Entry*>& path, Plan& plan) {
    if (marks[e] == Mark::Done) return;
    if (marks[e] == Mark::Visiting) {
        std::string cycle;
        // Starts at the repeated service, leaving out those that merely lead to the cycle: with
        // the path A, B, C and C depending on B, the text reads "B -> C -> B".
        for (auto it = std::find(path.begin(), path.end(), e); it != path.end(); ++it) cycle += NameOf(**it) + " -> ";
        plan.problems.push_back("Services depend on each other in a cycle: " + cycle + NameOf(*e) + ".");
        return;
    }
    marks[e] = Mark::Visiting;
    path.push_back(e);
    for (Entry* dep : Dependencies(*e)) Visit(dep, marks, path, plan);
    path.pop_back();
    marks[e] = Mark::Done;
    plan.order.push_back(e);
}

// Gathers the problems instead of stopping at the first, so one attempt logs them together.
// Visiting in install order keeps that order for services that do not depend on one another.
Plan MakePlan() {
    Plan plan;
    for (auto& e : state().entries)
        for (const ServiceRef& ref : e->description.required)
            if (!FindEntry(ref.type))
                plan.problems.push_back("Service '" + NameOf(*e) + "' requires '" + ref.name + "', which is not installed.");
    std::map<Entry*, Mark> marks;
    std::vector<Entry*> path;
    for (auto& e : state().entries) Visit(e.get(), marks, path, plan);
    return plan;
}

// ---- initialisation ----

bool IgnoresFailureOf(const Entry& e) {
    auto* node = Core::Config().Get<ServicesFacadeConfigNode>();
    if (!node) return false;
    const auto& ignored = node->ignoredInitializationFailureTypes;
    // Matches the configured entries against the service's `typeName`, so the spelling must be
    // identical.
    return std::find(ignored.begin(), ignored.end(), NameOf(e)) != ignored.end();
}

void RecordResult(Entry& e, bool success) {
    e.failed = !success;
    if (success) return;
    // A fatal failure does not end the run at once: the remaining services are still tried, and
    // `Pump` turns the flag into the final result.
    if (e.description.failCoreOnFailure && !IgnoresFailureOf(e)) {
        state().fatalFailure = true;
        Log::ErrorFormat("Service '{0}' failed to initialize; the core cannot start.", NameOf(e));
    } else {
        Log::WarningFormat("Service '{0}' failed to initialize.", NameOf(e));
    }
}

// The callbacks are taken first: one that a handler adds by starting a new run belongs to that run.
void FinishInitialization(bool success) {
    State& s = state();
    auto callbacks = std::exchange(s.initCallbacks, {});
    // Both flags are settled before the notification, so handlers already see the outcome. After a
    // failure, services that did start keep running, and the next run accepts them as they are.
    s.isInitializing = false;
    s.isInitialized = success;
    (success ? s.initializationSucceeded : s.initializationFailed).Raise();
    for (auto& callback : callbacks) RunCallback(callback, success);
}

// Looks at `required` alone: a failed service named in `initializeAfter` affects the order but
// does not hold this one back. A missing owner means that creating the dependency threw.
const Entry* FailedRequirement(const Entry& e) {
    for (const ServiceRef& ref : e.description.required)
        if (Entry* dep = FindEntry(ref.type);
            dep && (dep->failed || !dep->instance.owner || !dep->instance.owner->IsInitialized()))
            return dep;
    return nullptr;
}

// The service still starts: its own start decides what it can do without the node.
void CheckConfigNode(const Entry& e) {
    const ServiceDescription& d = e.description;
    if (!d.findConfigNode || d.findConfigNode(Core::Config())) return;
    const std::string shortName = d.typeName.substr(d.typeName.rfind('.') + 1);
    Log::ErrorFormat("'{0}' is not set up. This is required for {1} to work.", d.configNodeName, shortName);
}

bool RunSync(Entry& e) {
    try {
        return e.instance.sync->Initialize();
    } catch (...) {
        Log::ErrorFormat("Service '{0}' threw while initializing: {1}", NameOf(e), CurrentExceptionText());
        return false;
    }
}

void Pump();

void StartNext() {
    State& s = state();
    Entry& e = *s.order[s.next];
    if (e.instance.owner && e.instance.owner->IsInitialized()) {  // still running from an earlier run
        RecordResult(e, true);
        ++s.next;
        return;
    }
    if (const Entry* dep = FailedRequirement(e)) {
        Log::ErrorFormat("Service '{0}' was not initialized because the service it requires, '{1}', did not start.",
                         NameOf(e), NameOf(*dep));
        RecordResult(e, false);
        ++s.next;
        return;
    }
    if (!e.instance.owner) {  // its creation threw, which was logged
        RecordResult(e, false);
        ++s.next;
        return;
    }
    CheckConfigNode(e);
    if (e.instance.sync) {
        bool ok = RunSync(e);
        CoreServiceAccess::SetInitialized(*e.instance.sync, ok);
        RecordResult(e, ok);
        ++s.next;
        return;
    }
    s.waiting = true;
    e.instance.async->Initialize([run = s.run, entry = &e](bool ok) {
        State& st = state();
        if (run != st.run || !st.isInitializing) return;
        RecordResult(*entry, ok);
        st.waiting = false;
        ++st.next;
        Pump();
    });
}

// Clears `pumping` however the pump is left, so a later run is never shut out.
class PumpingScope {
public:
    explicit PumpingScope(State& s) : s_(s) { s_.pumping = true; }
    ~PumpingScope() { s_.pumping = false; }
    PumpingScope(const PumpingScope&) = delete;
    PumpingScope& operator=(const PumpingScope&) = delete;

private:
    State& s_;
};

// Loops instead of recursing, so services that report at once do not deepen the stack. A run
// started by a handler or callback of the one finishing is carried on by the same loop.
void Pump() {
    State& s = state();
    if (s.pumping) return;
    PumpingScope scope(s);
    while (s.isInitializing && !s.waiting) {
        // With no services installed this holds immediately, and the run succeeds.
        if (s.next == s.order.size()) FinishInitialization(!s.fatalFailure);
        else StartNext();
    }
}

void CreateInstances() {
    for (auto& e : state().entries) {
        e->failed = false;
        // An instance left from an earlier run is used again. One whose creation threw has no
        // owner, so it is tried again on the next run.
        if (e->instance.owner) continue;
        try {
            e->instance = e->description.create();
        } catch (...) {
            Log::ErrorFormat("Service '{0}' could not be created: {1}", NameOf(*e), CurrentExceptionText());
        }
    }
}

// ---- deinitialisation ----

void FinishDeinitialization() {
    State& s = state();
    // Cleared before the notification, so `Initialize` no longer refuses a handler on the ground
    // that the core is stopping.
    s.isDeinitializing = false;
    s.isInitialized = false;
    s.deinitialized.Raise();
    if (s.isShuttingDown && s.clearOnShutDown)
        for (auto& e : s.entries) e->instance = {};
    s.isShuttingDown = false;
    // Taken out before they run, so a callback that calls `Deinitialize` again adds to a new list.
    auto callbacks = std::move(s.deinitCallbacks);
    s.deinitCallbacks.clear();
    for (auto& callback : callbacks) RunCallback(callback);
}

// Stops one service and continues with the next, directly after a synchronous one or from the
// report of an asynchronous one. The entry is popped first, so each step works on a shorter list.
void StopNext() {
    State& s = state();
    if (s.stopping.empty()) return FinishDeinitialization();
    Entry* e = s.stopping.back();
    s.stopping.pop_back();
    if (e->instance.sync) {
        try {
            // An exception is logged and the service still counts as stopped, so one failure does
            // not keep the others running.
            e->instance.sync->Deinitialize();
        } catch (...) {
            Log::ErrorFormat("Service '{0}' threw while deinitializing: {1}", NameOf(*e), CurrentExceptionText());
        }
        CoreServiceAccess::SetInitialized(*e->instance.sync, false);
        return StopNext();
    }
    e->instance.async->Deinitialize([] { StopNext(); });
}

void AbortInitialization() {
    State& s = state();
    if (!s.isInitializing) return;
    // Makes the pending report of the service being started void before the waiting callers are
    // told of the failure.
    ++s.run;
    s.waiting = false;
    FinishInitialization(false);
}

}  // namespace

void Core::Install(ServiceDescription description) {
    State& s = state();
    // Replacing a running or starting instance would pull it from under the core's own loops.
    if (IsInitializing() || IsInitialized() || IsDeinitializing()) {
        Log::ErrorFormat("Service '{0}' cannot be installed while the core is running.", description.typeName);
        return;
    }
    if (Entry* existing = FindEntry(description.slot.type)) {
        // The entry keeps its address and its place in the install order. Its old instance is
        // dropped, so the next run creates one from the new description.
        existing->description = std::move(description);
        existing->instance = {};
        return;
    }
    s.entries.push_back(std::make_unique<Entry>(Entry{std::move(description), {}, false}));
}

void Core::UninstallAll() {
    if (IsInitializing() || IsInitialized() || IsDeinitializing()) {
        Log::Error("Core services cannot be uninstalled while the core is running.");
        return;
    }
    state().entries.clear();
    // `order` points into the entries just destroyed and must be emptied with them.
    state().order.clear();
}

void* Core::FindService(std::type_index slot) {
    Entry* e = FindEntry(slot);
    // Null when nothing is installed under the type or its instance has not been created. It does
    // not check whether the service has finished initializing.
    return e ? e->instance.slot : nullptr;
}

void Core::InstallRegistered() {
    for (const ServiceDescription* description : ServiceRegistry::Global().Services())
        if (!FindEntry(description->slot.type)) Install(*description);
}

void Core::OnApplicationLoad() {
    InstallRegistered();
    auto* node = Config().Get<ServicesFacadeConfigNode>();
    if (node && node->initializeCoreAutomatically) Initialize();
}

void Core::Initialize(InitializeCallback done) {
    State& s = state();
    // Before `isInitialized`, which stays set until the last service has stopped. Only the caller
    // hears of the refusal: no run began, and a handler retrying on failure would be refused again.
    if (s.isDeinitializing) {
        Log::Error("Core cannot initialize while it is deinitializing.");
        RunCallback(done, false);
        return;
    }
    if (s.isInitialized) {
        RunCallback(done, true);
        return;
    }
    // Queued before the check below, so a call made during a run joins it and hears its result.
    s.initCallbacks.push_back(std::move(done));
    if (s.isInitializing) return;
    s.isInitializing = true;
    s.fatalFailure = false;
    ++s.run;
    s.willInitialize.Raise();
    // Loads the configuration before any service is created, if nothing has asked for it yet.
    Config();
    CreateInstances();
    Plan plan = MakePlan();
    if (!plan.problems.empty()) {
        for (const auto& problem : plan.problems) Log::ErrorFormat("Core initialization failed: {0}", problem);
        // With a missing requirement or a cycle, no service is started in this run.
        s.order.clear();
        return FinishInitialization(false);
    }
    s.order = std::move(plan.order);
    s.next = 0;
    s.waiting = false;
    Pump();
}

void Core::Deinitialize(DeinitializeCallback done) {
    State& s = state();
    // A call made while stopping is under way joins it. With nothing to stop, the notifications
    // are still raised and the callback still runs.
    s.deinitCallbacks.push_back(std::move(done));
    if (s.isDeinitializing) return;
    // A service still starting is stopped too: its work may be under way and its report is now void.
    Entry* starting = s.isInitializing && s.waiting ? s.order[s.next] : nullptr;
    if (starting)  // the only trace of a service that never reports
        Log::WarningFormat("Core initialization was abandoned while service '{0}' had not reported.", NameOf(*starting));
    s.isDeinitializing = true;  // first, so that a retry from the abandoned run's failure is refused
    AbortInitialization();
    s.willDeinitialize.Raise();
    // Filled in start order and emptied from the back: A, B, C stop as C, B, A. The service still
    // starting is added by comparison because it does not count as initialized yet.
    s.stopping.clear();
    for (Entry* e : s.order)
        if (e == starting || (e->instance.owner && e->instance.owner->IsInitialized())) s.stopping.push_back(e);
    StopNext();
}

void Core::ShutDown(bool clearServiceInstances, DeinitializeCallback done) {
    State& s = state();
    s.isShuttingDown = true;
    // Once a caller has asked for the instances to be cleared, a second call without that wish
    // does not cancel it.
    s.clearOnShutDown = s.clearOnShutDown || clearServiceInstances;
    Deinitialize([done = std::move(done)]() mutable {
        // Reset after the instances were handled, so a later shutdown starts without the wish.
        state().clearOnShutDown = false;
        RunCallback(done);
    });
}

bool Core::IsInitializing() { return state().isInitializing; }
bool Core::IsInitialized() { return state().isInitialized; }
bool Core::IsDeinitializing() { return state().isDeinitializing; }
bool Core::IsShuttingDown() { return state().isShuttingDown; }

Configuration& Core::Config() {
    State& s = state();
    if (!s.config) {
        // The object exists before loading begins because logging a bad file can lead back here;
        // that inner call then finds it instead of loading again.
        s.config.emplace();
        s.config->LoadFrom(std::filesystem::path(engine::Application::dataPath()) / "config");
    }
    return *s.config;
}

void Core::ReloadConfig() {
    State& s = state();
    // The first use loads the files anyway, so a second load is avoided. Otherwise the same object
    // is loaded again, which keeps pointers to its nodes valid.
    if (!s.config) return (void)Config();
    s.config->LoadFrom(std::filesystem::path(engine::Application::dataPath()) / "config");
}

// These live in the static state, not in a run, so the same objects serve one run after another.
Notification& Core::WillInitialize() { return state().willInitialize; }
Notification& Core::InitializationSucceeded() { return state().initializationSucceeded; }
Notification& Core::InitializationFailed() { return state().initializationFailed; }
Notification& Core::WillDeinitialize() { return state().willDeinitialize; }
Notification& Core::Deinitialized() { return state().deinitialized; }

}  // namespace Talvik
