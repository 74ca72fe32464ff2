#pragma once

#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <typeindex>

namespace engine {

class Object;

enum class LogType { Log, Warning, Error };

/// The engine's log. Thread-safe; every line goes to each listener and, unless muted, to stderr.
class Debug {
public:
    using Listener = std::function<void(LogType, std::string_view message, const Object* context)>;

    /// RAII registration of a listener. Once this is destroyed the listener is not called again,
    /// and calls under way on other threads have returned (so never drop it from a thread such
    /// a call waits for). Listeners may log and may drop any listening, their own included.
    class [[nodiscard]] Listening {
    public:
        Listening() = default;
        explicit Listening(int id) : id_(id) {}
        Listening(Listening&& other) noexcept : id_(other.id_) { other.id_ = 0; }
        Listening& operator=(Listening&& other) noexcept;
        Listening(const Listening&) = delete;
        Listening& operator=(const Listening&) = delete;
        ~Listening();

    private:
        int id_ = 0;
    };

    static void Log(std::string_view message, const Object* context = nullptr);
    static void LogWarning(std::string_view message, const Object* context = nullptr);
    static void LogError(std::string_view message, const Object* context = nullptr);
    static void Write(LogType type, std::string_view message, const Object* context = nullptr);

    /// The message of `error` for a log line; "unknown exception" for what is no std::exception.
    static std::string Describe(const std::exception_ptr& error);
    /// A type's name as written in code ("outpost::SaveSystem"), for a log line or an error.
    static std::string TypeName(std::type_index type);

    static Listening Listen(Listener listener);
    /// Turns the stderr copy on or off (tests and benchmarks mute it).
    static void SetConsoleEnabled(bool enabled);
    static bool ConsoleEnabled();

private:
    static void Remove(int id);
};

}  // namespace engine
