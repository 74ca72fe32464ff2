/*
 * Checks a preference store kept in an SQLite file, and the static facade that forwards to
 * whichever store is current. Many tests write through one connection, close it and read through
 * another, so they judge what reached the file. Others prepare damaged, foreign or read-only files
 * through raw bytes, direct SQL or permissions, and check what is kept, counted and logged. The
 * facade's current store is shared by the whole process, so its fixture clears it after each test.
 */
#include "engine/PreferenceStore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/ManualClock.h"
#include "engine/Preferences.h"
#include "tests/support/Unprivileged.h"
#include "tests/support/TempFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

/// A fresh directory under the system temporary folder, removed with everything in it.
class TemporaryDirectory : public outpost::testing::TempFolder {
public:
    TemporaryDirectory() : TempFolder("outpost-prefs") {}
    // The base class has a member of the same name, which this method hides; hence the qualified
    // access.
    const fs::path& path() const { return TempFolder::path; }
};

/// Collects error lines and keeps them off the console while alive.
class ErrorLog {
public:
    ErrorLog()
        : listening_(Debug::Listen([this](LogType type, std::string_view message, const Object*) {
              if (type == LogType::Error) lines_.emplace_back(message);
          })) {
        // Only the console is silenced; the listener still receives the lines that the tests
        // inspect.
        Debug::SetConsoleEnabled(false);
    }
    // The listener captures this, so a copy would stay without new lines while the original went
    // on collecting.
    ErrorLog(const ErrorLog&) = delete;
    ErrorLog& operator=(const ErrorLog&) = delete;
    // Switches the console on whatever its state was before, so with two logs alive the end of one
    // would bring the output back for both.
    ~ErrorLog() { Debug::SetConsoleEnabled(true); }
    const std::vector<std::string>& lines() const { return lines_; }

private:
    std::vector<std::string> lines_;
    // Declared after lines_, so it is created once the vector exists and destroyed before the
    // vector is.
    Debug::Listening listening_;
};

class PreferenceStoreTest : public ::testing::Test {
protected:
    fs::path File() const { return dir_.path() / "preferences.sqlite3"; }

    std::unique_ptr<PreferenceStore> Open() {
        auto store = PreferenceStore::Open(File());
        // A fatal assertion needs a function returning void, so this one only records the failure.
        // Callers assert on the pointer before they use it.
        EXPECT_NE(store, nullptr) << "cannot open " << File();
        return store;
    }

    // Closes the store first: the new connection must read what the old one committed.
    std::unique_ptr<PreferenceStore> Reopen(std::unique_ptr<PreferenceStore>& store) {
        store.reset();
        return Open();
    }
    // For files outside the fixture's own folder. Unlike the other overload it records no failure
    // for a null store, so the caller must check.
    static std::unique_ptr<PreferenceStore> Reopen(std::unique_ptr<PreferenceStore>& store, const fs::path& file) {
        store.reset();
        return PreferenceStore::Open(file);
    }

    TemporaryDirectory dir_;
};

// One sample value per type, and a getter call whose default no sample equals.
enum class Kind { Int, Float, String };
constexpr Kind kKinds[] = {Kind::Int, Kind::Float, Kind::String};

const char* Name(Kind kind) {
    switch (kind) {
        case Kind::Int: return "int";
        case Kind::Float: return "float";
        case Kind::String: return "string";
    }
    return "?";
}

void SetSample(PreferenceStore& store, Kind kind, std::string_view key) {
    switch (kind) {
        case Kind::Int: store.SetInt(key, 5); break;
        case Kind::Float: store.SetFloat(key, 2.5f); break;
        case Kind::String: store.SetString(key, "five"); break;
    }
}

// The defaults -9, -9.5 and "fallback" differ from the samples 5, 2.5 and "five", so a match means
// that the default came back and not a stored value.
bool ReadsDefault(const PreferenceStore& store, Kind kind, std::string_view key) {
    switch (kind) {
        case Kind::Int: return store.GetInt(key, -9) == -9;
        case Kind::Float: return store.GetFloat(key, -9.5f) == -9.5f;
        case Kind::String: return store.GetString(key, "fallback") == "fallback";
    }
    return false;
}

TEST_F(PreferenceStoreTest, RoundTripsEveryValueExactlyAcrossReopen) {
    const std::vector<int> ints = {0, 1, -1, 42, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()};
    // 0.1f has no exact binary form, and the smallest denormal and negative zero are easily lost
    // in a conversion, so these values show whether every bit is kept.
    const std::vector<float> floats = {0.0f,
                                       -0.0f,
                                       0.1f,
                                       -1234.5678f,
                                       std::numeric_limits<float>::denorm_min(),
                                       std::numeric_limits<float>::max(),
                                       std::numeric_limits<float>::lowest(),
                                       std::numeric_limits<float>::infinity(),
                                       -std::numeric_limits<float>::infinity()};
    // The text with the nul passes its length, 10, since a plain literal would end after three
    // characters. The empty text must come back as a stored value and not as the default.
    const std::vector<std::string> strings = {"",
                                              "plain",
                                              "quotes ' \" and ; -- /*",
                                              "line\nbreak\ttab",
                                              std::string("nul\0inside", 10),
                                              "日本語 ключ 🎮",
                                              std::string(100000, 'x')};
    auto key = [](const char* kind, std::size_t i) { return std::string(kind) + "/" + std::to_string(i); };
    auto store = Open();
    ASSERT_NE(store, nullptr);
    for (std::size_t i = 0; i < ints.size(); ++i) store->SetInt(key("int", i), ints[i]);
    for (std::size_t i = 0; i < floats.size(); ++i) store->SetFloat(key("float", i), floats[i]);
    for (std::size_t i = 0; i < strings.size(); ++i) store->SetString(key("string", i), strings[i]);
    // Kept apart from the list because a NaN equals nothing, itself included; it is checked with
    // isnan, and its exact bits are not compared.
    store->SetFloat("nan", std::numeric_limits<float>::quiet_NaN());

    // The first pass reads through the connection that wrote and reopens the store at its end, so
    // the second pass reads what the file holds.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "same connection" : "reopened");
        // The default 7 is not among the samples, so a lost value cannot pass for a stored one.
        for (std::size_t i = 0; i < ints.size(); ++i) EXPECT_EQ(store->GetInt(key("int", i), 7), ints[i]);
        for (std::size_t i = 0; i < floats.size(); ++i) {
            // Bit equality tells -0 from +0.
            EXPECT_EQ(std::bit_cast<std::uint32_t>(store->GetFloat(key("float", i), 7.0f)),
                      std::bit_cast<std::uint32_t>(floats[i]))
                << "value " << floats[i];
        }
        for (std::size_t i = 0; i < strings.size(); ++i) {
            EXPECT_EQ(store->GetString(key("string", i), "default"), strings[i]) << "index " << i;
        }
        EXPECT_TRUE(std::isnan(store->GetFloat("nan", 7.0f)));
        store = Reopen(store);
        ASSERT_NE(store, nullptr);
    }
}

TEST_F(PreferenceStoreTest, AbsentKeyReadsDefaultAndStaysAbsent) {
    auto store = Open();
    ASSERT_NE(store, nullptr);
    for (Kind kind : kKinds) {
        SCOPED_TRACE(Name(kind));
        EXPECT_TRUE(ReadsDefault(*store, kind, "missing"));
        // Reading with a default must not store that default under the key.
        EXPECT_FALSE(store->HasKey("missing"));
    }
}

TEST_F(PreferenceStoreTest, ReadingAnotherTypeReadsDefault) {
    auto store = Open();
    ASSERT_NE(store, nullptr);
    for (Kind written : kKinds) {
        for (Kind read : kKinds) {
            if (read == written) continue;
            // Each pair gets its own key, such as "int read as float", so no earlier write can
            // influence the result.
            std::string key = std::string(Name(written)) + " read as " + Name(read);
            SCOPED_TRACE(key);
            SetSample(*store, written, key);
            EXPECT_TRUE(store->HasKey(key));
            // The value can be read under its own type, so the default on the next line comes from
            // the mismatch and not from a missing value.
            EXPECT_FALSE(ReadsDefault(*store, written, key));
            EXPECT_TRUE(ReadsDefault(*store, read, key));
        }
    }
}

TEST_F(PreferenceStoreTest, SettingAnotherTypeReplacesTheValue) {
    auto store = Open();
    ASSERT_NE(store, nullptr);
    store->SetInt("volume", 5);
    // A key has one value and one type: after this the int is gone, and reading it gives the
    // default -1.
    store->SetString("volume", "loud");
    store = Reopen(store);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("volume", -1), -1);
    EXPECT_EQ(store->GetString("volume"), "loud");
}

TEST_F(PreferenceStoreTest, DeleteKeyRemovesOnlyThatKey) {
    auto store = Open();
    ASSERT_NE(store, nullptr);
    store->SetInt("a", 1);
    store->SetFloat("b", 2.0f);
    store->SetString("c", "3");
    ErrorLog log;
    store->DeleteKey("b");
    // Deleting a key that does not exist is no error, which the empty log at the end confirms.
    store->DeleteKey("never set");
    store = Reopen(store);
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->HasKey("a"));
    EXPECT_FALSE(store->HasKey("b"));
    EXPECT_EQ(store->GetFloat("b", -1.0f), -1.0f);
    EXPECT_EQ(store->GetString("c"), "3");
    EXPECT_THAT(log.lines(), ::testing::IsEmpty());
}

TEST_F(PreferenceStoreTest, DeleteAllEmptiesTheStoreWhichStaysUsable) {
    auto store = Open();
    ASSERT_NE(store, nullptr);
    for (Kind kind : kKinds) SetSample(*store, kind, Name(kind));
    store->DeleteAll();
    for (Kind kind : kKinds) EXPECT_FALSE(store->HasKey(Name(kind))) << Name(kind);
    // Writes after the deletion to show that the table is still there; the reopened store must
    // then hold this key and none of the samples.
    store->SetInt("after", 9);
    store = Reopen(store);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("after"), 9);
    for (Kind kind : kKinds) EXPECT_FALSE(store->HasKey(Name(kind))) << Name(kind);
}

TEST_F(PreferenceStoreTest, KeysAreStoredVerbatim) {
    // The keys hold quotes, SQL text, parameter names and the wildcards of LIKE and GLOB. Some
    // pairs differ only in case or in how an accent is composed, and must stay separate keys.
    const std::vector<std::string> keys = {
        "",
        "it's",
        "\"double\"",
        "x'); DROP TABLE preferences; --",
        "?1 ?2 :name @name $name",
        "100%_done*",
        "\\back\\slash",
        " padded ",
        "Case",
        "case",
        "\u00e9",   // precomposed e-acute
        "e\u0301",  // e followed by a combining accent
        "ключ",
        "日本語🎮",
    };
    auto store = Open();
    ASSERT_NE(store, nullptr);
    // Each key stores its own index, so two keys that were merged would show. If "Case" (8) and
    // "case" (9) became one, the first would read 9.
    for (std::size_t i = 0; i < keys.size(); ++i) store->SetInt(keys[i], static_cast<int>(i));
    store = Reopen(store);
    ASSERT_NE(store, nullptr);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(store->GetInt(keys[i], -1), static_cast<int>(i)) << "key [" << keys[i] << "]";
    }
    // Neighbours of stored keys: no pattern matching, folding or trimming.
    for (const char* near : {"100x_done*", "100%Xdone*", "padded", "CASE", "e", "it''s"}) {
        EXPECT_FALSE(store->HasKey(near)) << "key [" << near << "]";
    }
}

TEST_F(PreferenceStoreTest, CreatesMissingFolders) {
    fs::path file = dir_.path() / "a" / "b" / "preferences.sqlite3";
    auto store = PreferenceStore::Open(file);
    ASSERT_NE(store, nullptr);
    store->SetInt("k", 1);
    EXPECT_TRUE(fs::is_regular_file(file));
}

TEST_F(PreferenceStoreTest, AFolderPathThroughAFileLogsAndYieldsNull) {
    // The stream is a temporary and closes at the end of the statement, leaving an ordinary file
    // where the path below needs a folder.
    std::ofstream(File()) << "blocker";
    const fs::path target = File() / "preferences.sqlite3";
    ErrorLog log;
    EXPECT_EQ(PreferenceStore::Open(target), nullptr);
    // Asserted before indexing, since an empty log would make the next line read past the end.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_THAT(log.lines()[0], HasSubstr(target.string()));
}

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole content. The temporary stream closes at the end of the statement, so the
// bytes can be read back as soon as this returns.
void WriteBytes(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

// Reaches the file without going through the store. SQLite creates a missing file, and some cases
// below rely on that. A fatal assertion here leaves only this helper, not the calling test.
void Execute(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// A store with enough rows to span many pages, closed again.
void FillStore(const fs::path& file) {
    auto store = PreferenceStore::Open(file);
    ASSERT_NE(store, nullptr);
    for (int i = 0; i < 400; ++i) store->SetString("key " + std::to_string(i), std::string(100, 'v'));
}

// A filled store whose header byte `at` says `value`.
void SetHeaderByte(const fs::path& file, std::size_t at, char value) {
    FillStore(file);
    std::string bytes = ReadBytes(file);
    // Overwrites in place, so the length and the rest of the content stay those of a good store.
    bytes[at] = value;
    WriteBytes(file, bytes);
}

// The maker is a plain function pointer, so only lambdas without captures fit.
struct BadStoreCase {
    const char* name;
    void (*make)(const fs::path& file);
    const char* reason;  // part of the logged problem
};

// The cases run from files that are no database, through damage and a wrong kind of entry, to
// foreign layouts and newer formats. The number in the last two reasons is the header byte in
// decimal: 0x42 is logged as 66.
const BadStoreCase kBadStores[] = {
    {"text file", [](const fs::path& f) { WriteBytes(f, std::string(4096, 't')); }, "not a database"},
    {"first bytes overwritten",
     [](const fs::path& f) {
         FillStore(f);
         std::string bytes = ReadBytes(f);
         // An SQLite header takes 100 bytes, so the pages of rows remain but the signature by
         // which the file is recognised is gone.
         bytes.replace(0, 100, std::string(100, '\xff'));
         WriteBytes(f, bytes);
     },
     "not a database"},
    {"truncated to half",
     [](const fs::path& f) {
         FillStore(f);
         // The header survives and still counts the pages that were cut off, so the file is
         // recognised as a database and then found damaged.
         fs::resize_file(f, fs::file_size(f) / 2);
     },
     "malformed"},
    {"a folder in its place", [](const fs::path& f) { fs::create_directories(f / "inside"); }, "not a file"},
    {"other columns", [](const fs::path& f) { Execute(f, "CREATE TABLE preferences (key TEXT PRIMARY KEY, value)"); },
     "another layout"},
    {"integer keys",
     [](const fs::path& f) {
         // An integer primary key cannot hold the text keys that the store uses.
         Execute(f, "CREATE TABLE preferences (key INTEGER PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)");
     },
     "another layout"},
    {"no primary key",
     [](const fs::path& f) { Execute(f, "CREATE TABLE preferences (key TEXT NOT NULL, type INTEGER NOT NULL, value)"); },
     "another layout"},
    {"text values",
     [](const fs::path& f) {
         // A TEXT column turns stored numbers into text, so ints and floats would not come back as
         // they were written.
         Execute(f, "CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value TEXT)");
     },
     "another layout"},
    {"a view",
     [](const fs::path& f) {
         // The view offers the expected column names in the expected order, so checking the names
         // alone would accept it.
         Execute(f, "CREATE TABLE t (k, ty, v); CREATE VIEW preferences AS SELECT k AS key, ty AS type, v AS value FROM t");
     },
     "is a view"},
    // Readable, so it passed the checks, but opened read-only: every later change was lost.
    {"a newer file format", [](const fs::path& f) { SetHeaderByte(f, 18, 3); }, "newer file format (3)"},
    {"a far newer file format", [](const fs::path& f) { SetHeaderByte(f, 18, 0x42); }, "newer file format (66)"},
};

// The old file, with its journal, is set aside under a time-stamped name; the new store works and
// the log says what was wrong and where the old file went.
TEST_F(PreferenceStoreTest, ABadFileIsKeptAsideWithItsJournalAndAFreshStoreStarts) {
    for (const BadStoreCase& c : kBadStores) {
        SCOPED_TRACE(c.name);
        // Each case gets its own folder, so neither a kept file nor a journal from an earlier case
        // can be mistaken for this one's.
        TemporaryDirectory dir;
        const fs::path file = dir.path() / "preferences.sqlite3";
        c.make(file);
        // The folder case has no bytes to compare and gets no journal; it is recognised later by
        // the folder inside it.
        const bool isFile = fs::is_regular_file(file);
        const std::string bytes = isFile ? ReadBytes(file) : "";
        if (isFile) {
            // Written once the maker has closed its connection. The contents are plain text, so a
            // journal that was replayed or replaced instead of moved would show as different
            // bytes.
            WriteBytes(fs::path(file.string() + "-wal"), "old journal");
            WriteBytes(fs::path(file.string() + "-shm"), "old index");
        }
        ErrorLog log;
        auto store = PreferenceStore::Open(file);
        ASSERT_NE(store, nullptr);

        const fs::path kept = store->KeptFile();
        // The stamp is eight digits, a T, six digits and a Z, and stands after the full name of
        // the original file.
        EXPECT_THAT(kept.filename().string(), ::testing::MatchesRegex(R"(preferences\.sqlite3\.unreadable-[0-9]{8}T[0-9]{6}Z)"));
        EXPECT_EQ(kept.parent_path(), file.parent_path());
        if (isFile) {
            EXPECT_EQ(ReadBytes(kept), bytes);
            EXPECT_EQ(ReadBytes(kept.string() + "-wal"), "old journal");
            EXPECT_EQ(ReadBytes(kept.string() + "-shm"), "old index");
        } else {
            EXPECT_TRUE(fs::is_directory(kept / "inside"));
        }
        // Exactly one line must carry the old path, the new path and the reason; the count also
        // guards the indexing below.
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_THAT(log.lines()[0], HasSubstr("'" + file.string() + "'"));
        EXPECT_THAT(log.lines()[0], HasSubstr("'" + kept.string() + "'"));
        EXPECT_THAT(log.lines()[0], HasSubstr(c.reason));

        store->SetInt("fresh", 1);
        // The second open finds a sound store: the value is there, nothing more is set aside and
        // the log still has its single line.
        store = Reopen(store, file);
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->GetInt("fresh"), 1);
        EXPECT_TRUE(store->KeptFile().empty());
        EXPECT_EQ(log.lines().size(), 1u);
    }
}

TEST_F(PreferenceStoreTest, ASecondBadFileIsKeptBesideTheFirst) {
    std::vector<fs::path> kept;
    // The stamp in the name counts whole seconds and both rounds usually fall within one, so the
    // store has to find a second name and must not overwrite the first file.
    for (int i = 0; i < 2; ++i) {
        WriteBytes(File(), "broken " + std::to_string(i) + std::string(4096, 'x'));
        ErrorLog log;
        auto store = Open();
        ASSERT_NE(store, nullptr);
        // The store closes at the end of the round, before the next round writes a new broken file
        // in the same place.
        kept.push_back(store->KeptFile());
    }
    EXPECT_NE(kept[0], kept[1]);
    EXPECT_THAT(ReadBytes(kept[0]), ::testing::StartsWith("broken 0"));
    EXPECT_THAT(ReadBytes(kept[1]), ::testing::StartsWith("broken 1"));
}

TEST_F(PreferenceStoreTest, AnEmptyFileAndTheSameLayoutWithRowIdsAreUsedAsTheyAre) {
    struct Case {
        const char* name;
        void (*make)(const fs::path& file);
    };
    const Case cases[] = {
        {"empty file", [](const fs::path& f) { WriteBytes(f, ""); }},
        {"row ids and lower-case types",
         [](const fs::path& f) {
             // Written through plain SQL: the types are in lower case and a row is already
             // present, yet the store must accept the table and keep nothing aside.
             Execute(f,
                     "CREATE TABLE preferences (key text PRIMARY KEY NOT NULL, type integer NOT NULL, value);"
                     "INSERT INTO preferences VALUES ('kept', 1, 5)");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryDirectory dir;
        const fs::path file = dir.path() / "preferences.sqlite3";
        c.make(file);
        ErrorLog log;
        auto store = PreferenceStore::Open(file);
        ASSERT_NE(store, nullptr);
        EXPECT_TRUE(store->KeptFile().empty());
        store->SetInt("new", 2);
        EXPECT_EQ(store->GetInt("new"), 2);
        EXPECT_EQ(store->GetInt("kept", 5), 5);
        EXPECT_THAT(log.lines(), ::testing::IsEmpty());
    }
}

TEST_F(PreferenceStoreTest, TryGetIntAnswersOnlyForAnIntInRange) {
    auto store = Open();
    ASSERT_NE(store, nullptr);
    store->SetInt("int", -7);
    store->SetString("text", "12");
    store->SetFloat("float", 3.0f);
    // Closed first, so that the rows below go in through a separate connection and are read by a
    // newly opened store.
    store.reset();
    // 4294967296 is 2 to the power 32 and would become 0 if cut to 32 bits; -2147483649 is one
    // below the smallest int. The two tagged rows have the type number of an int but hold a text
    // and a fraction. The last is the largest int and must still be read.
    Execute(File(),
            "INSERT INTO preferences VALUES ('wide', 1, 4294967296), ('narrow', 1, -2147483649), "
            "('tagged text', 1, '12'), ('tagged real', 1, 1.5), ('top', 1, 2147483647)");
    store = Open();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->TryGetInt("int"), -7);
    EXPECT_EQ(store->TryGetInt("top"), std::numeric_limits<int>::max());
    for (const char* key : {"absent", "text", "float", "wide", "narrow", "tagged text", "tagged real"}) {
        EXPECT_EQ(store->TryGetInt(key), std::nullopt) << key;
        // GetInt falls back to its default in the same cases in which TryGetInt has no answer.
        EXPECT_EQ(store->GetInt(key, 99), 99) << key;
    }
}

TEST_F(PreferenceStoreTest, CopyKeyKeepsTheTypeAndValue) {
    auto store = Open();
    ASSERT_NE(store, nullptr);
    store->SetInt("i", 4);
    store->SetFloat("f", 0.25f);
    store->SetString("s", "text");
    store->SetString("taken", "old");
    EXPECT_TRUE(store->CopyKey("i", "i copy"));
    EXPECT_TRUE(store->CopyKey("f", "f copy"));
    // The target already holds "old", so this copy has to replace a value, while the source keeps
    // its own.
    EXPECT_TRUE(store->CopyKey("s", "taken"));
    // A missing source gives false and creates no target, and it does not count as a failed write
    // either.
    EXPECT_FALSE(store->CopyKey("absent", "absent copy"));
    store = Reopen(store);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->TryGetInt("i copy"), 4);
    EXPECT_EQ(store->GetFloat("f copy"), 0.25f);
    EXPECT_EQ(store->GetString("taken"), "text");
    EXPECT_EQ(store->GetString("s"), "text");
    EXPECT_FALSE(store->HasKey("absent copy"));
    EXPECT_EQ(store->FailedWrites(), 0u);
}

TEST_F(PreferenceStoreTest, DatabaseErrorsAreLoggedWithKeyAndReason) {
    auto store = Open();
    ASSERT_NE(store, nullptr);
    store->SetInt("kept", 1);
    {
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
        // The table disappears behind the open store's back, so Open has succeeded and the later
        // statements are the ones that fail.
        EXPECT_EQ(sqlite3_exec(other, "DROP TABLE preferences", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(other);
    }
    ErrorLog log;
    store->SetInt("it's mine", 3);
    // A read that fails still answers with the default, and adds its own line to the log.
    EXPECT_EQ(store->GetInt("kept", -1), -1);
    // The lines stand in call order: first the failed write, then the failed read, each naming its
    // key.
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_THAT(log.lines()[0], HasSubstr("'it's mine'"));
    EXPECT_THAT(log.lines()[0], HasSubstr("no such table"));
    EXPECT_THAT(log.lines()[1], HasSubstr("'kept'"));
}

TEST_F(PreferenceStoreTest, EverySetSurvivesTheProcessBeingKilled) {
    constexpr int kKeys = 300;
    // The child shares the test's memory image but must never return into the test runner, so each
    // of its paths ends in a kill or in _exit.
    pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        Debug::SetConsoleEnabled(false);
        auto store = PreferenceStore::Open(File());
        if (!store) _exit(1);
        for (int i = 0; i < kKeys; ++i) {
            std::string n = std::to_string(i);
            store->SetInt("int/" + n, i);
            store->SetFloat("float/" + n, static_cast<float>(i) + 0.25f);
            store->SetString("string/" + n, "value " + n);
            // Written after the other three values of the round, so it tells how far the child
            // got: 299 if every round was finished.
            store->SetInt("last", i);
        }
        // SIGKILL cannot be caught, so no destructor closes the store and nothing is flushed on
        // the way out. The line below is reached only if raising the signal fails.
        raise(SIGKILL);
        _exit(2);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // An ordinary exit is a failure: status 1 means that the child could not open the store, 2
    // that the signal did not end it.
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
    ASSERT_EQ(WTERMSIG(status), SIGKILL);

    auto store = Open();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("last", -1), kKeys - 1);
    for (int i = 0; i < kKeys; ++i) {
        std::string n = std::to_string(i);
        ASSERT_EQ(store->GetInt("int/" + n, -1), i);
        // Adding a quarter to a whole number below 300 is exact in a float, so plain equality is
        // enough.
        ASSERT_EQ(store->GetFloat("float/" + n, -1.0f), static_cast<float>(i) + 0.25f);
        ASSERT_EQ(store->GetString("string/" + n), "value " + n);
    }
}

std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\n";
    return text;
}

// Root may write any file, so the child drops to a user the read-only file keeps out.
TEST_F(PreferenceStoreTest, AStoreThatCannotBeWrittenCountsEveryLostChangeAndLogsTheFirst) {
    {
        // The block closes the store before the permissions change, so the file already holds the
        // value and no writable connection stays open.
        auto store = Open();
        ASSERT_NE(store, nullptr);
        store->SetInt("kept", 1);
    }
    // The folder is open to everybody, so the other user can reach the file and only the file's
    // own mode stands in the way of writing.
    fs::permissions(dir_.path(), fs::perms::all);
    fs::permissions(File(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // The findings come back as one text and are checked here, where a failure counts for the
    // test.
    const std::string report = outpost::testing::RunUnprivileged([this] {
        ErrorLog log;
        auto store = PreferenceStore::Open(File());
        // Puts the logged lines into the report, so the failed comparison shows why no store could
        // be opened.
        if (!store) return "no store: " + Lines(log.lines());
        store->SetInt("a", 1);
        store->SetString("b", "x");
        store->DeleteKey("kept");
        store->DeleteAll();
        return "failed " + std::to_string(store->FailedWrites()) + ", kept " + std::to_string(store->GetInt("kept", -1)) +
               ", errors " + std::to_string(log.lines().size()) + ": " + Lines(log.lines());
    });
    // Two sets, one deletion and DeleteAll make four lost changes. Only the first, to 'a', is
    // logged, and 'kept' still reads 1 because neither deletion took effect.
    EXPECT_THAT(report, ::testing::StartsWith("failed 4, kept 1, errors 1: Preferences: could not save 'a' in '" +
                                              File().string() + "': attempt to write a readonly database"));
}

// Only the main file is copied: what the journal holds and the main file lacks is missing there.
std::unique_ptr<PreferenceStore> OpenCopyOfMainFile(const fs::path& file, const fs::path& folder) {
    const fs::path copy = folder / "copy.sqlite3";
    fs::copy_file(file, copy, fs::copy_options::overwrite_existing);
    return PreferenceStore::Open(copy);
}

TEST_F(PreferenceStoreTest, SaveAndPausingTheApplicationFlushEverythingIntoTheMainFile) {
    TemporaryDirectory copies;
    auto store = Open();
    ASSERT_NE(store, nullptr);
    for (int i = 0; i < 50; ++i) store->SetInt("saved " + std::to_string(i), i);
    // The store stays open while the file is copied, because closing it could move the journal
    // into the main file and hide a Save that does nothing.
    store->Save();
    auto copy = OpenCopyOfMainFile(File(), copies.path());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetInt("saved 49", -1), 49);
    // Closed before the engine opens the same file as its own store.
    store.reset();

    EngineOptions options;
    options.clock = std::make_unique<ManualClock>(0.0);
    options.preferencesFile = File();
    Engine engine(std::move(options));
    // No SetStore call comes before this: the engine has to make its store the current one while
    // it is constructed.
    Preferences::SetInt("before pause", 7);
    // The pause alone must flush; Save is not called, and the engine keeps its store open while
    // the copy is made.
    engine.SetApplicationPaused(true);
    copy = OpenCopyOfMainFile(File(), copies.path());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetInt("before pause", -1), 7);
}

class PreferencesFacadeTest : public PreferenceStoreTest {
protected:
    // Without this, the next test in the process would start with the store of the last one.
    void TearDown() override { Preferences::SetStore(nullptr); }
};

TEST_F(PreferencesFacadeTest, WithoutStoreReadsDefaultsAndLogsOnceForChanges) {
    Preferences::SetStore(nullptr);
    ErrorLog log;
    EXPECT_EQ(Preferences::GetInt("k", 4), 4);
    EXPECT_EQ(Preferences::GetFloat("k", 4.5f), 4.5f);
    EXPECT_EQ(Preferences::GetString("k", "four"), "four");
    EXPECT_FALSE(Preferences::HasKey("k"));
    EXPECT_THAT(log.lines(), ::testing::IsEmpty());

    // Six calls in each of two rounds lose their effect, yet together they leave a single line in
    // the log.
    for (int round = 0; round < 2; ++round) {
        Preferences::SetInt("k", 1);
        Preferences::SetFloat("k", 1.0f);
        Preferences::SetString("k", "1");
        Preferences::DeleteKey("k");
        Preferences::DeleteAll();
        Preferences::Save();
    }
    EXPECT_EQ(log.lines().size(), 1u);

    // A store that came and went makes the next loss worth reporting again.
    auto store = Open();
    Preferences::SetStore(store.get());
    Preferences::SetStore(nullptr);
    Preferences::SetInt("k", 1);
    // The log still holds the first line, so a count of 2 means that exactly one was added.
    EXPECT_EQ(log.lines().size(), 2u);
}

TEST_F(PreferencesFacadeTest, RoutesToTheCurrentStore) {
    auto first = Open();
    auto second = PreferenceStore::Open(dir_.path() / "second.sqlite3");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ErrorLog log;

    Preferences::SetStore(first.get());
    EXPECT_EQ(Preferences::Store(), first.get());
    Preferences::SetInt("i", 3);
    Preferences::SetFloat("f", 0.5f);
    Preferences::SetString("s", "text");
    Preferences::SetInt("gone", 1);
    Preferences::DeleteKey("gone");
    Preferences::Save();
    EXPECT_EQ(first->GetInt("i"), 3);
    EXPECT_EQ(first->GetFloat("f"), 0.5f);
    EXPECT_EQ(first->GetString("s"), "text");
    EXPECT_FALSE(first->HasKey("gone"));

    // Written directly, before this store becomes current. The first store holds 3 under the same
    // key, so reading 30 shows which of them answers.
    second->SetInt("i", 30);
    Preferences::SetStore(second.get());
    EXPECT_EQ(Preferences::GetInt("i"), 30);
    EXPECT_FALSE(Preferences::HasKey("s"));
    // Empties the current store alone; the first one, no longer current, keeps its values.
    Preferences::DeleteAll();
    EXPECT_FALSE(second->HasKey("i"));
    EXPECT_TRUE(first->HasKey("i"));
    EXPECT_THAT(log.lines(), ::testing::IsEmpty());
}

TEST_F(PreferencesFacadeTest, DestroyedStoreDetachesItself) {
    auto store = Open();
    ASSERT_NE(store, nullptr);
    store->SetInt("k", 8);
    Preferences::SetStore(store.get());
    // Nobody calls SetStore here, so the store itself must clear the facade's pointer as it dies,
    // or the next read would go through a dangling one.
    store.reset();
    EXPECT_EQ(Preferences::Store(), nullptr);
    EXPECT_EQ(Preferences::GetInt("k", -1), -1);
}

}  // namespace
}  // namespace engine
