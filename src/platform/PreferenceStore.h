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

struct sqlite3;
struct sqlite3_stmt;

namespace hx {

// The player's saved state: int, float and string values by key, kept in one SQLite file.
// Everything is read into memory when the store opens; writes stay in memory until save(), which
// commits them all in one transaction, so a crash loses at most the unsaved writes and never leaves
// half a save. A key holds one type at a time: reading it as another type gives the default.
// A row the game cannot use (a value of an unknown kind, a number out of range, or a value of
// another type than the game reads under its key) is never changed by a save: it stays in the file
// as it is, for the player or a tool to mend, while the run goes on with the value it writes in
// memory. Only deleteAll() removes such rows.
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

    int getInt(std::string_view key, int def = 0) const;
    float getFloat(std::string_view key, float def = 0.f) const;
    std::string getString(std::string_view key, std::string_view def = "") const;
    bool hasKey(std::string_view key) const;
    void setInt(std::string_view key, int v); // in memory until save()
    void setFloat(std::string_view key, float v);
    void setString(std::string_view key, std::string_view v);
    void deleteKey(std::string_view key);
    void deleteAll();

    // Commits every unsaved write in one transaction. On failure nothing of it reaches the file,
    // the writes stay pending for the next save, and lastError() says why.
    bool save();
    bool hasUnsavedChanges() const { return clearPending_ || !pending_.empty(); }

    const std::filesystem::path& file() const { return file_; }
    const std::optional<std::filesystem::path>& movedAside() const { return movedAside_; }
    const std::string& lastError() const { return lastError_; }

    // Every value the store offers, by key (what the file holds once every save went through,
    // leaving out the rows it keeps untouched).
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
    void set(std::string_view key, Value v);
    bool writePending(int& writes);
    const Value* find(std::string_view key) const;
    void keepUntouched(std::string_view key, const Value& stored, const char* wanted, const std::string& used) const;

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    std::map<std::string, Value, std::less<>> values_;
    std::map<std::string, std::optional<Value>, std::less<>> pending_; // nullopt = delete
    bool clearPending_ = false;
    mutable std::set<std::string, std::less<>> kept_; // rows a save leaves as they are
    std::set<std::string, std::less<>> fromFile_;     // keys as loaded, not written since
    std::optional<std::filesystem::path> movedAside_;
    std::string lastError_;
    int failAfter_ = -1;
};

} // namespace hx
