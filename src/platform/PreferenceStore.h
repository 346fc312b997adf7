#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace hx {

// The player's saved state: int, float and string values by key, kept in one SQLite file.
// Everything is read into memory when the store opens; writes stay in memory until save(), which
// commits them all in one transaction, so a crash loses at most the unsaved writes and never leaves
// half a save. update() works a change out inside the save's transaction from what the file holds
// at that moment, so a count another game on the same profile saved meanwhile is raised, not
// overwritten with what this run read at start. Other reads answer from memory: a key this run
// owns (the level it opened, its window) is not changed under it by another game.
//
// A key holds one type at a time. A row of another type than the one it is read as is read as what
// it plainly means (the text "12" as the whole number 12, the number 3.0 as 3) and saved again in
// the right type; a row that means nothing of the kind (the text "abc" read as a number, a blob) is
// kept aside in the file under "<key>.unreadable", told once on stderr, and the key starts afresh
// from the reader's default. Whole numbers beyond the int range read as the nearest int.
//
// A store written by a newer version of the game, or whose table this version cannot write into,
// is opened read-only: the game plays on with its values in memory and saves nothing to it.
class PreferenceStore {
public:
    using Value = std::variant<int, float, std::string>;

    // Opens or creates the store file (creating its folder). If the file exists but is not a
    // readable store (not SQLite, wrong schema, damaged), it is renamed aside to
    // "<file>.broken-YYYYmmdd-HHMMSS" and a fresh store is created; movedAside() then returns the
    // new name of the old file. Returns nullptr and fills *error with a plain sentence when the
    // folder or file cannot be written.
    static std::unique_ptr<PreferenceStore> open(const std::filesystem::path& file, std::string* error);
    // A store that lives in memory only (tests and tools); it never touches the disk.
    static std::unique_ptr<PreferenceStore> openInMemory();
    static std::filesystem::path defaultDirectory();               // $XDG_DATA_HOME/hexpop, else ~/.local/share/hexpop
    static constexpr const char* kFileName = "preferences.sqlite"; // the file inside that folder

    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;
    ~PreferenceStore(); // commits unsaved writes

    // Reading may mend a row of the wrong type (see above); the mended row is saved with the next save.
    int getInt(std::string_view key, int def = 0);
    float getFloat(std::string_view key, float def = 0.f);
    std::string getString(std::string_view key, std::string_view def = "");
    bool hasKey(std::string_view key);        // also true for a row that is there but cannot be read
    void setInt(std::string_view key, int v); // in memory until save()
    void setFloat(std::string_view key, float v);
    void setString(std::string_view key, std::string_view v);
    void deleteKey(std::string_view key);
    void deleteAll();

    // Commits every unsaved write in one transaction. On failure nothing of it reaches the file,
    // the writes stay pending for the next save, and lastError() says why.
    bool save();
    // One transaction: runs `change`, whose reads of this store give what the file holds now (or
    // this run's unsaved write of the key), and commits its writes with every unsaved one. Should the
    // file not take it, `change` has still run on the values in memory, its writes stay pending
    // and false is returned as by save().
    bool update(const std::function<void()>& change);
    bool hasUnsavedChanges() const { return clearPending_ || !pending_.empty() || !moves_.empty(); }

    // Opened read-only (a newer version's store or one this version cannot write into): saves
    // keep the values in memory only. readOnlyReason() says why, in a sentence.
    bool readOnly() const { return !readOnlyReason_.empty(); }
    const std::string& readOnlyReason() const { return readOnlyReason_; }
    // Another running game holds this profile (its process id), or 0. Both may save: every save is
    // one transaction on what the file holds at that moment.
    long sharedWith() const { return sharedWith_; }
    static constexpr int kSchemaVersion = 1; // user_version of the stores this version writes

    const std::filesystem::path& file() const { return file_; }
    const std::optional<std::filesystem::path>& movedAside() const { return movedAside_; }
    const std::string& lastError() const { return lastError_; }

    // Every value the store offers, by key (what the file holds once every save went through,
    // leaving out rows of an unknown kind).
    const std::map<std::string, Value, std::less<>>& values() const { return values_; }

    // Fault injection for tests: the next save fails after this many of its writes went through.
    void failNextSaveAfterForTesting(int writes) { failAfter_ = writes; }

    // For crash-safety tools: told just before a save writes (Begin, with the store whose values()
    // the file will hold if it commits) and once it has ended (Committed or Failed). The process
    // may be killed anywhere between, so the file then holds one of the two states.
    enum class SavePhase { Begin, Committed, Failed };
    using SaveObserver = std::function<void(SavePhase, const PreferenceStore&)>;
    static void observeSavesForTesting(SaveObserver observer);

private:
    PreferenceStore(std::filesystem::path file, sqlite3* db);
    bool load(std::string* error);
    bool readRows(std::string* error);
    void refreshKey(std::string_view key);
    void set(std::string_view key, Value v);
    bool writePending(int& writes);
    const Value* find(std::string_view key) const;
    // Keeps the row of `key` aside and starts the key afresh with `def`.
    template <class T> T setAside(std::string_view key, const char* wanted, T def, const std::string& shown);
    void lockProfile();

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    sqlite3_stmt* move_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    bool inUpdate_ = false;
    std::set<std::string, std::less<>> refreshed_; // keys read from the file in this update
    std::string refreshError_;
    std::map<std::string, Value, std::less<>> values_;
    std::map<std::string, std::optional<Value>, std::less<>> pending_; // nullopt = delete
    std::vector<std::pair<std::string, std::string>> moves_;           // rows to keep aside: from, to
    std::map<std::string, std::string, std::less<>> unknown_;          // rows of an unknown kind: what they hold
    bool clearPending_ = false;
    std::optional<std::filesystem::path> movedAside_;
    std::string lastError_;
    std::string readOnlyReason_;
    long sharedWith_ = 0;
    int lockFd_ = -1;
    int failAfter_ = -1;
};

} // namespace hx
