/*
 * Forwards typed reads and writes by key to the installed PreferenceStore, or to a process-wide
 * map when there is none. The choice is made anew on each call and nothing is copied between the
 * two, so values set before install() are not seen through the store. After a successful save or
 * update the store's result is passed on to WebPage::flushStorage().
 */
#include "platform/Prefs.h"

#include <map>
#include <variant>

#include "platform/PreferenceStore.h"
#include "platform/WebPage.h"

namespace hx {

namespace {

// Used when no store is installed: same typed semantics, nothing written anywhere.
struct MemoryStore {
    std::map<std::string, std::variant<int, float, std::string>, std::less<>> values;
};

std::unique_ptr<PreferenceStore>& installed() {
    static std::unique_ptr<PreferenceStore> s;
    return s;
}

MemoryStore& memory() {
    static MemoryStore m;
    return m;
}

// A value held under another type gives def and is left as it is: after setString("n", "12"),
// getInt("n", 5) returns 5 here.
template <class T> T memoryGet(std::string_view key, T def) {
    auto it = memory().values.find(key);
    if (it == memory().values.end()) return def;
    if (auto* v = std::get_if<T>(&it->second)) return *v;
    return def;
}

} // namespace

// Takes ownership. A store installed earlier is destroyed here, which commits its unsaved writes,
// so pointers got from store() before this call dangle.
void Prefs::install(std::unique_ptr<PreferenceStore> store) {
    installed() = std::move(store);
}
PreferenceStore* Prefs::store() {
    return installed().get();
}

void Prefs::useMemoryStore() {
    // Destroying the store still commits its unsaved writes; clearing the map then makes the next
    // reads start from their defaults.
    installed().reset();
    memory().values.clear();
}

int Prefs::getInt(std::string_view key, int def) {
    return store() ? store()->getInt(key, def) : memoryGet<int>(key, def);
}
float Prefs::getFloat(std::string_view key, float def) {
    return store() ? store()->getFloat(key, def) : memoryGet<float>(key, def);
}
std::string Prefs::getString(std::string_view key, std::string_view def) {
    return store() ? store()->getString(key, def) : memoryGet<std::string>(key, std::string(def));
}
bool Prefs::hasKey(std::string_view key) {
    return store() ? store()->hasKey(key) : memory().values.count(key) > 0;
}
void Prefs::setInt(std::string_view key, int v) {
    if (store())
        store()->setInt(key, v);
    else
        memory().values.insert_or_assign(std::string(key), v);
}
void Prefs::setFloat(std::string_view key, float v) {
    if (store())
        store()->setFloat(key, v);
    else
        memory().values.insert_or_assign(std::string(key), v);
}
void Prefs::setString(std::string_view key, std::string_view v) {
    if (store())
        store()->setString(key, v);
    else
        memory().values.insert_or_assign(std::string(key), std::string(v));
}
void Prefs::deleteKey(std::string_view key) {
    if (store())
        store()->deleteKey(key);
    else if (auto it = memory().values.find(key); it != memory().values.end())
        memory().values.erase(it);
}
void Prefs::deleteAll() {
    if (store())
        store()->deleteAll();
    else
        memory().values.clear();
}
bool Prefs::save() {
    // With no store there is nothing to commit, which counts as success.
    if (!store()) return true;
    const bool ok = store()->save();
    if (ok) WebPage::flushStorage(); // a page keeps the file only once its storage has it
    return ok;
}
bool Prefs::update(const std::function<void()>& change) {
    if (!store()) {
        // Runs directly on the map with no rollback: writes made before an exception stay.
        if (change) change();
        return true;
    }
    const bool ok = store()->update(change);
    if (ok) WebPage::flushStorage(); // as after a save: the page's storage holds it only from now
    return ok;
}

} // namespace hx
