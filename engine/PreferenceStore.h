#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

/// Typed key-value store in one SQLite file, one row per key. Every change is committed before the
/// call returns, so a killed process loses nothing already set; the changes of one game event are
/// committed together inside a `Transaction`. Main thread only; errors are logged, never thrown.
class PreferenceStore {
public:
    /// Makes the changes of one event, named by `change` ("mission 3 completed"), one commit: a
    /// killed process or a full disk keeps all of them or none. Scopes nest and join the outermost,
    /// which commits when it ends, so every change inside reaches the operating system then; reads
    /// inside see the pending changes. One refused change drops the rest of the scope unwritten
    /// and counts the event once among the refused changes. Never keep one across a frame.
    class Transaction {
    public:
        Transaction(PreferenceStore& store, std::string_view change);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;

    private:
        PreferenceStore& store_;
    };

    /// A change that was not written: what it was and, for an event, the keys it held.
    struct RefusedChange {
        std::string change;
        std::vector<std::string> keys;
        std::uint64_t times = 1;
        /// "mission 3 completed (MissionsData, WORKER_UNITS)"; "save 'MONEY'" for a lone set.
        std::string Describe() const;
    };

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
    /// Changes that could not be written since the store was opened (an event counts once). Only
    /// the first is logged.
    std::uint64_t FailedWrites() const { return failedWrites_; }
    /// The refused changes by name, in the order first refused, each with how often; the first
    /// `kMaxRefusedNames` distinct names only (`FailedWrites` counts all).
    const std::vector<RefusedChange>& RefusedChanges() const { return refused_; }
    static constexpr std::size_t kMaxRefusedNames = 16;
    /// The refused changes in one line, "mission 3 completed (MissionsData, WORKER_UNITS) 2 times;
    /// save 'MONEY'", and how many more there were past the names kept; empty when none.
    std::string RefusedSummary() const;

    /// Called after every write statement that succeeded, with its key; lets a test stop the
    /// process between two writes of one event.
    void SetAfterWrite(std::function<void(std::string_view key)> afterWrite) { afterWrite_ = std::move(afterWrite); }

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
    /// Runs one write statement (`execute` returns its result code) alone or as part of the open
    /// transaction; false when it was refused.
    template <class Execute>
    bool Write(const std::string& action, std::string_view key, Execute execute);
    void Begin(std::string_view change);
    void End();
    void Refuse(RefusedChange change);
    Cursor Find(std::string_view key, Type type) const;
    /// Steps a bound statement unless binding already failed; returns the first error.
    static int Step(const Cursor& cursor, int bindResult);
    void LogFailure(std::string_view action, std::string_view key) const;
    void LogFailure(std::string_view action) const;
    /// Logs the first failure of the store's life.
    void LogFirstFailure(std::string_view action);

    std::filesystem::path file_;
    std::filesystem::path keptFile_;
    std::uint64_t failedWrites_ = 0;
    bool loggedFailure_ = false;
    std::vector<RefusedChange> refused_;
    int depth_ = 0;               ///< open transaction scopes
    RefusedChange open_;          ///< the outermost scope's event and the keys written in it
    bool openRefused_ = false;    ///< a change of the open transaction failed: the rest is dropped
    std::function<void(std::string_view)> afterWrite_;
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
