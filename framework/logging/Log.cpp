/*
 * Creates the process-wide logger on first use and forwards the facade's calls to it. A write gets
 * the logger from TryInstance, asks whether the call site is suppressed before any message is
 * built, and then logs. On the thread that is building the logger, TryInstance gives null: entries
 * go straight to the engine output, display queries answer yes and configuration changes do
 * nothing. Other threads that need the logger meanwhile wait on the creation mutex until it is
 * published.
 */
#include "framework/logging/Log.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "framework/logging/EngineOutput.h"
#include "framework/logging/Logger.h"
#include "framework/logging/LoggerOutputInitializer.h"

namespace Talvik {
namespace {

using FilteredLogger::Logger;

// Never destroyed: entries may come from static destructors at exit.
std::atomic<Logger*> instance{nullptr};
// This flag only answers IsConstructing, from any thread. The thread-local one below stops
// re-entry, because other threads must wait for the logger instead of getting null.
std::atomic<bool> constructing{false};
thread_local bool constructingOnThisThread = false;

std::mutex& creationMutex() {
    static std::mutex m;
    return m;
}

[[gnu::noinline]] Logger* CreateInstance() {
    // Must come before the lock: a loader that logs on this thread would otherwise lock a mutex
    // the thread already holds.
    if (constructingOnThisThread) return nullptr;
    std::lock_guard lock(creationMutex());
    // Second check, now under the lock: a thread that waited here finds the logger built by
    // another and must not create a second one.
    if (Logger* logger = instance.load(std::memory_order_acquire)) return logger;
    constructingOnThisThread = true;
    constructing = true;
    auto* logger = new Logger(FilteredLogger::LoggerOutputInitializer::CreateLoaders());
    constructing = false;
    constructingOnThisThread = false;
    // Stored only once the constructor has finished. The release pairs with the acquire loads, so
    // a thread that sees the pointer also sees the complete object.
    instance.store(logger, std::memory_order_release);
    return logger;
}

// Null while this thread is constructing the logger (its loaders must not re-enter).
Logger* TryInstance() {
    Logger* logger = instance.load(std::memory_order_acquire);
    return logger ? logger : CreateInstance();
}

void WriteToEngine(LogForms::Severity severity, LogForms::Priority priority, LogForms::Context context,
                   std::string_view text) {
    FilteredLogger::EngineOutput().Log(text, priority, severity, context);
}

}  // namespace

namespace LogForms {

void Write(Severity severity, Priority priority, Context context, std::string_view message, const Site& site) {
    if (Logger* logger = TryInstance()) {
        if (!logger->IsSuppressed(severity, priority, site)) logger->Log(message, priority, severity, context, site);
        return;
    }
    WriteToEngine(severity, priority, context, message);
}

void Write(Severity severity, Priority priority, Context context, FilteredLogger::MessageBuilderRef build,
           const Site& site) {
    if (Logger* logger = TryInstance()) {
        if (!logger->IsSuppressed(severity, priority, site)) logger->Log(build, priority, severity, context, site);
        return;
    }
    // Without a logger there is no filter to ask, so the builder runs at once.
    WriteToEngine(severity, priority, context, build());
}

void Write(Severity severity, Priority priority, Context context, std::span<const LogArg> args,
           std::string_view format, const Site& site) {
    Logger* logger = TryInstance();
    // Tested before MessageArgs::With, so a suppressed entry does not even set up its message
    // object.
    if (logger && logger->IsSuppressed(severity, priority, site)) return;
    auto message = FilteredLogger::MessageArgs::With(format, args);
    if (logger) return logger->LogFormat(message, priority, severity, context, site);
    WriteToEngine(severity, priority, context, message.GetMessage());
}

}  // namespace LogForms

// Priority 0 is also what the Info, Warning and Error forms pass when the caller gives none, so
// both judge the same entry.
bool Log::CanDisplayLog(Severity severity, Site site) { return CanDisplayLog(Priority{0}, severity, site); }

bool Log::CanDisplayLog(Priority priority, Severity severity, Site site) {
    Logger* logger = TryInstance();
    // Yes without a logger, in line with Write, which then sends the entry out unfiltered.
    return !logger || logger->CanDisplayLog(priority, severity, site);
}

bool Log::CanDisplayLog(const FilteredLogger::ILoggerOutputConfig& config, Severity severity, Site site) {
    return CanDisplayLog(config, Priority{0}, severity, site);
}

bool Log::CanDisplayLog(const FilteredLogger::ILoggerOutputConfig& config, Priority priority, Severity severity,
                        Site site) {
    Logger* logger = TryInstance();
    return !logger || logger->CanDisplayLog(config, priority, severity, site);
}

void Log::AddConfig(std::shared_ptr<const FilteredLogger::ILoggerOutputConfig> config, const Site& site) {
    if (Logger* logger = TryInstance()) logger->AddConfig(std::move(config), site);
}

void Log::RemoveConfig(const FilteredLogger::ILoggerOutputConfig& config, const Site& site) {
    if (Logger* logger = TryInstance()) logger->RemoveConfig(config, site);
}

bool Log::AutogenerateCategories() {
    Logger* logger = TryInstance();
    return logger && logger->AutogenerateCategories();
}

void Log::SetAutogenerateCategories(bool value) {
    if (Logger* logger = TryInstance()) logger->SetAutogenerateCategories(value);
}

bool Log::IsCreated() { return instance.load(std::memory_order_acquire) != nullptr; }
bool Log::IsConstructing() { return constructing.load(); }
FilteredLogger::Logger& Log::Instance() {
    if (Logger* logger = TryInstance()) return *logger;
    // A loader asked for the logger that it is helping to build: there is none to give yet.
    std::fputs("Log::Instance() was called while this thread builds the logger (from one of its config "
               "loaders); loaders must not use the logging facade.\n",
               stderr);
    std::abort();
}

}  // namespace Talvik
