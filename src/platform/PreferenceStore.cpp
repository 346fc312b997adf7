#include "platform/PreferenceStore.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <fcntl.h>
#include <fmt/format.h>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/Clock.h"

namespace fs = std::filesystem;

namespace hx {

namespace {

constexpr int kApplicationId = 0x48455850; // "HEXP": marks the file as ours
// Idempotent, so that several first starts at once on an empty profile all end with the same
// store: each waits for the others' transaction (the busy timeout) and then finds the table made.
constexpr const char* kSchema = "BEGIN IMMEDIATE;"
                                "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
                                "PRAGMA application_id = 1212504144;"
                                "PRAGMA user_version = 1;"
                                "COMMIT;";
static_assert(kApplicationId == 1212504144);
static_assert(PreferenceStore::kSchemaVersion == 1, "kSchema sets user_version");
constexpr const char* kUpsert = "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
                                "ON CONFLICT (key) DO UPDATE SET value = excluded.value";
constexpr const char* kErase = "DELETE FROM prefs WHERE key = ?1";
// Keeps a row aside under another key, as it is (whatever kind of value it holds).
constexpr const char* kMove = "INSERT INTO prefs (key, value) SELECT ?2, value FROM prefs WHERE key = ?1 "
                              "ON CONFLICT (key) DO UPDATE SET value = excluded.value";

// What became of an attempt to open an existing file. ReadOnly: a store of ours this version must
// not write (newer, or a table it cannot write into).
enum class Check { Ok, Broken, Failed, ReadOnly };

struct Db {
    sqlite3* db = nullptr;
    ~Db() {
        if (db) sqlite3_close(db);
    }
    sqlite3* release() {
        sqlite3* d = db;
        db = nullptr;
        return d;
    }
};

std::string quoted(const fs::path& p) {
    return "\"" + p.string() + "\"";
}

bool isDamage(int rc) {
    rc &= 0xff;
    return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT || rc == SQLITE_FORMAT;
}

void configure(sqlite3* db) {
    sqlite3_busy_timeout(db, 2000);
    sqlite3_exec(db, "PRAGMA journal_mode = DELETE; PRAGMA synchronous = FULL;", nullptr, nullptr, nullptr);
}

// Runs a query returning one value; sets `rc` to the SQLite result.
std::optional<std::string> single(sqlite3* db, const char* sql, int& rc) {
    sqlite3_stmt* st = nullptr;
    rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    std::optional<std::string> out;
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            out = text ? text : "";
            rc = SQLITE_OK;
        } else if (rc == SQLITE_DONE) {
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(st);
    return out;
}

// Whether a failed call met a fault of the device or the system (a read error, a full disk, no
// memory, a lock held elsewhere) rather than a file that is not a store. Such a failure says
// nothing about the file, so the file is left where it is.
bool isTransient(int rc) {
    switch (rc & 0xff) {
    case SQLITE_IOERR:
    case SQLITE_NOMEM:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_CANTOPEN:
    case SQLITE_FULL:
    case SQLITE_PERM:
    case SQLITE_READONLY:
    case SQLITE_INTERRUPT:
    case SQLITE_PROTOCOL:
        return true;
    default:
        return false;
    }
}

// The integrity check reports a page it could not read as "... error code=N": when N is not a
// sign of damage, the check was stopped by the device and the answer says nothing of the file.
bool answerIsReadError(const std::string& answer) {
    for (std::size_t at = answer.find("error code="); at != std::string::npos;
         at = answer.find("error code=", at + 1)) {
        const int code = std::atoi(answer.c_str() + at + 11);
        if (!isDamage(code)) return true;
    }
    return false;
}

// Decides whether an existing file is a usable store. A file that SQLite reads but that holds
// nothing at all (left by a crash while it was being created) just gets the schema. Only a file
// that SQLite reads and finds wrong is Broken; a read that fails is Failed, and the file stays.
Check checkExisting(const fs::path& file, Db& out, std::string& why) {
    int rc = sqlite3_open_v2(file.c_str(), &out.db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK) {
        why = fmt::format("Cannot open the preference store {}: {}.", quoted(file), sqlite3_errstr(rc));
        return Check::Failed;
    }
    if (sqlite3_db_readonly(out.db, "main") == 1) {
        why = fmt::format("The preference store {} cannot be written.", quoted(file));
        return Check::Failed;
    }
    configure(out.db);
    auto readFailed = [&](int code) {
        why = fmt::format("Cannot read the preference store {}: {}; it is left as it is.", quoted(file),
                          sqlite3_errstr(code));
        return Check::Failed;
    };
    // Runs one query; damage and other failures are told apart by the result code.
    auto ask = [&](const char* sql, std::optional<std::string>& answer) -> std::optional<Check> {
        answer = single(out.db, sql, rc);
        if (rc == SQLITE_OK) return std::nullopt;
        if (isDamage(rc)) {
            why = sqlite3_errstr(rc);
            return Check::Broken;
        }
        return readFailed(rc);
    };
    std::optional<std::string> check, appId, tables;
    if (auto verdict = ask("PRAGMA quick_check", check)) return *verdict;
    if (check != "ok") {
        if (check && answerIsReadError(*check)) return readFailed(SQLITE_IOERR);
        // Asked once more: damage is still there on a second reading, a passing fault is not.
        std::optional<std::string> again;
        if (auto verdict = ask("PRAGMA quick_check", again)) return *verdict;
        if (again == "ok") {
            check = again;
        } else {
            if (again && answerIsReadError(*again)) return readFailed(SQLITE_IOERR);
            why = "damaged: " + again.value_or("no answer from the integrity check");
            for (char& c : why)
                if (c == '\n') c = ' '; // one line in the log
            return Check::Broken;
        }
    }
    if (auto verdict = ask("PRAGMA application_id", appId)) return *verdict;
    if (auto verdict = ask("SELECT count(*) FROM sqlite_master", tables)) return *verdict;
    if (!appId || !tables) return readFailed(SQLITE_IOERR);
    if (appId == "0" && tables == "0") {
        if (sqlite3_exec(out.db, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) {
            why = fmt::format("Cannot write the preference store {}: {}.", quoted(file), sqlite3_errmsg(out.db));
            return Check::Failed;
        }
        return Check::Ok;
    }
    if (appId != std::to_string(kApplicationId)) {
        why = "it is an SQLite file of some other program";
        return Check::Broken;
    }
    // The table must take the statements the store runs: a table without its primary key (made by
    // hand or by another tool) cannot take the save's upsert.
    for (const char* sql : {"SELECT key, value FROM prefs LIMIT 0", kUpsert, kErase, kMove}) {
        sqlite3_stmt* probe = nullptr;
        rc = sqlite3_prepare_v2(out.db, sql, -1, &probe, nullptr);
        sqlite3_finalize(probe);
        if (rc == SQLITE_OK) continue;
        if (isTransient(rc)) return readFailed(rc);
        why = std::string("its table is not the expected one: ") + sqlite3_errmsg(out.db);
        return Check::Broken;
    }
    std::optional<std::string> version;
    if (auto verdict = ask("PRAGMA user_version", version)) return *verdict;
    if (!version) return readFailed(SQLITE_IOERR);
    if (std::atoll(version->c_str()) > PreferenceStore::kSchemaVersion) {
        why = fmt::format("it was written by a newer version of the game (store version {}, this version "
                          "writes {})",
                          *version, PreferenceStore::kSchemaVersion);
        return Check::ReadOnly;
    }
    // A trial write, taken back at once: a column or rule added by hand or by another version
    // (a NOT NULL column, a trigger) would make every save fail.
    rc = sqlite3_exec(out.db,
                      "BEGIN IMMEDIATE; INSERT INTO prefs (key, value) VALUES (' probe', 0) ON CONFLICT (key) DO "
                      "UPDATE SET value = excluded.value; ROLLBACK;",
                      nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        const std::string message = sqlite3_errmsg(out.db);
        if (!sqlite3_get_autocommit(out.db)) sqlite3_exec(out.db, "ROLLBACK", nullptr, nullptr, nullptr);
        // A full disk or a lock held elsewhere says nothing of the table: the store opens, and each
        // save that meets the fault says so and is tried again later.
        if (isTransient(rc)) return Check::Ok;
        why = "its table does not take this version's saves: " + message;
        return Check::ReadOnly;
    }
    return Check::Ok;
}

// Renames a broken file (and any journal SQLite left beside it, which must not be replayed into the
// fresh store) to "<file>.broken-YYYYmmdd-HHMMSS", adding "-2", "-3"... if that name is taken.
std::optional<fs::path> moveAside(const fs::path& file, std::string& why) {
    const CivilTime c = Clock::toCivil(Clock::now());
    const std::string base = fmt::format("{}.broken-{:04}{:02}{:02}-{:02}{:02}{:02}", file.string(), c.year, c.month,
                                         c.day, c.hour, c.minute, c.second);
    fs::path target = base;
    std::error_code ec;
    for (int n = 2; fs::exists(fs::symlink_status(target, ec)); ++n) target = fmt::format("{}-{}", base, n);
    fs::rename(file, target, ec);
    if (ec) {
        why = fmt::format("The preference store {} is damaged and could not be moved aside: {}.", quoted(file),
                          ec.message());
        return std::nullopt;
    }
    for (const char* side : {"-journal", "-wal", "-shm"}) {
        const fs::path from = file.string() + side;
        if (fs::exists(fs::symlink_status(from, ec))) fs::rename(from, target.string() + side, ec);
    }
    return target;
}

bool createFresh(const fs::path& file, Db& out, std::string& why) {
    const int rc = sqlite3_open_v2(file.c_str(), &out.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        why = fmt::format("Cannot create the preference store {}: {}.", quoted(file), sqlite3_errstr(rc));
        return false;
    }
    configure(out.db);
    if (sqlite3_exec(out.db, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) {
        why = fmt::format("Cannot create the preference store {}: {}.", quoted(file), sqlite3_errmsg(out.db));
        return false;
    }
    return true;
}

} // namespace

std::unique_ptr<PreferenceStore> PreferenceStore::open(const fs::path& file, std::string* error) {
    std::string why;
    auto fail = [&](std::string message) -> std::unique_ptr<PreferenceStore> {
        if (error) *error = std::move(message);
        return nullptr;
    };
    std::error_code ec;
    const fs::path folder = file.parent_path();
    if (!folder.empty()) {
        fs::create_directories(folder, ec);
        if (ec || !fs::is_directory(folder))
            return fail(fmt::format("Cannot create the folder {} for the preference store: {}.", quoted(folder),
                                    ec ? ec.message() : "a file of that name is in the way"));
    }
    const auto status = fs::status(file, ec);
    if (fs::is_directory(status))
        return fail(fmt::format("{} is a folder, not a preference store file.", quoted(file)));

    Db db;
    std::optional<fs::path> moved;
    std::string readOnly;
    if (fs::exists(status)) {
        Check check = checkExisting(file, db, why);
        if (check == Check::Broken) {
            // SQLite reports some read errors of the disk (EIO) as a malformed file, so damage counts
            // only when a second look, on a connection of its own, finds it again.
            sqlite3_close(db.release());
            std::string again;
            check = checkExisting(file, db, again);
            if (check != Check::Ok) why = again;
        }
        if (check == Check::Failed) return fail(why);
        if (check == Check::ReadOnly) {
            readOnly = fmt::format("The preference store {} is read-only for this run: {}. The game plays on "
                                   "with its values and saves nothing to it.",
                                   quoted(file), why);
            fmt::print(stderr, "{}\n", readOnly);
        }
        if (check == Check::Broken) {
            sqlite3_close(db.release());
            const std::string reason = why;
            moved = moveAside(file, why);
            if (!moved) return fail(why);
            fmt::print(stderr,
                       "The preference store {} was unreadable ({}); it was moved to {} and a fresh one "
                       "was started.\n",
                       quoted(file), reason, quoted(*moved));
        }
    }
    if (!db.db && !createFresh(file, db, why)) return fail(why);

    std::unique_ptr<PreferenceStore> store(new PreferenceStore(file, db.release()));
    store->movedAside_ = moved;
    store->readOnlyReason_ = readOnly;
    if (store->load(&why)) {
        store->lockProfile();
        return store;
    }
    // A read error while the values are read in: one more try on a connection of its own, and
    // when that fails too the file is left as it is.
    store.reset();
    Db retry;
    std::string again;
    if (sqlite3_open_v2(file.c_str(), &retry.db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) return fail(why);
    configure(retry.db);
    store.reset(new PreferenceStore(file, retry.release()));
    store->movedAside_ = moved;
    store->readOnlyReason_ = readOnly;
    if (!store->load(&again)) return fail(fmt::format("{} It is left as it is.", again));
    store->lockProfile();
    return store;
}

// An advisory lock beside the store tells a second game on the same profile that it is not alone.
// Both go on saving: each save is one transaction on what the file holds at that moment, and the
// game works its counts out from that, so neither loses what the other saved. (Shutting the second
// one out, or letting it take over, would lose the progress of one of the two.) The lock goes with
// the process, however it ends.
void PreferenceStore::lockProfile() {
    const std::string lockFile = file_.string() + ".lock";
    lockFd_ = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (lockFd_ < 0) return; // a folder that takes no lock file: nothing to tell
    if (::flock(lockFd_, LOCK_EX | LOCK_NB) == 0) {
        const std::string pid = std::to_string(::getpid()) + "\n";
        if (::ftruncate(lockFd_, 0) == 0 && ::pwrite(lockFd_, pid.data(), pid.size(), 0) < 0) {
            // Only the number of the holder is lost: the lock itself is held.
        }
        return;
    }
    char buf[32] = {};
    const ssize_t n = ::pread(lockFd_, buf, sizeof buf - 1, 0);
    sharedWith_ = n > 0 ? std::max(1L, std::atol(buf)) : 1;
    ::close(lockFd_);
    lockFd_ = -1;
    fmt::print(stderr,
               "Another game (process {}) has the preference store {} open. Both save the player's progress: "
               "lives, gems and boosts are counted from what the store holds at each save, and the best stars "
               "and scores are kept, so neither loses what the other saved.\n",
               sharedWith_, quoted(file_));
}

std::unique_ptr<PreferenceStore> PreferenceStore::openInMemory() {
    Db db;
    std::string why;
    if (sqlite3_open_v2(":memory:", &db.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK ||
        sqlite3_exec(db.db, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK)
        return nullptr;
    std::unique_ptr<PreferenceStore> store(new PreferenceStore(":memory:", db.release()));
    if (!store->load(&why)) return nullptr;
    return store;
}

fs::path PreferenceStore::defaultDirectory() {
    // The XDG rules ignore a relative $XDG_DATA_HOME.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') return fs::path(xdg) / "hexpop";
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) home = pw->pw_dir;
    }
    if (home && *home) return fs::path(home) / ".local" / "share" / "hexpop";
    return fs::path(".hexpop");
}

PreferenceStore::PreferenceStore(fs::path file, sqlite3* db) : file_(std::move(file)), db_(db) {}

PreferenceStore::~PreferenceStore() {
    if (hasUnsavedChanges() && !save()) fmt::print(stderr, "{}\n", lastError_);
    sqlite3_finalize(upsert_);
    sqlite3_finalize(erase_);
    sqlite3_finalize(move_);
    sqlite3_finalize(select_);
    sqlite3_close(db_);
    if (lockFd_ >= 0) ::close(lockFd_);
}

bool PreferenceStore::load(std::string* error) {
    if (sqlite3_prepare_v2(db_, kUpsert, -1, &upsert_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db_, kErase, -1, &erase_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db_, kMove, -1, &move_, nullptr) != SQLITE_OK) {
        *error = fmt::format("Cannot read the preference store {}: {}.", quoted(file_), sqlite3_errmsg(db_));
        return false;
    }
    if (sqlite3_prepare_v2(db_, "SELECT value FROM prefs WHERE key = ?1", -1, &select_, nullptr) != SQLITE_OK) {
        *error = fmt::format("Cannot read the preference store {}: {}.", quoted(file_), sqlite3_errmsg(db_));
        return false;
    }
    return readRows(error);
}

// Reads every row into memory.
bool PreferenceStore::readRows(std::string* error) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs", -1, &st, nullptr) != SQLITE_OK) {
        *error = fmt::format("Cannot read the preference store {}: {}.", quoted(file_), sqlite3_errmsg(db_));
        return false;
    }
    std::map<std::string, Value, std::less<>> values;
    std::map<std::string, std::string, std::less<>> unknown;
    int clamped = 0, rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const auto* k = static_cast<const char*>(sqlite3_column_blob(st, 0));
        std::string key(k ? k : "", static_cast<std::size_t>(sqlite3_column_bytes(st, 0)));
        switch (sqlite3_column_type(st, 1)) {
        case SQLITE_INTEGER: {
            const sqlite3_int64 v = sqlite3_column_int64(st, 1);
            if (v < INT_MIN || v > INT_MAX) ++clamped;
            values[std::move(key)] = static_cast<int>(std::clamp<sqlite3_int64>(v, INT_MIN, INT_MAX));
            break;
        }
        case SQLITE_FLOAT:
            values[std::move(key)] = static_cast<float>(sqlite3_column_double(st, 1));
            break;
        case SQLITE_TEXT: {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
            values[std::move(key)] = std::string(t ? t : "", static_cast<std::size_t>(sqlite3_column_bytes(st, 1)));
            break;
        }
        default:
            unknown[std::move(key)] = sqlite3_column_type(st, 1) == SQLITE_NULL ? "no value" : "a blob of bytes";
        }
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) {
        *error = fmt::format("Cannot read the preference store {}: {}.", quoted(file_), sqlite3_errstr(rc));
        return false;
    }
    if (clamped > 0) {
        fmt::print(stderr,
                   "The preference store {} holds {} whole number(s) beyond the range the game counts in; "
                   "each is read as the nearest number it can hold.\n",
                   quoted(file_), clamped);
    }
    values_ = std::move(values);
    unknown_ = std::move(unknown);
    return true;
}

// Inside update(): the first read of a key takes what the file holds now, unless this run has an
// unsaved write of it. Outside, reads answer from memory.
void PreferenceStore::refreshKey(std::string_view key) {
    if (!inUpdate_ || clearPending_ || pending_.count(key) || refreshed_.count(key)) return;
    refreshed_.insert(std::string(key));
    sqlite3_reset(select_);
    sqlite3_clear_bindings(select_);
    sqlite3_bind_text(select_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(select_);
    const std::string k(key);
    values_.erase(k);
    unknown_.erase(k);
    if (rc == SQLITE_ROW) {
        switch (sqlite3_column_type(select_, 0)) {
        case SQLITE_INTEGER:
            values_[k] =
                static_cast<int>(std::clamp<sqlite3_int64>(sqlite3_column_int64(select_, 0), INT_MIN, INT_MAX));
            break;
        case SQLITE_FLOAT:
            values_[k] = static_cast<float>(sqlite3_column_double(select_, 0));
            break;
        case SQLITE_TEXT: {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(select_, 0));
            values_[k] = std::string(t ? t : "", static_cast<std::size_t>(sqlite3_column_bytes(select_, 0)));
            break;
        }
        default:
            unknown_[k] = sqlite3_column_type(select_, 0) == SQLITE_NULL ? "no value" : "a blob of bytes";
        }
    } else if (rc != SQLITE_DONE) {
        refreshError_ = sqlite3_errmsg(db_);
    }
    sqlite3_reset(select_);
}

const PreferenceStore::Value* PreferenceStore::find(std::string_view key) const {
    const auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

namespace {

std::string describe(const PreferenceStore::Value& v) {
    if (const int* i = std::get_if<int>(&v)) return fmt::format("the whole number {}", *i);
    if (const float* f = std::get_if<float>(&v)) return fmt::format("the number {}", *f);
    std::string text = std::get<std::string>(v);
    const std::size_t size = text.size();
    if (size > 40) text = text.substr(0, 40) + "...";
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    return fmt::format("the text \"{}\"{}", text, size > 40 ? fmt::format(" ({} bytes)", size) : "");
}

// The whole text as a decimal int, nothing before or after it.
std::optional<int> wholeNumber(const std::string& text) {
    if (text.empty() || text.size() > 12) return std::nullopt;
    std::size_t i = text[0] == '-' ? 1 : 0;
    if (i == text.size()) return std::nullopt;
    long long v = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        v = v * 10 + (text[i] - '0');
    }
    if (text[0] == '-') v = -v;
    if (v < INT_MIN || v > INT_MAX) return std::nullopt;
    return static_cast<int>(v);
}

std::optional<float> finiteNumber(const std::string& text) {
    if (text.empty() || text.size() > 40 || std::isspace(static_cast<unsigned char>(text[0]))) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(text.c_str(), &end);
    if (errno != 0 || end != text.c_str() + text.size() || !std::isfinite(v) || std::fabs(v) > 3.4e38)
        return std::nullopt;
    // Decimal only: "0x10", "inf" and "nan" are not what a player or this game writes.
    for (char c : text)
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
            return std::nullopt;
    return static_cast<float>(v);
}

} // namespace

template <class T>
T PreferenceStore::setAside(std::string_view key, const char* wanted, T def, const std::string& shown) {
    std::string what;
    if (const Value* v = find(key))
        what = describe(*v);
    else if (auto it = unknown_.find(key); it != unknown_.end())
        what = it->second;
    std::string aside = std::string(key) + ".unreadable";
    for (int n = 2; values_.count(aside) || unknown_.count(aside) || pending_.count(aside); ++n)
        aside = fmt::format("{}.unreadable-{}", key, n);
    std::string printable(key.substr(0, 80));
    for (char& c : printable)
        if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    fmt::print(stderr,
               "The preference store {} holds {} under \"{}\", where {} is expected; that row is kept as it is "
               "under \"{}\" and \"{}\" starts afresh from {}.\n",
               quoted(file_), what, printable, wanted, aside, printable, shown);
    if (auto it = unknown_.find(key); it != unknown_.end()) unknown_.erase(it);
    moves_.emplace_back(std::string(key), aside);
    set(key, def);
    return def;
}

int PreferenceStore::getInt(std::string_view key, int def) {
    refreshKey(key);
    const Value* v = find(key);
    if (!v && !unknown_.count(key)) return def;
    if (v) {
        if (const int* i = std::get_if<int>(v)) return *i;
        std::optional<int> meant;
        if (const float* f = std::get_if<float>(v)) {
            if (std::isfinite(*f) && std::trunc(*f) == *f && *f >= float(INT_MIN) && *f < 2147483648.f)
                meant = static_cast<int>(*f);
        } else {
            meant = wholeNumber(std::get<std::string>(*v));
        }
        if (meant) {
            set(key, *meant); // saved again as the whole number it is
            return *meant;
        }
    }
    return setAside(key, "a whole number", def, std::to_string(def));
}

float PreferenceStore::getFloat(std::string_view key, float def) {
    refreshKey(key);
    const Value* v = find(key);
    if (!v && !unknown_.count(key)) return def;
    if (v) {
        if (const float* f = std::get_if<float>(v)) return *f;
        std::optional<float> meant;
        if (const int* i = std::get_if<int>(v))
            meant = static_cast<float>(*i);
        else
            meant = finiteNumber(std::get<std::string>(*v));
        if (meant) {
            set(key, *meant);
            return *meant;
        }
    }
    return setAside(key, "a number", def, fmt::format("{}", def));
}

std::string PreferenceStore::getString(std::string_view key, std::string_view def) {
    refreshKey(key);
    const Value* v = find(key);
    if (!v && !unknown_.count(key)) return std::string(def);
    if (v)
        if (const std::string* s = std::get_if<std::string>(v)) return *s;
    return setAside(key, "a text", std::string(def), fmt::format("\"{}\"", def.substr(0, 40)));
}

bool PreferenceStore::hasKey(std::string_view key) {
    refreshKey(key);
    return find(key) != nullptr || unknown_.count(key) > 0;
}

void PreferenceStore::set(std::string_view key, Value v) {
    values_.insert_or_assign(std::string(key), v);
    pending_.insert_or_assign(std::string(key), std::move(v));
}

void PreferenceStore::setInt(std::string_view key, int v) {
    set(key, v);
}
void PreferenceStore::setFloat(std::string_view key, float v) {
    set(key, v);
}
void PreferenceStore::setString(std::string_view key, std::string_view v) {
    set(key, std::string(v));
}

void PreferenceStore::deleteKey(std::string_view key) {
    if (const auto it = values_.find(key); it != values_.end()) values_.erase(it);
    if (const auto it = unknown_.find(key); it != unknown_.end()) unknown_.erase(it);
    pending_.insert_or_assign(std::string(key), std::nullopt);
}

void PreferenceStore::deleteAll() {
    values_.clear();
    pending_.clear();
    moves_.clear();
    unknown_.clear();
    clearPending_ = true;
}

bool PreferenceStore::writePending(int& writes) {
    auto step = [&](sqlite3_stmt* st) {
        if (failAfter_ >= 0 && writes >= failAfter_) {
            lastError_ = "a write was made to fail on purpose";
            sqlite3_reset(st);
            return false;
        }
        const int rc = sqlite3_step(st);
        sqlite3_reset(st);
        if (rc != SQLITE_DONE) {
            lastError_ = sqlite3_errmsg(db_);
            return false;
        }
        ++writes;
        return true;
    };
    if (clearPending_ && sqlite3_exec(db_, "DELETE FROM prefs", nullptr, nullptr, nullptr) != SQLITE_OK) {
        lastError_ = sqlite3_errmsg(db_);
        return false;
    }
    // Rows kept aside first, as they are, before their keys are written afresh.
    for (const auto& [from, to] : moves_) {
        sqlite3_clear_bindings(move_);
        sqlite3_bind_text(move_, 1, from.data(), static_cast<int>(from.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(move_, 2, to.data(), static_cast<int>(to.size()), SQLITE_TRANSIENT);
        if (!step(move_)) return false;
    }
    for (const auto& [key, value] : pending_) {
        sqlite3_stmt* st = value ? upsert_ : erase_;
        sqlite3_clear_bindings(st);
        // Keys are bound, never spliced into the SQL text: any character is safe in a key.
        sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (value) {
            if (const int* i = std::get_if<int>(&*value))
                sqlite3_bind_int(st, 2, *i);
            else if (const float* f = std::get_if<float>(&*value))
                sqlite3_bind_double(st, 2, *f);
            else {
                const auto& s = std::get<std::string>(*value);
                sqlite3_bind_text(st, 2, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
            }
        }
        if (!step(st)) return false;
    }
    return true;
}

namespace {

PreferenceStore::SaveObserver& saveObserver() {
    static PreferenceStore::SaveObserver observer;
    return observer;
}

} // namespace

void PreferenceStore::observeSavesForTesting(SaveObserver observer) {
    saveObserver() = std::move(observer);
}

bool PreferenceStore::save() {
    if (!hasUnsavedChanges()) return true;
    return update(nullptr);
}

bool PreferenceStore::update(const std::function<void()>& change) {
    lastError_.clear();
    auto discard = [&] {
        pending_.clear();
        moves_.clear();
        clearPending_ = false;
    };
    if (readOnly() || !db_) {
        if (change) change();
        discard(); // kept in memory for this run only
        return true;
    }
    bool ok = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok) lastError_ = sqlite3_errmsg(db_);
    if (change) {
        // On what the file holds now, or, should the transaction not begin, on what this run knows.
        inUpdate_ = ok;
        refreshed_.clear();
        refreshError_.clear();
        change();
        inUpdate_ = false;
        if (!refreshError_.empty()) {
            lastError_ = refreshError_;
            ok = false;
        }
    }
    if (!hasUnsavedChanges()) { // nothing to write: nothing can be lost
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        lastError_.clear();
        return true;
    }
    if (saveObserver()) saveObserver()(SavePhase::Begin, *this);
    int writes = 0;
    ok = ok && writePending(writes);
    if (ok && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        lastError_ = sqlite3_errmsg(db_);
        ok = false;
    }
    failAfter_ = -1;
    if (!ok) {
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        lastError_ = fmt::format("Could not save the preferences to {}: {}.", quoted(file_), lastError_);
        if (saveObserver()) saveObserver()(SavePhase::Failed, *this);
        return false;
    }
    pending_.clear();
    moves_.clear();
    clearPending_ = false;
    if (saveObserver()) saveObserver()(SavePhase::Committed, *this);
    return true;
}

} // namespace hx
