#pragma once

#include <concepts>
#include <memory>
#include <source_location>
#include <span>
#include <string_view>

#include "framework/logging/LogArg.h"
#include "framework/logging/MessageArgs.h"
#include "framework/logging/MessageBuilderRef.h"
#include "framework/logging/Severity.h"

namespace engine {
class Object;
}

namespace Talvik::FilteredLogger {
class ILoggerOutputConfig;
class Logger;
}  // namespace Talvik::FilteredLogger

namespace Talvik::LogForms {

using FilteredLogger::LogArg;
using FilteredLogger::MessageBuilder;
using FilteredLogger::Priority;
using FilteredLogger::Severity;
using Context = const engine::Object*;
using Site = std::source_location;

/// Any integer except bool; a template so that a literal 0 means priority, not a null context.
template <class P>
concept PriorityValue = std::integral<P> && !std::same_as<P, bool>;

void Write(Severity severity, Priority priority, Context context, std::string_view message, const Site& site);
void Write(Severity severity, Priority priority, Context context, FilteredLogger::MessageBuilderRef build,
           const Site& site);
void Write(Severity severity, Priority priority, Context context, std::span<const LogArg> args,
           std::string_view format, const Site& site);

/// `Log::Info(message [, priority] [, context])`, also with a builder called only for accepting outputs.
template <Severity S>
struct EntryForms {
    void operator()(std::string_view message, Site site = Site::current()) const {
        Write(S, 0, nullptr, message, site);
    }
    template <PriorityValue P>
    void operator()(std::string_view message, P priority, Site site = Site::current()) const {
        Write(S, static_cast<Priority>(priority), nullptr, message, site);
    }
    void operator()(std::string_view message, Context context, Site site = Site::current()) const {
        Write(S, 0, context, message, site);
    }
    template <PriorityValue P>
    void operator()(std::string_view message, P priority, Context context, Site site = Site::current()) const {
        Write(S, static_cast<Priority>(priority), context, message, site);
    }

    template <MessageBuilder F>
    void operator()(F&& build, Site site = Site::current()) const {
        Write(S, 0, nullptr, FilteredLogger::MessageBuilderRef(build), site);
    }
    template <MessageBuilder F, PriorityValue P>
    void operator()(F&& build, P priority, Site site = Site::current()) const {
        Write(S, static_cast<Priority>(priority), nullptr, FilteredLogger::MessageBuilderRef(build), site);
    }
    template <MessageBuilder F>
    void operator()(F&& build, Context context, Site site = Site::current()) const {
        Write(S, 0, context, FilteredLogger::MessageBuilderRef(build), site);
    }
    template <MessageBuilder F, PriorityValue P>
    void operator()(F&& build, P priority, Context context, Site site = Site::current()) const {
        Write(S, static_cast<Priority>(priority), context, FilteredLogger::MessageBuilderRef(build), site);
    }
};

/// `Log::InfoFormat([priority,] [context,] format, one to three arguments or an array)`.
/// Formatting happens only for outputs that accept the entry.
template <Severity S>
struct FormatForms {
    // format, arguments
    void operator()(std::string_view format, LogArg a1, Site site = Site::current()) const {
        Emit(0, nullptr, format, {a1}, site);
    }
    void operator()(std::string_view format, LogArg a1, LogArg a2, Site site = Site::current()) const {
        Emit(0, nullptr, format, {a1, a2}, site);
    }
    void operator()(std::string_view format, LogArg a1, LogArg a2, LogArg a3, Site site = Site::current()) const {
        Emit(0, nullptr, format, {a1, a2, a3}, site);
    }
    void operator()(std::string_view format, std::span<const LogArg> args, Site site = Site::current()) const {
        Write(S, 0, nullptr, args, format, site);
    }

    // priority, format, arguments
    template <PriorityValue P>
    void operator()(P priority, std::string_view format, LogArg a1, Site site = Site::current()) const {
        Emit(priority, nullptr, format, {a1}, site);
    }
    template <PriorityValue P>
    void operator()(P priority, std::string_view format, LogArg a1, LogArg a2, Site site = Site::current()) const {
        Emit(priority, nullptr, format, {a1, a2}, site);
    }
    template <PriorityValue P>
    void operator()(P priority, std::string_view format, LogArg a1, LogArg a2, LogArg a3,
                    Site site = Site::current()) const {
        Emit(priority, nullptr, format, {a1, a2, a3}, site);
    }
    template <PriorityValue P>
    void operator()(P priority, std::string_view format, std::span<const LogArg> args,
                    Site site = Site::current()) const {
        Write(S, static_cast<Priority>(priority), nullptr, args, format, site);
    }

    // context, format, arguments
    void operator()(Context context, std::string_view format, LogArg a1, Site site = Site::current()) const {
        Emit(0, context, format, {a1}, site);
    }
    void operator()(Context context, std::string_view format, LogArg a1, LogArg a2,
                    Site site = Site::current()) const {
        Emit(0, context, format, {a1, a2}, site);
    }
    void operator()(Context context, std::string_view format, LogArg a1, LogArg a2, LogArg a3,
                    Site site = Site::current()) const {
        Emit(0, context, format, {a1, a2, a3}, site);
    }
    void operator()(Context context, std::string_view format, std::span<const LogArg> args,
                    Site site = Site::current()) const {
        Write(S, 0, context, args, format, site);
    }

    // priority, context, format, arguments
    template <PriorityValue P>
    void operator()(P priority, Context context, std::string_view format, LogArg a1,
                    Site site = Site::current()) const {
        Emit(priority, context, format, {a1}, site);
    }
    template <PriorityValue P>
    void operator()(P priority, Context context, std::string_view format, LogArg a1, LogArg a2,
                    Site site = Site::current()) const {
        Emit(priority, context, format, {a1, a2}, site);
    }
    template <PriorityValue P>
    void operator()(P priority, Context context, std::string_view format, LogArg a1, LogArg a2, LogArg a3,
                    Site site = Site::current()) const {
        Emit(priority, context, format, {a1, a2, a3}, site);
    }
    template <PriorityValue P>
    void operator()(P priority, Context context, std::string_view format, std::span<const LogArg> args,
                    Site site = Site::current()) const {
        Write(S, static_cast<Priority>(priority), context, args, format, site);
    }

private:
    template <class P>
    static void Emit(P priority, Context context, std::string_view format, std::initializer_list<LogArg> args,
                     const Site& site) {
        Write(S, static_cast<Priority>(priority), context, std::span<const LogArg>(args.begin(), args.size()),
              format, site);
    }
};

}  // namespace Talvik::LogForms

namespace Talvik {

/// The framework's logging facade. Creates the process-wide logger on first use. A suppressed entry
/// costs a per-call-site cache lookup and allocates nothing; messages are built only when accepted.
class Log {
public:
    using Severity = FilteredLogger::Severity;
    using Priority = FilteredLogger::Priority;
    using Site = std::source_location;

    static constexpr LogForms::EntryForms<Severity::Info> Info{};
    static constexpr LogForms::EntryForms<Severity::Warning> Warning{};
    static constexpr LogForms::EntryForms<Severity::Error> Error{};
    static constexpr LogForms::FormatForms<Severity::Info> InfoFormat{};
    static constexpr LogForms::FormatForms<Severity::Warning> WarningFormat{};
    static constexpr LogForms::FormatForms<Severity::Error> ErrorFormat{};

    /// Whether an entry from the calling code would reach the default output configuration.
    static bool CanDisplayLog(Severity severity, Site site = Site::current());
    static bool CanDisplayLog(Priority priority, Severity severity, Site site = Site::current());
    /// Same against the configuration registered for `config`; yes when it is not registered.
    static bool CanDisplayLog(const FilteredLogger::ILoggerOutputConfig& config, Severity severity,
                              Site site = Site::current());
    static bool CanDisplayLog(const FilteredLogger::ILoggerOutputConfig& config, Priority priority,
                              Severity severity, Site site = Site::current());

    /// The logger's warnings about `config` are categorised under the caller.
    static void AddConfig(std::shared_ptr<const FilteredLogger::ILoggerOutputConfig> config,
                          const Site& site = Site::current());
    static void RemoveConfig(const FilteredLogger::ILoggerOutputConfig& config, const Site& site = Site::current());
    static bool AutogenerateCategories();
    static void SetAutogenerateCategories(bool value);

    /// Whether the logger exists; asking does not create it.
    static bool IsCreated();
    /// True while the logger is being constructed (its loaders run); entries logged then go to the
    /// engine console unfiltered instead of re-entering the construction.
    static bool IsConstructing();
    /// The process-wide logger, created on first use. Not for the loaders that run while it is
    /// built: called from that thread, it reports the fault on standard error and aborts.
    static FilteredLogger::Logger& Instance();
};

}  // namespace Talvik
