#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/PreferenceStore.h"

namespace engine {

/// The game's preferences, routed to the current `PreferenceStore`. Main thread only. Without a
/// store, getters return their defaults and changes are dropped with one logged error.
class Preferences {
public:
    /// Puts the changes of one game event into one transaction of the current store, joining an
    /// open one (see `PreferenceStore::Transaction`); does nothing without a store. A scope inside
    /// a function, never kept across a frame or a wait.
    class Batch {
    public:
        /// `change` names the event in the report of changes that were not saved.
        explicit Batch(std::string_view change);
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        std::optional<PreferenceStore::Transaction> transaction_;
    };

    /// Non-owning; the engine sets it at start-up. A store detaches itself when destroyed.
    static void SetStore(PreferenceStore* store);
    static PreferenceStore* Store();
    /// Where the engine keeps its store: `<persistent data>/preferences.sqlite3`.
    static std::filesystem::path DefaultFile();

    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);

    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    /// Nothing when the key is absent, holds another type or a number outside the int range.
    static std::optional<int> TryGetInt(std::string_view key);

    static bool HasKey(std::string_view key);
    /// Copies the value of `from`, whatever its type, to `to`; false when `from` is absent.
    static bool CopyKey(std::string_view from, std::string_view to);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    static void Save();

private:
    /// The current store, or nullptr after logging (once until a store is set) that there is none.
    static PreferenceStore* StoreForChange(std::string_view action);
};

}  // namespace engine
