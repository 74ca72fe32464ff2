#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class PreferenceStore;

/// The game's preferences, routed to the current `PreferenceStore`. Main thread only. Without a
/// store, getters return their defaults and changes are dropped with one logged error.
class Preferences {
public:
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

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    static void Save();

private:
    /// The current store, or nullptr after logging (once until a store is set) that there is none.
    static PreferenceStore* StoreForChange(std::string_view action);
};

}  // namespace engine
