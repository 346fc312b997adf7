#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <sqlite3.h>

#include "platform/Clock.h"
#include "platform/PreferenceStore.h"

#include <fmt/format.h>

using namespace hx;
namespace fs = std::filesystem;

namespace {

struct PreferenceStoreTest : ::testing::Test {
    fs::path dir;
    fs::path file;

    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so it needs a writable buffer, and
        // afterwards the string holds the real folder name.
        std::string pattern = (fs::temp_directory_path() / "hexpop-prefs-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        // The profile folder is deliberately not created: opening a store has to make it. Tests
        // that place a file there first must create the folder themselves.
        file = dir / "profile" / "prefs.sqlite";
    }
    void TearDown() override {
        // Clears the time fixed by the garbage file test. Done here, it also happens when a failed
        // ASSERT leaves that test early.
        Clock::setNow(std::nullopt);
        // With an error code, a failed removal does not throw out of the teardown.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::unique_ptr<PreferenceStore> openStore() {
        std::string error;
        auto store = PreferenceStore::open(file, &error);
        // ASSERT works only in functions returning void, so this records the failure and may still
        // return null. Callers that go on to use the store should check it first.
        EXPECT_TRUE(store) << error;
        return store;
    }
    static void writeBytes(const fs::path& p, const std::string& bytes) {
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    static std::string readBytes(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Overwrites `bytes.size()` bytes of an existing file at `offset`.
    static void patch(const fs::path& p, std::size_t offset, const std::string& bytes) {
        // Opening for both reading and writing keeps the existing contents; opening for output
        // alone would empty the file.
        std::fstream io(p, std::ios::binary | std::ios::in | std::ios::out);
        io.seekp(static_cast<std::streamoff>(offset));
        io.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    // Expects that the file at the usual path, if there is one, opens as an empty store without
    // being moved. The inner scope closes the first store, so the 5 read at the end comes from
    // disk. A failed ASSERT leaves only this helper, not the test that called it.
    void expectFreshAndWorking() {
        {
            auto store = openStore();
            ASSERT_TRUE(store);
            EXPECT_FALSE(store->movedAside());
            EXPECT_FALSE(store->hasKey("Gems"));
            store->setInt("Gems", 5);
            ASSERT_TRUE(store->save()) << store->lastError();
        }
        EXPECT_EQ(openStore()->getInt("Gems"), 5);
    }
};

TEST_F(PreferenceStoreTest, ValuesSurviveCloseAndReopen) {
    {
        auto store = openStore();
        ASSERT_TRUE(store);
        EXPECT_TRUE(fs::is_directory(file.parent_path()));
        store->setInt("Lifes", 5);
        store->setInt("min", INT_MIN);
        store->setInt("max", INT_MAX);
        store->setFloat("RestLifeTimer", 754.125f);
        store->setFloat("third", 1.f / 3.f);
        store->setFloat("whole", 2.f); // a float that happens to be whole must stay a float
        store->setString("DateOfExit", "2026-12-22T21:05:09");
        store->setString("text", "ünïcode, \"quotes\" and\nnew lines");
        store->setString("empty", "");
        ASSERT_TRUE(store->save()) << store->lastError();
    }
    auto store = openStore();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->getInt("Lifes"), 5);
    EXPECT_EQ(store->getInt("min"), INT_MIN);
    EXPECT_EQ(store->getInt("max"), INT_MAX);
    EXPECT_EQ(store->getFloat("RestLifeTimer"), 754.125f);
    EXPECT_EQ(store->getFloat("third"), 1.f / 3.f);
    EXPECT_EQ(store->getFloat("whole"), 2.f);
    EXPECT_EQ(store->getString("DateOfExit"), "2026-12-22T21:05:09");
    EXPECT_EQ(store->getString("text"), "ünïcode, \"quotes\" and\nnew lines");
    EXPECT_TRUE(store->hasKey("empty"));
    EXPECT_EQ(store->getString("empty", "default"), "");
    EXPECT_FALSE(store->movedAside());
}

TEST_F(PreferenceStoreTest, DestructorCommitsUnsavedWrites) {
    {
        auto store = openStore();
        store->setInt("Gems", 12);
        store->setString("DateOfExit", "2026-01-02T03:04:05");
        // Confirms that nothing has been written yet, which leaves the destructor as the only
        // thing that can save these values.
        EXPECT_TRUE(store->hasUnsavedChanges());
    }
    auto store = openStore();
    EXPECT_EQ(store->getInt("Gems"), 12);
    EXPECT_EQ(store->getString("DateOfExit"), "2026-01-02T03:04:05");
}

TEST_F(PreferenceStoreTest, ProcessDyingBeforeSaveLosesOnlyUnsavedWrites) {
    // Forked before the parent opens a store, because an SQLite connection must not be carried
    // across a fork.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    // A failed gtest check in the child would not reach the parent, so the child reports by exit
    // code: 2 when the open failed, 3 when the save failed, 0 when it got to the end. _exit skips
    // the store's destructor, which would otherwise commit the last two writes.
    if (pid == 0) {
        // The child saves one value, writes another, then dies without running any destructor.
        std::string error;
        auto store = PreferenceStore::open(file, &error);
        if (!store) _exit(2);
        store->setInt("saved", 1);
        if (!store->save()) _exit(3);
        store->setInt("saved", 2);
        store->setInt("unsaved", 3);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    auto store = openStore();
    // The first save stands: 1 is found, not the later 2 that was only in memory.
    EXPECT_EQ(store->getInt("saved"), 1);
    EXPECT_FALSE(store->hasKey("unsaved"));
}

TEST_F(PreferenceStoreTest, FailedSaveLeavesOldValuesAndKeepsWritesForTheNextSave) {
    auto store = openStore();
    store->setInt("a", 1);
    store->setInt("b", 2);
    ASSERT_TRUE(store->save());

    store->setInt("a", 10);
    store->setInt("b", 20);
    store->setInt("c", 30);
    // Setting, deleting and setting b again folds into one pending write of 21, so with a and c
    // there are three writes in all.
    store->deleteKey("b");
    store->setInt("b", 21);
    store->failNextSaveAfterForTesting(2); // two of the three writes go through, then it breaks
    EXPECT_FALSE(store->save());
    EXPECT_NE(store->lastError().find("Could not save"), std::string::npos) << store->lastError();
    EXPECT_EQ(store->getInt("a"), 10); // memory keeps the new values
    EXPECT_TRUE(store->hasUnsavedChanges());
    {
        // Opened while the first store is still alive, so the failed save must have been rolled
        // back and its lock released. A partly applied save would show here as new values beside
        // old ones.
        auto other = openStore(); // what the file holds: the old save, whole
        EXPECT_EQ(other->getInt("a"), 1);
        EXPECT_EQ(other->getInt("b"), 2);
        EXPECT_FALSE(other->hasKey("c"));
    }
    // The injected failure applies to one save only. Nothing is set again before this call, so 10,
    // 21 and 30 can reach the file only if the failed save kept them pending.
    ASSERT_TRUE(store->save()) << store->lastError();
    EXPECT_FALSE(store->hasUnsavedChanges());
    store.reset();
    auto reopened = openStore();
    EXPECT_EQ(reopened->getInt("a"), 10);
    EXPECT_EQ(reopened->getInt("b"), 21);
    EXPECT_EQ(reopened->getInt("c"), 30);
}

TEST_F(PreferenceStoreTest, SaveIntoAVanishedFolderFailsWithAReason) {
    auto store = openStore();
    store->setInt("a", 1);
    ASSERT_TRUE(store->save());
    // On POSIX systems the open file outlives its name, so writes could still appear to work while
    // going to a file nobody can open again. The save has to report failure instead.
    fs::remove_all(file.parent_path());
    store->setInt("a", 2);
    EXPECT_FALSE(store->save());
    EXPECT_FALSE(store->lastError().empty());
    EXPECT_EQ(store->getInt("a"), 2);
}

TEST_F(PreferenceStoreTest, GarbageFileIsMovedAsideAndAFreshStoreWorks) {
    fs::create_directories(file.parent_path());
    std::string garbage = "this is not a preference store\n";
    while (garbage.size() < 5000) garbage += garbage;
    writeBytes(file, garbage);
    writeBytes(file.string() + "-journal", "stale journal");
    // Fixes the time, because it becomes part of the new file name: 21:05:09 on 22 December 2026
    // gives the suffix 20261222-210509.
    Clock::setNow(Clock::fromCivil(2026, 12, 22, 21, 5, 9));

    const fs::path expected = file.string() + ".broken-20261222-210509";
    {
        auto store = openStore();
        ASSERT_TRUE(store);
        ASSERT_TRUE(store->movedAside());
        EXPECT_EQ(*store->movedAside(), expected);
        EXPECT_FALSE(store->hasKey("Gems"));
    }
    EXPECT_EQ(readBytes(expected), garbage); // nothing of the old file is lost
    // A journal beside a broken file must not be replayed into the fresh store: it goes too.
    EXPECT_FALSE(fs::exists(file.string() + "-journal"));
    expectFreshAndWorking();

    // A second broken file in the same second gets a name of its own.
    writeBytes(file, garbage);
    // The clock has not moved, so the name from the first round is wanted again while that file
    // still exists. The -2 ending keeps the earlier copy from being overwritten, which the last
    // check confirms.
    auto again = openStore();
    ASSERT_TRUE(again && again->movedAside());
    EXPECT_EQ(*again->movedAside(), expected.string() + "-2");
    EXPECT_EQ(readBytes(expected), garbage);
}

TEST_F(PreferenceStoreTest, DamagedOrForeignSqliteFilesAreMovedAside) {
    struct Case {
        const char* what;
        std::size_t offset; // where to write, or after the text `at` when that is set
        std::string bytes;
        std::string at = "";
    };
    // Offset 68 is where SQLite's header keeps the application id, as four big-endian bytes; the
    // explicit length is needed because a plain literal would end at the first zero. Offset 4096
    // is the second page when pages are 4096 bytes. The misspelt column name is as long as the
    // real one, so the file keeps its size and stays a readable database with a different table.
    const std::vector<Case> cases = {
        {"another program's application id", 68, std::string("\x00\x00\x00\x07", 4)},
        {"a table page overwritten", 4096, std::string(4096, '\xff')},
        {"the header overwritten", 0, std::string(100, 'x')},
        // The schema is stored as text in the file: renaming a column changes the table.
        {"a column renamed", 0, "vxlue", "NOT NULL, "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Also removes the files moved aside by the previous case, so each case starts from
        // nothing.
        fs::remove_all(file.parent_path());
        {
            auto store = openStore();
            // Fifty values of 100 characters come to over 5000 bytes, more than one 4096-byte page
            // holds, so the overwritten page is one the table really uses. The destructor saves
            // them at the end of the scope.
            for (int i = 0; i < 50; ++i) store->setString("key" + std::to_string(i), std::string(100, 'v'));
        }
        std::size_t offset = c.offset;
        if (!c.at.empty()) {
            const std::size_t found = readBytes(file).find(c.at);
            ASSERT_NE(found, std::string::npos);
            offset = found + c.at.size();
        }
        patch(file, offset, c.bytes);
        // Read after the damage and before the open, so the comparison proves that the file was
        // moved byte for byte, without an attempt to repair it.
        const std::string damaged = readBytes(file);
        auto store = openStore();
        ASSERT_TRUE(store);
        ASSERT_TRUE(store->movedAside());
        EXPECT_EQ(readBytes(*store->movedAside()), damaged);
        EXPECT_FALSE(store->hasKey("key0"));
    }
}

TEST_F(PreferenceStoreTest, EmptyFileLeftByACrashBecomesAStoreInPlace) {
    fs::create_directories(file.parent_path());
    // A file of zero bytes is a valid empty database to SQLite. It holds nothing to keep, so the
    // helper expects no file to be moved aside.
    writeBytes(file, "");
    expectFreshAndWorking();
}

TEST_F(PreferenceStoreTest, UnwritablePlacesGiveNullAndAPlainError) {
    // A regular file in the middle of a path stops folder creation for every user, whereas missing
    // write permission would not stop root.
    const fs::path blocker = dir / "blocker";
    writeBytes(blocker, "a regular file where a folder should be");
    fs::create_directories(dir / "isafolder");
    struct Case {
        fs::path file;
        const char* mentions;
    };
    const std::vector<Case> cases = {
        {blocker / "sub" / "prefs.sqlite", "folder"},
        {blocker / "prefs.sqlite", "folder"},
        {dir / "isafolder", "is a folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.string());
        std::string error;
        EXPECT_EQ(PreferenceStore::open(c.file, &error), nullptr);
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
        // Each message is expected to be a whole sentence, closing with a full stop.
        EXPECT_EQ(error.back(), '.') << error;
    }
    EXPECT_EQ(readBytes(blocker), "a regular file where a folder should be");
    EXPECT_EQ(PreferenceStore::open(blocker / "x" / "p", nullptr), nullptr); // no error sink: no crash
}

// Runs SQL on a store file directly, as another tool or a hand edit would.
void rawSql(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    // sqlite3_exec runs all the statements in the string, separated by semicolons, and stops at
    // the first that fails. The error text is allocated by SQLite, so it must be released with
    // sqlite3_free, which accepts null.
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
}

// The stored type and text of one row, "" when there is none.
std::string rawRow(const fs::path& file, const std::string& key) {
    sqlite3* db = nullptr;
    std::string out;
    // Read-only, so looking at a row can neither create the file nor change it.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        // quote() writes any value as an SQL literal and typeof() names how it is stored, so the
        // integer 5 gives "integer 5" and the text abc gives "text 'abc'". Comparing both catches
        // a change of type as well as of value.
        if (sqlite3_prepare_v2(db, "SELECT typeof(value), quote(value) FROM prefs WHERE key = ?1", -1, &st, nullptr) ==
            SQLITE_OK) {
            sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(st) == SQLITE_ROW)
                out = std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) + " " +
                      reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        }
        // The column texts belong to the statement and die with it, so they were copied into the
        // result first. Finalize and close both accept null, which covers the paths where
        // preparing or opening failed.
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

// A row of another type than the one it is read as: what it plainly means is read and saved back in
// the right type; a row that means nothing of the kind is kept aside as it is, under another key,
// and its key starts afresh from the reader's default, so later saves of the key reach the file.
TEST_F(PreferenceStoreTest, ARowOfAnotherTypeIsReadAsWhatItMeansOrKeptAside) {
    struct Case {
        const char* sql;    // the value as SQL
        char readAs;        // 'i', 'f' or 's'
        const char* read;   // what the read gives, as text
        const char* stored; // the row after a save (typeof and quote)
        const char* aside;  // the row kept aside under "<key>.unreadable", or "" for none
    };
    const Case cases[] = {
        {"'1'", 'i', "1", "integer 1", ""},
        {"'-17'", 'i', "-17", "integer -17", ""},
        {"3.0", 'i', "3", "integer 3", ""},
        {"1000000000000", 'i', "2147483647", "integer 1000000000000", ""}, // read clamped; nothing to mend
        {"'abc'", 'i', "9", "integer 9", "text 'abc'"},
        {"' 1'", 'i', "9", "integer 9", "text ' 1'"},
        {"'0x10'", 'i', "9", "integer 9", "text '0x10'"},
        {"2.5", 'i', "9", "integer 9", "real 2.5"},
        {"x'00ff'", 'i', "9", "integer 9", "blob X'00FF'"},
        {"NULL", 'i', "9", "integer 9", "null NULL"},
        {"4", 'f', "4", "real 4.0", ""},
        {"'2.5'", 'f', "2.5", "real 2.5", ""},
        {"'soon'", 'f', "9", "real 9.0", "text 'soon'"},
        {"'nan'", 'f', "9", "real 9.0", "text 'nan'"},
        {"'text'", 's', "text", "text 'text'", ""},
        {"20260314", 's', "9", "text '9'", "integer 20260314"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        fs::remove_all(file.parent_path());
        openStore()->setInt("Other", 1);
        rawSql(file, std::string("INSERT INTO prefs VALUES ('K', ") + c.sql + ");");
        {
            auto store = openStore();
            ASSERT_TRUE(store->hasKey("K"));
            std::string read;
            if (c.readAs == 'i') read = std::to_string(store->getInt("K", 9));
            if (c.readAs == 'f') read = fmt::format("{}", store->getFloat("K", 9.f));
            if (c.readAs == 's') read = store->getString("K", "9");
            EXPECT_EQ(read, c.read);
            ASSERT_TRUE(store->save()) << store->lastError();
        }
        EXPECT_EQ(rawRow(file, "K"), c.stored);
        EXPECT_EQ(rawRow(file, "K.unreadable"), c.aside);
        // Later writes of the key are saved as any other.
        {
            auto store = openStore();
            store->setInt("K", 42);
        }
        EXPECT_EQ(rawRow(file, "K"), "integer 42");
        EXPECT_EQ(rawRow(file, "K.unreadable"), c.aside) << "the row kept aside stays as it is";
    }
}

// A table made by hand without its primary key cannot take the save's upsert: it is moved aside
// like any other store of the wrong shape, and the game goes on with a fresh one.
TEST_F(PreferenceStoreTest, ATableWithoutItsPrimaryKeyIsMovedAsideNotFatal) {
    fs::create_directories(file.parent_path());
    // SQLite accepts an ON CONFLICT clause naming a column only if that column has a primary key
    // or unique constraint. The columns have the usual names here, so checking names alone would
    // let this table through and each later save would fail.
    rawSql(file, "CREATE TABLE prefs (key TEXT, value); INSERT INTO prefs VALUES ('Gems', 9);"
                 "PRAGMA application_id = 1212504144; PRAGMA user_version = 1;");
    const std::string old = readBytes(file);
    auto store = openStore();
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->movedAside());
    EXPECT_EQ(readBytes(*store->movedAside()), old);
    store->setInt("Gems", 4);
    EXPECT_TRUE(store->save()) << store->lastError();
    store.reset();
    EXPECT_EQ(openStore()->getInt("Gems"), 4);
}

// A store this version must not write (a newer version's, or one whose table has a column of a newer
// version's that every save would break on) is opened read-only: its values are read, the game plays
// on with what it writes in memory, and the file is never changed.
TEST_F(PreferenceStoreTest, ANewerOrUnwritableStoreIsOpenedReadOnly) {
    struct Case {
        const char* name;
        const char* sql;
    };
    const Case cases[] = {
        {"newer version", "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
                          "PRAGMA user_version = 2;"},
        {"extra NOT NULL column", "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value, kind TEXT NOT NULL) "
                                  "WITHOUT ROWID; PRAGMA user_version = 1;"},
        {"trigger refusing writes", "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
                                    "CREATE TRIGGER no BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'no'); END;"
                                    "PRAGMA user_version = 1;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(file.parent_path());
        fs::create_directories(file.parent_path());
        const bool extra = std::string(c.name) == "extra NOT NULL column";
        rawSql(file, std::string(c.sql) + "PRAGMA application_id = 1212504144;" +
                         (extra ? "INSERT INTO prefs VALUES ('Gems', 9, 'int');" : "") +
                         (std::string(c.name) == "newer version" ? "INSERT INTO prefs VALUES ('Gems', 9);" : ""));
        const std::string before = readBytes(file);
        {
            auto store = openStore();
            ASSERT_TRUE(store);
            EXPECT_TRUE(store->readOnly());
            EXPECT_NE(store->readOnlyReason().find(file.string()), std::string::npos) << store->readOnlyReason();
            EXPECT_FALSE(store->movedAside());
            if (std::string(c.name) != "trigger refusing writes") {
                EXPECT_EQ(store->getInt("Gems"), 9);
            }
            store->setInt("Gems", 12);
            EXPECT_TRUE(store->save()) << "a read-only store keeps its values in memory without an error";
            EXPECT_EQ(store->getInt("Gems"), 12);
            EXPECT_TRUE(store->update([&] { store->setInt("Lifes", 3); }));
            EXPECT_EQ(store->getInt("Lifes"), 3);
        }
        EXPECT_EQ(readBytes(file), before) << "the file stays as it was";
    }
    // Ours carries the version it was written with, and opens writable.
    fs::remove_all(file.parent_path());
    openStore()->setInt("Gems", 1);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(st, 0), PreferenceStore::kSchemaVersion);
    sqlite3_finalize(st);
    sqlite3_close(db);
    EXPECT_FALSE(openStore()->readOnly());
}

// Two games on one profile: the second is told, both save, and a change worked out inside update()
// starts from what the file holds then, so neither overwrites what the other saved.
TEST_F(PreferenceStoreTest, TwoStoresOnOneFileAddUpTheirChanges) {
    auto first = openStore();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->sharedWith(), 0);
    first->setInt("Gems", 5);
    ASSERT_TRUE(first->save());
    auto second = openStore();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->sharedWith(), long(getpid())) << "the lock names the game that holds the profile";
    auto earn = [](PreferenceStore& s, int gems) {
        return s.update([&] { s.setInt("Gems", s.getInt("Gems") + gems); });
    };
    ASSERT_TRUE(earn(*first, 3));
    ASSERT_TRUE(earn(*second, 3));
    ASSERT_TRUE(earn(*first, 1));
    EXPECT_EQ(first->getInt("Gems"), 12);
    // What a game owns for its run (the level it opened) is not changed under it by the other's saves.
    first->setInt("OpenLevel", 1);
    ASSERT_TRUE(first->save());
    second->setInt("OpenLevel", 2);
    ASSERT_TRUE(second->save());
    ASSERT_TRUE(earn(*first, 0));
    EXPECT_EQ(first->getInt("OpenLevel"), 1);
    EXPECT_EQ(second->getInt("OpenLevel"), 2);
    first.reset();
    second.reset();
    EXPECT_EQ(openStore()->getInt("Gems"), 12);
    EXPECT_EQ(openStore()->sharedWith(), 0) << "the lock went with the stores";
}

// Several first starts at once on an empty profile: every one opens the store in place (none plays in
// memory, none moves another's fresh store aside), and the profile is set up once.
TEST_F(PreferenceStoreTest, FirstStartsAtOnceAllOpenTheSameStore) {
    constexpr int kStarts = 6;
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        fs::remove_all(file.parent_path());
        int go[2];
        ASSERT_EQ(pipe(go), 0);
        std::vector<pid_t> children;
        for (int i = 0; i < kStarts; ++i) {
            const pid_t pid = fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                close(go[1]);
                char c;
                if (read(go[0], &c, 1) != 0) _exit(4); // all start when the pipe closes
                std::string error;
                auto store = PreferenceStore::open(file, &error);
                if (!store) _exit(2);
                if (store->movedAside()) _exit(3);
                const bool ok = store->update([&] {
                    if (store->getInt("Lauched") == 0) {
                        store->setInt("Lauched", 1);
                        store->setInt("Gems", 5);
                    }
                    store->setInt("Gems", store->getInt("Gems") + 1);
                });
                _exit(ok ? 0 : 5);
            }
            children.push_back(pid);
        }
        close(go[0]);
        close(go[1]);
        for (const pid_t pid : children) {
            int status = 0;
            ASSERT_EQ(waitpid(pid, &status, 0), pid);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "exit " << WEXITSTATUS(status);
        }
        auto store = openStore();
        EXPECT_EQ(store->getInt("Gems"), 5 + kStarts);
        for (const auto& entry : fs::directory_iterator(file.parent_path()))
            EXPECT_EQ(entry.path().filename().string().find(".broken"), std::string::npos) << entry.path();
    }
}

// A VFS that passes everything to the system's, except that one read, the n-th, fails as a
// failing disk would.
struct FaultyVfs {
    // SQLite handles this as an sqlite3_file, whose only member is the methods pointer, so that
    // pointer has to come first. The system's own file object lies directly behind this struct in
    // the same allocation.
    struct File {
        const sqlite3_io_methods* methods;
        sqlite3_file* real;
    };
    // SQLite calls back through plain function pointers, so the state is static and shared by all
    // files opened through this VFS, journals included.
    static inline sqlite3_vfs* base = nullptr;
    static inline int readsLeft = -1; // the read that fails when it reaches 0; below 0: none
    static inline int failures = 0;
    static inline int code = SQLITE_IOERR_READ; // what the failing read returns
    static inline sqlite3_vfs vfs{};
    static inline sqlite3_io_methods io{};

    static sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }
    static int xOpen(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
        File* file = reinterpret_cast<File*>(f);
        // One File past the start is the room for the system's file object, reserved by the larger
        // szOsFile set in install.
        file->real = reinterpret_cast<sqlite3_file*>(file + 1);
        const int rc = base->xOpen(base, name, file->real, flags, outFlags);
        // SQLite calls xClose after a failed open only when the methods pointer is set, so null
        // here avoids closing a file that never opened.
        file->methods = rc == SQLITE_OK ? &io : nullptr;
        return rc;
    }
    static int xRead(sqlite3_file* f, void* out, int n, sqlite3_int64 at) {
        // Counts down to a single failure. From 2, two reads pass and leave 0, the third fails and
        // leaves -1, and from then on reads pass again.
        if (readsLeft >= 0 && readsLeft-- == 0) {
            ++failures;
            return code;
        }
        return real(f)->pMethods->xRead(real(f), out, n, at);
    }
    static void install() {
        base = sqlite3_vfs_find(nullptr);
        // Copying the system's VFS keeps its functions for deleting files, checking paths, time
        // and the rest; only the entries replaced below differ.
        vfs = *base;
        vfs.zName = "faulty";
        vfs.szOsFile = int(sizeof(File)) + base->szOsFile;
        vfs.xOpen = xOpen;
        io = {};
        // Version 1 methods have no memory mapping or shared memory, so SQLite cannot fetch pages
        // past xRead, where the failures are injected.
        io.iVersion = 1;
        io.xClose = [](sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); };
        io.xRead = xRead;
        io.xWrite = [](sqlite3_file* f, const void* d, int n, sqlite3_int64 at) {
            return real(f)->pMethods->xWrite(real(f), d, n, at);
        };
        io.xTruncate = [](sqlite3_file* f, sqlite3_int64 n) { return real(f)->pMethods->xTruncate(real(f), n); };
        io.xSync = [](sqlite3_file* f, int flags) { return real(f)->pMethods->xSync(real(f), flags); };
        io.xFileSize = [](sqlite3_file* f, sqlite3_int64* n) { return real(f)->pMethods->xFileSize(real(f), n); };
        io.xLock = [](sqlite3_file* f, int l) { return real(f)->pMethods->xLock(real(f), l); };
        io.xUnlock = [](sqlite3_file* f, int l) { return real(f)->pMethods->xUnlock(real(f), l); };
        io.xCheckReservedLock = [](sqlite3_file* f, int* r) {
            return real(f)->pMethods->xCheckReservedLock(real(f), r);
        };
        io.xFileControl = [](sqlite3_file* f, int op, void* a) {
            return real(f)->pMethods->xFileControl(real(f), op, a);
        };
        io.xSectorSize = [](sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); };
        io.xDeviceCharacteristics = [](sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); };
        // Registered as the default, so connections that name no VFS use it without the store
        // knowing about the test.
        sqlite3_vfs_register(&vfs, 1);
    }
    // Takes the VFS off SQLite's list, which makes the system's one the default again. Stores
    // opened through it should be closed by then.
    static void remove() {
        sqlite3_vfs_unregister(&vfs);
        readsLeft = -1;
    }
};

// One read error at start-up says nothing about the file: the store is never moved aside for it.
// Either the store opens with every value, or the open fails with a message naming the file, and
// the file is left as it was; the next start, without the fault, finds everything.
TEST_F(PreferenceStoreTest, AReadErrorAtStartUpNeverMovesAHealthyStoreAside) {
    {
        auto store = openStore();
        // Three hundred values of 60 characters make at least 18000 bytes, which spreads the table
        // over several pages and gives the start-up more reads to fail.
        for (int i = 0; i < 300; ++i) store->setString("key" + std::to_string(i), std::string(60, 'a' + i % 26));
        store->setInt("Gems", 42);
    }
    const std::string bytes = readBytes(file);
    FaultyVfs::install();
    int openedAnyway = 0, refused = 0;
    // The system's VFS answers EIO with SQLITE_IOERR_CORRUPTFS, other read errors with
    // SQLITE_IOERR_READ: neither is damage.
    for (const int code : {SQLITE_IOERR_READ, SQLITE_IOERR_CORRUPTFS})
        for (int n = 0; n < 60; ++n) {
            // Each round fails a different read, from the first to the sixtieth. Once n passes the
            // number of reads an open makes, nothing fails and the store must simply open.
            SCOPED_TRACE("read " + std::to_string(n + 1) + " fails with " + std::to_string(code));
            FaultyVfs::code = code;
            FaultyVfs::readsLeft = n;
            FaultyVfs::failures = 0;
            std::string error;
            auto store = PreferenceStore::open(file, &error);
            const bool hit = FaultyVfs::failures > 0;
            // Disarmed before the values are checked and the store is closed, so a failure not yet
            // used up cannot strike outside the open being tested.
            FaultyVfs::readsLeft = -1;
            if (store) {
                EXPECT_FALSE(store->movedAside()) << "a healthy store was moved aside";
                EXPECT_EQ(store->getInt("Gems"), 42);
                // The last key written, whose letter is n because 299 % 26 is 13. Finding it shows
                // that a store which opened has not silently lost the end of its table.
                EXPECT_EQ(store->getString("key299"), std::string(60, 'a' + 299 % 26));
                openedAnyway += hit;
            } else {
                EXPECT_NE(error.find(file.string()), std::string::npos) << error;
                ++refused;
            }
            store.reset();
            // Compared after the store has closed, so the destructor is covered too: with nothing
            // changed, it must not touch the file.
            EXPECT_EQ(readBytes(file), bytes);
            for (const auto& entry : fs::directory_iterator(file.parent_path()))
                EXPECT_EQ(entry.path().filename().string().find(".broken"), std::string::npos) << entry.path();
        }
    FaultyVfs::remove();
    // Without at least one refusal the rounds above could all pass with no fault ever taking
    // effect, and the test would prove nothing.
    EXPECT_GT(refused, 0) << "no injected read reached the start-up checks";
    auto store = openStore();
    ASSERT_TRUE(store);
    EXPECT_FALSE(store->movedAside());
    EXPECT_EQ(store->getInt("Gems"), 42);
}

TEST_F(PreferenceStoreTest, KeysWithQuotesAndSqlCharactersRoundTrip) {
    // The last two keys are given with their lengths, 10 and 9, because they contain a zero byte.
    // Code that treats keys as C strings would cut both to nul, and the second value, 110, would
    // replace the first, 109.
    const std::vector<std::string> keys = {
        "it's",
        "\"double\"",
        "a'); DROP TABLE prefs; --",
        "Level.007.StarsCount",
        "Score12",
        "%_*?[]",
        "",
        "ключ",
        "tab\tand\nnewline",
        std::string("nul\0inside", 10),
        std::string("nul\0other", 9),
    };
    {
        auto store = openStore();
        // Every key gets its own number, so two keys that run together show up as a wrong value
        // and not just a missing one.
        for (std::size_t i = 0; i < keys.size(); ++i) store->setInt(keys[i], static_cast<int>(i) + 100);
    }
    auto store = openStore();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(keys[i]);
        EXPECT_EQ(store->getInt(keys[i], -1), static_cast<int>(i) + 100);
    }
    EXPECT_FALSE(store->hasKey("nul"));
}

TEST_F(PreferenceStoreTest, DeletionsPersist) {
    {
        auto store = openStore();
        store->setInt("a", 1);
        store->setInt("b", 2);
        store->setInt("c", 3);
        ASSERT_TRUE(store->save());
        store->deleteKey("b");
        // Deleting a key that does not exist must do no harm, neither here nor when the deletions
        // are written.
        store->deleteKey("never-there");
        EXPECT_FALSE(store->hasKey("b"));
    }
    {
        auto store = openStore();
        EXPECT_TRUE(store->hasKey("a"));
        EXPECT_FALSE(store->hasKey("b"));
        EXPECT_EQ(store->getInt("c"), 3);
        // The wipe is still pending when d is set, so the order of the two has to survive until
        // the destructor saves them. Applying the wipe last would lose d.
        store->deleteAll();
        EXPECT_FALSE(store->hasKey("a"));
        store->setInt("d", 4); // written after the wipe: it must survive it
    }
    auto store = openStore();
    EXPECT_FALSE(store->hasKey("a"));
    EXPECT_FALSE(store->hasKey("c"));
    EXPECT_EQ(store->getInt("d"), 4);
}

TEST_F(PreferenceStoreTest, InMemoryStoreWorksWithoutAFile) {
    auto store = PreferenceStore::openInMemory();
    ASSERT_TRUE(store);
    store->setInt("Gems", 3);
    EXPECT_TRUE(store->save());
    EXPECT_EQ(store->getInt("Gems"), 3);
    // This is SQLite's special name for a database in memory. Treated as an ordinary path, it
    // would leave a file of that name in the working directory.
    EXPECT_FALSE(fs::exists(":memory:"));
}

TEST(PreferenceStoreDefaults, DirectoryFollowsXdgDataHome) {
    // Puts an environment variable back when the test ends, also after a failed check. The old
    // value is copied because a later setenv may invalidate the pointer from getenv, and the
    // optional keeps an unset variable apart from an empty one.
    struct Env {
        const char* name;
        std::optional<std::string> old;
        explicit Env(const char* n) : name(n) {
            if (const char* v = std::getenv(n)) old = v;
        }
        ~Env() {
            if (old)
                setenv(name, old->c_str(), 1);
            else
                unsetenv(name);
        }
    } xdg("XDG_DATA_HOME"), home("HOME");

    setenv("HOME", "/home/player", 1);
    setenv("XDG_DATA_HOME", "/data/xdg", 1);
    EXPECT_EQ(PreferenceStore::defaultDirectory(), fs::path("/data/xdg/hexpop"));
    // The XDG rules call for absolute paths, so the result falls back to the folder under HOME,
    // the same as when the variable is unset.
    setenv("XDG_DATA_HOME", "relative/path", 1); // not absolute: ignored
    EXPECT_EQ(PreferenceStore::defaultDirectory(), fs::path("/home/player/.local/share/hexpop"));
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(PreferenceStore::defaultDirectory(), fs::path("/home/player/.local/share/hexpop"));
}

} // namespace
