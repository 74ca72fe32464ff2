/*
 * Decides whether a preferences file can be used as a store, and renames one that cannot. Check
 * looks at the kind of file, then at integrity and table layout through a read-only connection,
 * and last at the format byte in the raw header; the first problem found becomes the verdict. Bad
 * means the file itself is unusable, Failed that it could not be examined. MoveAside renames the
 * database and its companion files together under an unused name. Both work on the file at rest,
 * so they have to run before a store connection is opened.
 */
#include "engine/PreferenceStoreCheck.h"

#include <sqlite3.h>

#include <array>
#include <cctype>
#include <chrono>
#include <ctime>
#include <fstream>
#include <strings.h>
#include <system_error>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;
using Verdict = PreferenceStoreCheck::Verdict;
using Outcome = PreferenceStoreCheck::Outcome;

// SQLite finds these files by adding the suffix to the database name, so a renamed database keeps
// its journal only if they are renamed to match.
constexpr std::array<const char*, 2> kCompanions = {"-wal", "-shm"};

struct Column {
    std::string name;
    std::string type;
    bool notNull = false;
    bool primaryKey = false;
};

// The layout the store's statements rely on: text keys that are the primary key, the type tag,
// and a value column without affinity so that every value keeps its exact form.
const std::array<Column, 3> kColumns = {{
    {"key", "TEXT", true, true},
    {"type", "INTEGER", true, false},
    {"value", "", false, false},
}};

// These two codes speak about the contents. Others, such as SQLITE_CANTOPEN for a file without
// read permission, may pass, and must not cause a save to be moved aside.
bool Damaged(int rc) { return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT; }

Verdict FromError(sqlite3* db, int rc) {
    return {Damaged(rc) ? Outcome::Bad : Outcome::Failed, db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc)};
}

std::string Text(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text != nullptr ? text : "";
}

// Runs `sql` and hands each row to `row`; a failure becomes the verdict.
template <class Row>
Verdict Query(sqlite3* db, const char* sql, Row row) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    // A failed prepare leaves no statement, so there is nothing to finalize.
    if (rc != SQLITE_OK) return FromError(db, rc);
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) row(statement);
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE ? Verdict{} : FromError(db, rc);
}

// The argument 1 stops the check at the first problem, which is enough for a verdict. A sound file
// gives the single row "ok"; no row at all leaves the text empty and counts as damage.
Verdict CheckIntegrity(sqlite3* db) {
    std::string first;
    Verdict verdict = Query(db, "PRAGMA integrity_check(1)", [&](sqlite3_stmt* s) { first = Text(s, 0); });
    if (verdict.outcome != Outcome::Sound) return verdict;
    if (first != "ok") return {Outcome::Bad, "damaged: " + first};
    return {};
}

std::string Describe(const Column& c) {
    return c.name + " " + (c.type.empty() ? "(no type)" : c.type) + (c.notNull ? " NOT NULL" : "") +
           (c.primaryKey ? " PRIMARY KEY" : "");
}

Verdict CheckColumns(const std::vector<Column>& columns) {
    // Columns are compared by position. A different count settles it before the loop, which
    // therefore cannot index past kColumns. Names must match exactly while types ignore case, so
    // "text" passes for "TEXT" but a column "Key" does not pass for "key".
    bool same = columns.size() == kColumns.size();
    for (std::size_t i = 0; same && i < columns.size(); ++i) {
        const Column& want = kColumns[i];
        const Column& have = columns[i];
        same = have.name == want.name && strcasecmp(have.type.c_str(), want.type.c_str()) == 0 &&
               have.notNull == want.notNull && have.primaryKey == want.primaryKey;
    }
    if (same) return {};
    std::string found;
    for (const Column& c : columns) found += (found.empty() ? "" : ", ") + Describe(c);
    return {Outcome::Bad, "its preferences table has another layout (" + found + ")"};
}

// SQLite opens a file of a later format version read-only, and the store would lose every change.
Verdict CheckFormat(const fs::path& file) {
    constexpr std::size_t kWriteVersion = 18;  // the header byte of the format needed to write
    std::ifstream in(file, std::ios::binary);
    // Nineteen bytes are read, so that offset 18 is the last of them.
    std::array<char, kWriteVersion + 1> header{};
    if (!in.read(header.data(), header.size())) return {};  // an empty file: a new database
    const auto version = static_cast<unsigned char>(header[kWriteVersion]);
    // 1 stands for the rollback journal and 2 for WAL. The cast to unsigned keeps a byte above 127
    // from turning negative and slipping under the limit.
    if (version > 2) return {Outcome::Bad, "it has a newer file format (" + std::to_string(version) + ") that cannot be written"};
    return {};
}

Verdict CheckSchema(sqlite3* db) {
    std::string type;
    Verdict verdict = Query(db, "SELECT type FROM sqlite_schema WHERE name = 'preferences'",
                            [&](sqlite3_stmt* s) { type = Text(s, 0); });
    if (verdict.outcome != Outcome::Sound || type.empty()) return verdict;  // no table yet: it gets made
    if (type != "table") return {Outcome::Bad, "\"preferences\" is a " + type + ", not a table"};
    std::vector<Column> columns;
    // Fields 1, 2, 3 and 5 are name, type, not-null and place in the primary key, where 0 means
    // not part of it. Unlike table_info, table_xinfo also lists hidden and generated columns, so
    // an extra one of those is noticed too.
    verdict = Query(db, "PRAGMA table_xinfo(preferences)", [&](sqlite3_stmt* s) {
        columns.push_back({Text(s, 1), Text(s, 2), sqlite3_column_int(s, 3) != 0, sqlite3_column_int(s, 5) != 0});
    });
    if (verdict.outcome != Outcome::Sound) return verdict;
    return CheckColumns(columns);
}

// "immutable" reads the main file without locks, shared memory or journal replay.
std::string FileUri(const fs::path& file) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    // Bytes with a meaning in a URI are written as hex: a '?' in a folder name is 63, so 63 >> 4
    // gives 3 and 63 & 15 gives F, making "%3F". Left as it is, it would end the path and start
    // the parameters.
    for (unsigned char c : fs::absolute(file).string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    return uri + "?immutable=1";
}

// The digits have a fixed width from year to second, so names sort by time. The 16 characters fit
// the buffer with room to spare.
std::string UtcStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

fs::path Sibling(const fs::path& file, const char* suffix) { return fs::path(file.string() + suffix); }

// Looks at the link itself rather than its target, so a dangling link also counts as taken. The
// companion names must be free as well, because the rename would replace whatever is there.
bool Taken(const fs::path& kept) {
    std::error_code ec;
    if (fs::exists(fs::symlink_status(kept, ec))) return true;
    for (const char* companion : kCompanions) {
        if (fs::exists(fs::symlink_status(Sibling(kept, companion), ec))) return true;
    }
    return false;
}

fs::path FreeName(const fs::path& file) {
    const std::string base = file.string() + ".unreadable-" + UtcStamp();
    fs::path kept = base;
    // The first try has no number, so a second file moved within the same second ends in "-2".
    for (int n = 2; Taken(kept); ++n) kept = base + "-" + std::to_string(n);
    return kept;
}

}  // namespace

Verdict PreferenceStoreCheck::Check(const fs::path& file) {
    std::error_code ec;
    // Something exists at the path but does not lead to a regular file: a folder, say, or a link
    // whose target is gone.
    if (fs::exists(fs::symlink_status(file, ec)) && !fs::is_regular_file(fs::status(file, ec))) {
        return {Outcome::Bad, "it is not a file"};
    }
    // A missing file gets the same empty verdict as a sound one, and the store will create it.
    if (!fs::exists(file, ec)) return {};
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(FileUri(file).c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    Verdict verdict = rc == SQLITE_OK ? CheckIntegrity(db) : FromError(db, rc);
    if (verdict.outcome == Outcome::Sound) verdict = CheckSchema(db);
    // SQLite hands out a handle even for most failed opens, so it is closed on both paths; closing
    // null does nothing.
    sqlite3_close_v2(db);
    if (verdict.outcome == Outcome::Sound) verdict = CheckFormat(file);
    return verdict;
}

fs::path PreferenceStoreCheck::MoveAside(const fs::path& file, std::string& error) {
    const fs::path kept = FreeName(file);
    std::error_code ec;
    fs::rename(file, kept, ec);
    if (ec) {
        error = "cannot rename it to " + kept.string() + ": " + ec.message();
        return {};
    }
    for (const char* companion : kCompanions) {
        const fs::path from = Sibling(file, companion);
        // Companions are often absent, as SQLite removes them when the last connection closes
        // normally.
        if (!fs::exists(fs::symlink_status(from, ec))) continue;
        fs::rename(from, Sibling(kept, companion), ec);
        // A journal left beside the new store would be replayed into it.
        if (ec && !fs::remove(from, ec)) {
            error = "cannot move or remove " + from.string() + ": " + ec.message();
            return {};
        }
    }
    return kept;
}

}  // namespace engine
