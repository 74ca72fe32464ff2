/*
 * Keeps typed preferences in a SQLite table, using statements that are compiled once at open and
 * then reused. Open checks the file on disk, moves a bad one aside, connects, configures journal
 * and table, and compiles the statements last, since they need the table. Changes go through Write
 * and typed reads through Find; both work on a compiled statement borrowed by a Cursor, which
 * resets it afterwards. Begin and End turn nested Transaction scopes into one BEGIN and COMMIT,
 * sharing with Write the depth, the event's key list and the refused flag. Failed writes are
 * counted and named in the refused list.
 */
#include "engine/PreferenceStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <cassert>
#include <limits>
#include <system_error>
#include <utility>

#include "engine/Debug.h"
#include "engine/PreferenceStoreCheck.h"
#include "engine/Preferences.h"

namespace engine {
namespace {

// The value column declares no type, so SQLite keeps an integer, a double or a text just as it was
// bound. The layout must stay in step with kColumns in PreferenceStoreCheck.cpp: if they differ,
// the next open judges the file bad and moves it aside.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS preferences ("
    "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID";

// Rows are tiny and each set rewrites one leaf page into the journal, so small pages cut the bytes
// written per set (about 1.5x the sets per second of 4 KiB pages). Only new files take it.
constexpr const char* kPageSize = "PRAGMA page_size=1024";

// Another game instance may hold the write lock for a moment; wait rather than fail the set.
constexpr int kBusyTimeoutMs = 2000;

// The text is not escaped, so the result belongs in messages; keys and values reach SQL as bound
// parameters instead.
std::string Quoted(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out.append("'").append(text).append("'");
    return out;
}

void LogOpenFailure(const std::filesystem::path& file, std::string_view reason) {
    Debug::LogError("Preferences: cannot open " + Quoted(file.string()) + ": " + std::string(reason));
}

void LogKeptAside(const std::filesystem::path& file, const std::filesystem::path& kept, std::string_view reason) {
    Debug::LogError("Preferences: the saved game " + Quoted(file.string()) + " cannot be used (" + std::string(reason) +
                    "). It was kept as " + Quoted(kept.string()) +
                    " and a new, empty save was started. To go back to the old one, quit and rename it to " +
                    Quoted(file.filename().string()) + ".");
}

int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // A default-constructed view has no data pointer, which SQLite would store as NULL.
    const char* data = text.data() != nullptr ? text.data() : "";
    // SQLITE_STATIC makes SQLite keep the pointer without copying, so the text must stay alive
    // until the bindings are cleared. The callers' Cursor does that before the caller's view can
    // go away. The explicit size means the view needs no terminating zero.
    return sqlite3_bind_text64(statement, index, data, text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

bool Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// Returns the journal mode the file ended up in, or an empty string on error.
std::string EnableWal(sqlite3* db) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA journal_mode=WAL", -1, &raw, nullptr) != SQLITE_OK) return {};
    std::string mode;
    if (sqlite3_step(raw) == SQLITE_ROW) {
        // The text belongs to the statement and is freed by the finalize below, so it is copied
        // first.
        const unsigned char* text = sqlite3_column_text(raw, 0);
        if (text != nullptr) mode = reinterpret_cast<const char*>(text);
    }
    sqlite3_finalize(raw);
    return mode;
}

// WAL with synchronous=NORMAL: a commit is an append to the journal without fsync, which a killed
// process cannot undo; only a power cut may drop the last commits (the file stays consistent).
bool Configure(sqlite3* db, const std::filesystem::path& file) {
    // The page size is fixed once the file is in WAL mode.
    if (!Exec(db, kPageSize)) {
        LogOpenFailure(file, sqlite3_errmsg(db));
        return false;
    }
    std::string mode = EnableWal(db);
    if (mode.empty()) {
        LogOpenFailure(file, sqlite3_errmsg(db));
        return false;
    }
    // SQLite reports a refused switch by returning the mode still in effect, not an error. The
    // store works in that mode too, so this is a warning and the open goes on.
    if (mode != "wal") {
        Debug::LogWarning("Preferences: " + Quoted(file.string()) + " cannot use WAL, journal mode is " + mode);
    }
    // The timeout and the synchronous level belong to the connection, not to the file, so they are
    // set again at every open.
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    if (!Exec(db, "PRAGMA synchronous=NORMAL") || !Exec(db, kCreateTable)) {
        LogOpenFailure(file, sqlite3_errmsg(db));
        return false;
    }
    return true;
}

}  // namespace

void PreferenceStore::CloseDatabase::operator()(sqlite3* db) const noexcept { sqlite3_close_v2(db); }

void PreferenceStore::FinalizeStatement::operator()(sqlite3_stmt* statement) const noexcept {
    sqlite3_finalize(statement);
}

// The compiled statements are shared by all calls, so each must be handed back ready for the next.
// An unreset SELECT would also keep its read transaction open and hold up a checkpoint, and a
// binding left behind would point at text the caller may have freed.
void PreferenceStore::ResetStatement::operator()(sqlite3_stmt* statement) const noexcept {
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
}

PreferenceStore::Database PreferenceStore::OpenDatabase(const std::filesystem::path& file) {
    sqlite3* raw = nullptr;
    // NOMUTEX turns off SQLite's own locking of the connection, which relies on the store being
    // used from one thread at a time.
    int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    Database db(raw);  // SQLite hands out a handle even when opening fails
    if (rc != SQLITE_OK) {
        // The message lives in the handle, so it is read before the return closes it. The handle
        // is null if SQLite could not even allocate it, and then the text comes from the code
        // alone.
        LogOpenFailure(file, raw != nullptr ? sqlite3_errmsg(raw) : sqlite3_errstr(rc));
        return nullptr;
    }
    return db;
}

std::unique_ptr<PreferenceStore> PreferenceStore::Open(const std::filesystem::path& file) {
    std::error_code error;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
    if (error) {
        LogOpenFailure(file, "cannot create its folder: " + error.message());
        return nullptr;
    }
    // This has to come before OpenDatabase: the check reads the main file without locks, and a bad
    // file must be renamed while no connection of ours holds it.
    const PreferenceStoreCheck::Verdict verdict = PreferenceStoreCheck::Check(file);
    // Failed means the file could not be examined, which says nothing about its contents, so it
    // stays where it is and no store is opened.
    if (verdict.outcome == PreferenceStoreCheck::Outcome::Failed) {
        LogOpenFailure(file, verdict.reason);
        return nullptr;
    }
    std::filesystem::path kept;
    if (verdict.outcome == PreferenceStoreCheck::Outcome::Bad) {
        std::string moveError;
        kept = PreferenceStoreCheck::MoveAside(file, moveError);
        // An empty path is how MoveAside reports failure. Going on would open the bad file itself
        // or put a new store beside an old journal.
        if (kept.empty()) {
            LogOpenFailure(file, verdict.reason + ", and " + moveError);
            return nullptr;
        }
        LogKeptAside(file, kept, verdict.reason);
    }
    // After a move the path is vacant, and the CREATE flag makes a fresh file there.
    Database db = OpenDatabase(file);
    if (!db || !Configure(db.get(), file)) return nullptr;
    std::unique_ptr<PreferenceStore> store(new PreferenceStore(file, std::move(db)));
    store->keptFile_ = std::move(kept);
    if (!store->Prepare()) return nullptr;
    return store;
}

PreferenceStore::PreferenceStore(std::filesystem::path file, Database db)
    : file_(std::move(file)), db_(std::move(db)) {}

PreferenceStore::~PreferenceStore() {
    assert(depth_ == 0 && "a transaction outlived its store");
    // A newer store may have been set in the meantime, so the global pointer is cleared only if it
    // still points here. This runs before the members go, while the connection is still open.
    if (Preferences::Store() == this) Preferences::SetStore(nullptr);
}

PreferenceStore::Transaction::Transaction(PreferenceStore& store, std::string_view change) : store_(store) {
    store_.Begin(change);
}

PreferenceStore::Transaction::~Transaction() { store_.End(); }

std::string PreferenceStore::RefusedChange::Describe() const {
    std::string text = change;
    // The first key opens the bracket and later ones follow a comma; a lone change has no keys and
    // gets no bracket.
    for (std::size_t i = 0; i < keys.size(); ++i) text.append(i == 0 ? " (" : ", ").append(keys[i]);
    if (!keys.empty()) text += ")";
    return text;
}

std::string PreferenceStore::RefusedSummary() const {
    std::string text;
    std::uint64_t named = 0;
    for (const RefusedChange& change : refused_) {
        if (!text.empty()) text += "; ";
        text += change.Describe();
        if (change.times > 1) text += " " + std::to_string(change.times) + " times";
        named += change.times;
    }
    // Refusals whose name no longer fitted are in the total but not in the list. With 16 names
    // refused once each and 18 failed writes, this adds "; and 2 more".
    if (named < failedWrites_) text += "; and " + std::to_string(failedWrites_ - named) + " more";
    return text;
}

// Only the outermost scope starts a transaction and gives the event its name; the names of nested
// scopes are dropped. Two nested scopes take the depth 0, 1, 2 and back 1, 0, with BEGIN on the
// first step up and COMMIT on the last step down.
void PreferenceStore::Begin(std::string_view change) {
    if (depth_++ > 0) return;
    open_ = {std::string(change), {}, 1};
    // If BEGIN fails the scope still runs, but Write then refuses each change in it, since
    // executing them would commit them one by one.
    openRefused_ = !Exec(db_.get(), "BEGIN");
    if (openRefused_) LogFirstFailure("start " + std::string(change));
}

void PreferenceStore::End() {
    assert(depth_ > 0 && "a transaction ended twice");
    if (--depth_ > 0) return;
    // A refused event skips COMMIT and goes on to the rollback, which also undoes the writes that
    // succeeded before the refusal.
    if (!openRefused_ && Exec(db_.get(), "COMMIT")) return;
    if (!openRefused_) LogFirstFailure("save " + open_.Describe());
    // Some errors roll back by themselves; otherwise nothing of the event may stay half-written.
    if (sqlite3_get_autocommit(db_.get()) == 0) Exec(db_.get(), "ROLLBACK");
    // An event that tried to write nothing lost nothing, so it is not counted. The moved-from
    // open_ is filled anew by the next outermost Begin.
    if (!open_.keys.empty()) Refuse(std::move(open_));
}

// Repeats are merged when both the name and the key list match, in the same order: keys A, B and
// keys B, A make two entries. Once the list is full, a new name raises just the total.
void PreferenceStore::Refuse(RefusedChange change) {
    failedWrites_ += 1;
    auto same = std::ranges::find_if(refused_, [&](const RefusedChange& known) {
        return known.change == change.change && known.keys == change.keys;
    });
    if (same != refused_.end()) {
        same->times += 1;
    } else if (refused_.size() < kMaxRefusedNames) {
        refused_.push_back(std::move(change));
    }
}

template <class Execute>
bool PreferenceStore::Write(const std::string& action, std::string_view key, Execute execute) {
    if (depth_ > 0) {
        // The key is noted before the refusal check, so the report also names keys whose write was
        // dropped without being tried. A key written twice in one event is listed once.
        if (std::ranges::find(open_.keys, key) == open_.keys.end()) open_.keys.emplace_back(key);
        // Written alone, the rest of a refused event would store half of it.
        if (openRefused_) return false;
    }
    if (execute() == SQLITE_DONE) {
        // Inside a transaction the hook runs before the commit; for a lone write SQLite has
        // already committed when the step returns SQLITE_DONE.
        if (afterWrite_) afterWrite_(key);
        return true;
    }
    LogFirstFailure(action);
    if (depth_ > 0) {
        // The failure marks the whole event, which End counts once. A lone write has no End to do
        // so and is counted here.
        openRefused_ = true;
    } else {
        Refuse({action, {}, 1});
    }
    return false;
}

// Compiling resolves table and column names, so Configure must have created the table already. The
// results are tested together at the end, so each statement that fails gets its own log line.
bool PreferenceStore::Prepare() {
    upsert_ = Compile(
        "INSERT INTO preferences (key, type, value) VALUES (?1, ?2, ?3) "
        "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value");
    // Matching on the type as well makes a key stored under another type look absent, which gives
    // the getters their default.
    select_ = Compile("SELECT value FROM preferences WHERE key = ?1 AND type = ?2");
    exists_ = Compile("SELECT 1 FROM preferences WHERE key = ?1");
    // "WHERE true" tells the parser that ON CONFLICT is not a join constraint.
    copy_ = Compile(
        "INSERT INTO preferences (key, type, value) SELECT ?2, type, value FROM preferences WHERE key = ?1 AND true "
        "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value");
    delete_ = Compile("DELETE FROM preferences WHERE key = ?1");
    deleteAll_ = Compile("DELETE FROM preferences");
    return upsert_ && select_ && exists_ && copy_ && delete_ && deleteAll_;
}

PreferenceStore::Statement PreferenceStore::Compile(const char* sql) {
    sqlite3_stmt* raw = nullptr;
    // The persistent flag tells SQLite that the statement will be kept for long. On failure raw
    // stays null, and Prepare sees an empty Statement.
    if (sqlite3_prepare_v3(db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr) != SQLITE_OK) {
        LogOpenFailure(file_, sqlite3_errmsg(db_.get()));
    }
    return Statement(raw);
}

void PreferenceStore::SetInt(std::string_view key, int value) {
    Upsert(key, Type::Int, [value](sqlite3_stmt* s) { return sqlite3_bind_int(s, 3, value); });
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
    // Widening a float to double is exact, so GetFloat gets the same number back when it narrows
    // it.
    Upsert(key, Type::Float, [value](sqlite3_stmt* s) { return sqlite3_bind_double(s, 3, value); });
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    Upsert(key, Type::String, [value](sqlite3_stmt* s) { return BindText(s, 3, value); });
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    return TryGetInt(key).value_or(defaultValue);
}

std::optional<int> PreferenceStore::TryGetInt(std::string_view key) const {
    Cursor row = Find(key, Type::Int);
    // A file edited by hand may hold any 64-bit number, or text, under an int key.
    if (!row || sqlite3_column_type(row.get(), 0) != SQLITE_INTEGER) return std::nullopt;
    const sqlite3_int64 value = sqlite3_column_int64(row.get(), 0);
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(value);
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    Cursor row = Find(key, Type::Float);
    if (!row) return defaultValue;
    // SQLite stores a bound NaN as NULL.
    if (sqlite3_column_type(row.get(), 0) == SQLITE_NULL) return std::numeric_limits<float>::quiet_NaN();
    return static_cast<float>(sqlite3_column_double(row.get(), 0));
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    Cursor row = Find(key, Type::String);
    if (!row) return std::string(defaultValue);
    // The text is fetched before its size because fetching may convert the value, and the size
    // refers to the converted form. Both are used before the Cursor resets the statement, which
    // would invalidate the pointer.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row.get(), 0));
    auto size = static_cast<std::size_t>(sqlite3_column_bytes(row.get(), 0));
    return text != nullptr ? std::string(text, size) : std::string();
}

bool PreferenceStore::HasKey(std::string_view key) const {
    Cursor cursor(exists_.get());
    int rc = BindText(cursor.get(), 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_step(cursor.get());
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) LogFailure("read", key);
    return rc == SQLITE_ROW;
}

bool PreferenceStore::CopyKey(std::string_view from, std::string_view to) {
    Cursor cursor(copy_.get());
    const bool written = Write("copy " + Quoted(from) + " to " + Quoted(to), to, [&] {
        int rc = BindText(cursor.get(), 1, from);
        if (rc == SQLITE_OK) rc = BindText(cursor.get(), 2, to);
        return Step(cursor, rc);
    });
    // The statement also succeeds when the source key is absent, but then it selects no row and
    // changes none, so the count tells the two apart.
    return written && sqlite3_changes(db_.get()) > 0;
}

// Deleting an absent key counts as a successful write.
void PreferenceStore::DeleteKey(std::string_view key) {
    Cursor cursor(delete_.get());
    Write("delete " + Quoted(key), key, [&] { return Step(cursor, BindText(cursor.get(), 1, key)); });
}

void PreferenceStore::DeleteAll() {
    Cursor cursor(deleteAll_.get());
    // There is nothing to bind, so the bind result is passed as OK. "every key" stands in for a
    // key in the event's list and in the hook.
    Write("delete every key", "every key", [&] { return Step(cursor, SQLITE_OK); });
}

void PreferenceStore::Save() {
    // With synchronous=NORMAL a checkpoint flushes the journal first and the main file after it.
    int logFrames = 0;
    int copiedFrames = 0;
    int rc = sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, &logFrames, &copiedFrames);
    if (rc != SQLITE_OK) {
        LogFailure("flush the saved game to disk");
    } else if (copiedFrames < logFrames) {
        Debug::LogWarning("Preferences: " + Quoted(file_.string()) + " was only partly flushed to disk (" +
                          std::to_string(copiedFrames) + " of " + std::to_string(logFrames) +
                          " journal pages); another program is reading it");
    }
}

template <class BindValue>
void PreferenceStore::Upsert(std::string_view key, Type type, BindValue bindValue) {
    // The Cursor lives in this function rather than in the lambda, so the statement is reset only
    // after Write has read the error message.
    Cursor cursor(upsert_.get());
    Write("save " + Quoted(key), key, [&] {
        int rc = BindText(cursor.get(), 1, key);
        if (rc == SQLITE_OK) rc = sqlite3_bind_int(cursor.get(), 2, static_cast<int>(type));
        if (rc == SQLITE_OK) rc = bindValue(cursor.get());
        return Step(cursor, rc);
    });
}

PreferenceStore::Cursor PreferenceStore::Find(std::string_view key, Type type) const {
    Cursor cursor(select_.get());
    int rc = BindText(cursor.get(), 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(cursor.get(), 2, static_cast<int>(type));
    if (rc == SQLITE_OK) rc = sqlite3_step(cursor.get());
    // The row's values are readable only until the statement is reset, so the Cursor is handed to
    // the caller, who must let go of it before the same statement is used again.
    if (rc == SQLITE_ROW) return cursor;
    if (rc != SQLITE_DONE) LogFailure("read", key);
    return {};
}

int PreferenceStore::Step(const Cursor& cursor, int bindResult) {
    // Passing a bind error through keeps a half-bound statement from running, which would write
    // NULL for the missing parameters.
    return bindResult == SQLITE_OK ? sqlite3_step(cursor.get()) : bindResult;
}

void PreferenceStore::LogFailure(std::string_view action, std::string_view key) const {
    LogFailure(std::string(action) + " " + Quoted(key));
}

void PreferenceStore::LogFailure(std::string_view action) const {
    Debug::LogError("Preferences: could not " + std::string(action) + ": " + sqlite3_errmsg(db_.get()));
}

void PreferenceStore::LogFirstFailure(std::string_view action) {
    // A store that cannot be written fails every change; one line says so, the count says how much.
    if (loggedFailure_) return;
    loggedFailure_ = true;
    Debug::LogError("Preferences: could not " + std::string(action) + " in " + Quoted(file_.string()) + ": " +
                    sqlite3_errmsg(db_.get()) +
                    ". Progress from now on may not be kept; make the file and its folder writable and start again.");
}

}  // namespace engine
