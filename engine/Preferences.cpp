/*
 * Static front for whichever store was last set: reads and writes go straight to that one pointer,
 * which this code does not own. Changes fetch the pointer through StoreForChange, which also
 * reports a missing store, while reads and batches test it themselves and stay silent. SetStore
 * therefore has to run before any change that should be kept.
 */
#include "engine/Preferences.h"

#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/PreferenceStore.h"

namespace engine {
namespace {

PreferenceStore* current = nullptr;
bool reportedMissingStore = false;

}  // namespace

// Without a store transaction_ stays empty. Otherwise it is tied to the store that is current now,
// so a later SetStore does not move an open batch to the new one.
Preferences::Batch::Batch(std::string_view change) {
    if (current != nullptr) transaction_.emplace(*current, change);
}

void Preferences::SetStore(PreferenceStore* store) {
    current = store;
    // Clearing the flag, even when the store is set to nullptr, lets the next loss be logged
    // again.
    reportedMissingStore = false;
}

PreferenceStore* Preferences::Store() { return current; }

std::filesystem::path Preferences::DefaultFile() {
    return std::filesystem::path(Application::persistentDataPath()) / "preferences.sqlite3";
}

// Save counts as a change too. With no store, SetInt followed by SetFloat logs one error, naming
// SetInt.
PreferenceStore* Preferences::StoreForChange(std::string_view action) {
    if (current == nullptr && !reportedMissingStore) {
        reportedMissingStore = true;
        Debug::LogError("Preferences: no store is open; " + std::string(action) + " and later changes are lost");
    }
    return current;
}

void Preferences::SetInt(std::string_view key, int value) {
    if (auto* store = StoreForChange("SetInt")) store->SetInt(key, value);
}

void Preferences::SetFloat(std::string_view key, float value) {
    if (auto* store = StoreForChange("SetFloat")) store->SetFloat(key, value);
}

void Preferences::SetString(std::string_view key, std::string_view value) {
    if (auto* store = StoreForChange("SetString")) store->SetString(key, value);
}

int Preferences::GetInt(std::string_view key, int defaultValue) {
    return current != nullptr ? current->GetInt(key, defaultValue) : defaultValue;
}

float Preferences::GetFloat(std::string_view key, float defaultValue) {
    return current != nullptr ? current->GetFloat(key, defaultValue) : defaultValue;
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) {
    return current != nullptr ? current->GetString(key, defaultValue) : std::string(defaultValue);
}

std::optional<int> Preferences::TryGetInt(std::string_view key) {
    // Having no store looks the same to the caller as an absent key.
    return current != nullptr ? current->TryGetInt(key) : std::nullopt;
}

bool Preferences::HasKey(std::string_view key) { return current != nullptr && current->HasKey(key); }

bool Preferences::CopyKey(std::string_view from, std::string_view to) {
    auto* store = StoreForChange("CopyKey");
    // Also false when no store is set.
    return store != nullptr && store->CopyKey(from, to);
}

void Preferences::DeleteKey(std::string_view key) {
    if (auto* store = StoreForChange("DeleteKey")) store->DeleteKey(key);
}

void Preferences::DeleteAll() {
    if (auto* store = StoreForChange("DeleteAll")) store->DeleteAll();
}

void Preferences::Save() {
    if (auto* store = StoreForChange("Save")) store->Save();
}

}  // namespace engine
