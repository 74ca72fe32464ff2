#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

/// Typed key-value store in one SQLite file, one row per key. Every change is committed before the
/// call returns, so a killed process loses nothing already set. Main thread only; errors are
/// logged, never thrown.
class PreferenceStore {
public:
    /// Opens or creates `file` and its folder; logs an error and returns nullptr when it can't.
    /// A file that fails the integrity or schema check is moved aside (with its journal) under a
    /// time-stamped name, which is logged, and a fresh store takes its place. The check reads the
    /// file as it lies on disk, so no other connection may have it open (one game per data folder).
    static std::unique_ptr<PreferenceStore> Open(const std::filesystem::path& file);

    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;
    /// Detaches itself from `Preferences` if it is the current store.
    ~PreferenceStore();

    /// Each setter is one committed transaction (a journal append, no flush to disk).
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    /// A getter returns `defaultValue` when the key is absent or holds another type.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    /// Nothing when the key is absent, holds another type or a number outside the int range.
    std::optional<int> TryGetInt(std::string_view key) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;

    bool HasKey(std::string_view key) const;
    /// Copies the value of `from`, whatever its type, to `to`; false when `from` is absent.
    bool CopyKey(std::string_view from, std::string_view to);
    void DeleteKey(std::string_view key);
    void DeleteAll();
    /// Folds the journal into the main file and flushes both to disk (blocks for the flush).
    void Save();

    const std::filesystem::path& File() const { return file_; }
    /// Where a bad file found at open was moved; empty when the file was sound.
    const std::filesystem::path& KeptFile() const { return keptFile_; }
    /// Changes that could not be written since the store was opened. Only the first is logged.
    std::uint64_t FailedWrites() const { return failedWrites_; }

private:
    struct CloseDatabase {
        void operator()(sqlite3* db) const noexcept;
    };
    struct FinalizeStatement {
        void operator()(sqlite3_stmt* statement) const noexcept;
    };
    /// Borrows a prepared statement; resets it and drops its bindings when leaving the scope.
    struct ResetStatement {
        void operator()(sqlite3_stmt* statement) const noexcept;
    };
    using Database = std::unique_ptr<sqlite3, CloseDatabase>;
    using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;
    using Cursor = std::unique_ptr<sqlite3_stmt, ResetStatement>;

    enum class Type : int { Int = 1, Float = 2, String = 3 };

    PreferenceStore(std::filesystem::path file, Database db);
    static Database OpenDatabase(const std::filesystem::path& file);
    bool Prepare();
    Statement Compile(const char* sql);

    template <class BindValue>
    void Upsert(std::string_view key, Type type, BindValue bindValue);
    Cursor Find(std::string_view key, Type type) const;
    /// Steps a bound statement unless binding already failed; returns the first error.
    static int Step(const Cursor& cursor, int bindResult);
    void LogFailure(std::string_view action, std::string_view key) const;
    void LogFailure(std::string_view action) const;
    void WriteFailed(std::string_view action);

    std::filesystem::path file_;
    std::filesystem::path keptFile_;
    std::uint64_t failedWrites_ = 0;
    // Declared before the statements so that they are finalized before the connection closes.
    Database db_;
    Statement upsert_;
    Statement select_;
    Statement exists_;
    Statement copy_;
    Statement delete_;
    Statement deleteAll_;
};

}  // namespace engine
