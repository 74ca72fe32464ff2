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
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Debug.h"
#include "engine/Preferences.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

/// A fresh directory under the system temporary folder, removed with everything in it.
class TemporaryDirectory {
public:
    TemporaryDirectory() {
        std::string pattern = (fs::temp_directory_path() / "outpost-prefs-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;
    ~TemporaryDirectory() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

/// Collects error lines and keeps them off the console while alive.
class ErrorLog {
public:
    ErrorLog()
        : listening_(Debug::Listen([this](LogType type, std::string_view message, const Object*) {
              if (type == LogType::Error) lines_.emplace_back(message);
          })) {
        Debug::SetConsoleEnabled(false);
    }
    ErrorLog(const ErrorLog&) = delete;
    ErrorLog& operator=(const ErrorLog&) = delete;
    ~ErrorLog() { Debug::SetConsoleEnabled(true); }
    const std::vector<std::string>& lines() const { return lines_; }

private:
    std::vector<std::string> lines_;
    Debug::Listening listening_;
};

class PreferenceStoreTest : public ::testing::Test {
protected:
    fs::path File() const { return dir_.path() / "preferences.sqlite3"; }

    std::unique_ptr<PreferenceStore> Open() {
        auto store = PreferenceStore::Open(File());
        EXPECT_NE(store, nullptr) << "cannot open " << File();
        return store;
    }

    // Closes the store first: the new connection must read what the old one committed.
    std::unique_ptr<PreferenceStore> Reopen(std::unique_ptr<PreferenceStore>& store) {
        store.reset();
        return Open();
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
    const std::vector<float> floats = {0.0f,
                                       -0.0f,
                                       0.1f,
                                       -1234.5678f,
                                       std::numeric_limits<float>::denorm_min(),
                                       std::numeric_limits<float>::max(),
                                       std::numeric_limits<float>::lowest(),
                                       std::numeric_limits<float>::infinity(),
                                       -std::numeric_limits<float>::infinity()};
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
    store->SetFloat("nan", std::numeric_limits<float>::quiet_NaN());

    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "same connection" : "reopened");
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
        EXPECT_FALSE(store->HasKey("missing"));
    }
}

TEST_F(PreferenceStoreTest, ReadingAnotherTypeReadsDefault) {
    auto store = Open();
    ASSERT_NE(store, nullptr);
    for (Kind written : kKinds) {
        for (Kind read : kKinds) {
            if (read == written) continue;
            std::string key = std::string(Name(written)) + " read as " + Name(read);
            SCOPED_TRACE(key);
            SetSample(*store, written, key);
            EXPECT_TRUE(store->HasKey(key));
            EXPECT_FALSE(ReadsDefault(*store, written, key));
            EXPECT_TRUE(ReadsDefault(*store, read, key));
        }
    }
}

TEST_F(PreferenceStoreTest, SettingAnotherTypeReplacesTheValue) {
    auto store = Open();
    ASSERT_NE(store, nullptr);
    store->SetInt("volume", 5);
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
    store->SetInt("after", 9);
    store = Reopen(store);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("after"), 9);
    for (Kind kind : kKinds) EXPECT_FALSE(store->HasKey(Name(kind))) << Name(kind);
}

TEST_F(PreferenceStoreTest, KeysAreStoredVerbatim) {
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

TEST_F(PreferenceStoreTest, UnopenableFileLogsAndYieldsNull) {
    struct Case {
        const char* name;
        void (*prepare)(const fs::path& file);
        fs::path (*target)(const fs::path& file);
    };
    auto same = [](const fs::path& file) { return file; };
    const Case cases[] = {
        {"directory where the file should be", [](const fs::path& file) { fs::create_directories(file); }, same},
        {"folder path runs through a file", [](const fs::path& file) { std::ofstream(file) << "blocker"; },
         [](const fs::path& file) { return file / "preferences.sqlite3"; }},
        {"file is not a database",
         [](const fs::path& file) {
             std::ofstream out(file);
             for (int i = 0; i < 200; ++i) out << "this is not a database\n";
         },
         same},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryDirectory dir;
        fs::path file = dir.path() / "preferences.sqlite3";
        c.prepare(file);
        fs::path target = c.target(file);
        ErrorLog log;
        EXPECT_EQ(PreferenceStore::Open(target), nullptr);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_THAT(log.lines()[0], HasSubstr(target.string()));
    }
}

TEST_F(PreferenceStoreTest, DatabaseErrorsAreLoggedWithKeyAndReason) {
    auto store = Open();
    ASSERT_NE(store, nullptr);
    store->SetInt("kept", 1);
    {
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(other, "DROP TABLE preferences", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(other);
    }
    ErrorLog log;
    store->SetInt("it's mine", 3);
    EXPECT_EQ(store->GetInt("kept", -1), -1);
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_THAT(log.lines()[0], HasSubstr("'it's mine'"));
    EXPECT_THAT(log.lines()[0], HasSubstr("no such table"));
    EXPECT_THAT(log.lines()[1], HasSubstr("'kept'"));
}

TEST_F(PreferenceStoreTest, EverySetSurvivesTheProcessBeingKilled) {
    constexpr int kKeys = 300;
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
            store->SetInt("last", i);
        }
        raise(SIGKILL);
        _exit(2);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
    ASSERT_EQ(WTERMSIG(status), SIGKILL);

    auto store = Open();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("last", -1), kKeys - 1);
    for (int i = 0; i < kKeys; ++i) {
        std::string n = std::to_string(i);
        ASSERT_EQ(store->GetInt("int/" + n, -1), i);
        ASSERT_EQ(store->GetFloat("float/" + n, -1.0f), static_cast<float>(i) + 0.25f);
        ASSERT_EQ(store->GetString("string/" + n), "value " + n);
    }
}

class PreferencesFacadeTest : public PreferenceStoreTest {
protected:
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

    second->SetInt("i", 30);
    Preferences::SetStore(second.get());
    EXPECT_EQ(Preferences::GetInt("i"), 30);
    EXPECT_FALSE(Preferences::HasKey("s"));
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
    store.reset();
    EXPECT_EQ(Preferences::Store(), nullptr);
    EXPECT_EQ(Preferences::GetInt("k", -1), -1);
}

}  // namespace
}  // namespace engine
