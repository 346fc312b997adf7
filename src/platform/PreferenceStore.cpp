#include "platform/PreferenceStore.h"

#include <climits>
#include <cstdlib>
#include <fmt/format.h>
#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include "platform/Clock.h"

namespace fs = std::filesystem;

namespace hx {

namespace {

constexpr int kApplicationId = 0x48455850; // "HEXP": marks the file as ours
constexpr int kSchemaVersion = 1;
constexpr const char* kSchema = "BEGIN;"
                                "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
                                "PRAGMA application_id = 1212504144;"
                                "PRAGMA user_version = 1;"
                                "COMMIT;";
static_assert(kApplicationId == 1212504144);
constexpr const char* kUpsert = "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
                                "ON CONFLICT (key) DO UPDATE SET value = excluded.value";
constexpr const char* kErase = "DELETE FROM prefs WHERE key = ?1";

// What became of an attempt to open an existing file.
enum class Check { Ok, Broken, Failed };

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
    for (const char* sql : {"SELECT key, value FROM prefs LIMIT 0", kUpsert, kErase}) {
        sqlite3_stmt* probe = nullptr;
        rc = sqlite3_prepare_v2(out.db, sql, -1, &probe, nullptr);
        sqlite3_finalize(probe);
        if (rc == SQLITE_OK) continue;
        if (isTransient(rc)) return readFailed(rc);
        why = std::string("its table is not the expected one: ") + sqlite3_errmsg(out.db);
        return Check::Broken;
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
    if (store->load(&why)) return store;
    // A read error while the values are read in: one more try on a connection of its own, and
    // when that fails too the file is left as it is.
    store.reset();
    Db retry;
    std::string again;
    if (sqlite3_open_v2(file.c_str(), &retry.db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) return fail(why);
    configure(retry.db);
    store.reset(new PreferenceStore(file, retry.release()));
    store->movedAside_ = moved;
    if (!store->load(&again)) return fail(fmt::format("{} It is left as it is.", again));
    return store;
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
    sqlite3_close(db_);
}

bool PreferenceStore::load(std::string* error) {
    sqlite3_stmt* st = nullptr;
    const char* sql = "SELECT key, value FROM prefs";
    if (sqlite3_prepare_v2(db_, sql, -1, &st, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db_, kUpsert, -1, &upsert_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db_, kErase, -1, &erase_, nullptr) != SQLITE_OK) {
        *error = fmt::format("Cannot read the preference store {}: {}.", quoted(file_), sqlite3_errmsg(db_));
        sqlite3_finalize(st);
        return false;
    }
    int skipped = 0, rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const auto* k = static_cast<const char*>(sqlite3_column_blob(st, 0));
        std::string key(k ? k : "", static_cast<std::size_t>(sqlite3_column_bytes(st, 0)));
        switch (sqlite3_column_type(st, 1)) {
        case SQLITE_INTEGER: {
            const sqlite3_int64 v = sqlite3_column_int64(st, 1);
            if (v < INT_MIN || v > INT_MAX) {
                ++skipped;
                kept_.insert(std::move(key));
            } else {
                fromFile_.insert(key);
                values_[std::move(key)] = static_cast<int>(v);
            }
            break;
        }
        case SQLITE_FLOAT:
            fromFile_.insert(key);
            values_[std::move(key)] = static_cast<float>(sqlite3_column_double(st, 1));
            break;
        case SQLITE_TEXT: {
            fromFile_.insert(key);
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
            values_[std::move(key)] = std::string(t ? t : "", static_cast<std::size_t>(sqlite3_column_bytes(st, 1)));
            break;
        }
        default:
            ++skipped;
            kept_.insert(std::move(key));
        }
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) {
        *error = fmt::format("Cannot read the preference store {}: {}.", quoted(file_), sqlite3_errstr(rc));
        return false;
    }
    // Such rows were not written by the game; they stay in the file untouched but are not offered.
    if (skipped > 0)
        fmt::print(stderr,
                   "The preference store {} holds {} value(s) of an unknown kind; they are ignored and left in "
                   "the file as they are.\n",
                   quoted(file_), skipped);
    return true;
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
    if (text.size() > 40) text = text.substr(0, 40) + "...";
    return fmt::format("the text \"{}\"", text);
}

} // namespace

void PreferenceStore::keepUntouched(std::string_view key, const Value& stored, const char* wanted,
                                    const std::string& used) const {
    // Only a row as the file holds it is kept: a value this run wrote is the game's own.
    if (kept_.count(key) || !fromFile_.count(key)) return;
    kept_.insert(std::string(key));
    fmt::print(stderr,
               "The preference store {} holds {} under \"{}\", where {} is expected; that value is left in the "
               "file untouched and this run goes on with {}.\n",
               quoted(file_), describe(stored), key, wanted, used);
}

int PreferenceStore::getInt(std::string_view key, int def) const {
    const Value* v = find(key);
    if (v && std::holds_alternative<int>(*v)) return std::get<int>(*v);
    if (v) keepUntouched(key, *v, "a whole number", std::to_string(def));
    return def;
}

float PreferenceStore::getFloat(std::string_view key, float def) const {
    const Value* v = find(key);
    if (v && std::holds_alternative<float>(*v)) return std::get<float>(*v);
    if (v) keepUntouched(key, *v, "a number", fmt::format("{}", def));
    return def;
}

std::string PreferenceStore::getString(std::string_view key, std::string_view def) const {
    const Value* v = find(key);
    if (v && std::holds_alternative<std::string>(*v)) return std::get<std::string>(*v);
    if (v) keepUntouched(key, *v, "a text", fmt::format("\"{}\"", def));
    return std::string(def);
}

bool PreferenceStore::hasKey(std::string_view key) const {
    return find(key) != nullptr;
}

void PreferenceStore::set(std::string_view key, Value v) {
    if (auto it = fromFile_.find(key); it != fromFile_.end()) fromFile_.erase(it);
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
    if (auto it = fromFile_.find(key); it != fromFile_.end()) fromFile_.erase(it);
    if (const auto it = values_.find(key); it != values_.end()) values_.erase(it);
    pending_.insert_or_assign(std::string(key), std::nullopt);
}

void PreferenceStore::deleteAll() {
    values_.clear();
    pending_.clear();
    kept_.clear(); // the player asked for a fresh start: nothing is kept
    fromFile_.clear();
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
    for (const auto& [key, value] : pending_) {
        if (kept_.count(key)) continue; // a row the game cannot read stays as it is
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
    lastError_.clear();
    if (saveObserver()) saveObserver()(SavePhase::Begin, *this);
    int writes = 0;
    bool ok = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok) lastError_ = sqlite3_errmsg(db_);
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
    clearPending_ = false;
    if (saveObserver()) saveObserver()(SavePhase::Committed, *this);
    return true;
}

} // namespace hx
