#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace hx {

class PreferenceStore;

// The game's preference store as one process-wide facade (int, float and string values by key).
// The host installs the store it opened; with none installed, values live in memory only.
class Prefs {
public:
    static void install(std::unique_ptr<PreferenceStore> store);
    static PreferenceStore* store();
    static void useMemoryStore(); // tests and tools: a fresh store that never touches the disk

    static int getInt(std::string_view key, int def = 0);
    static float getFloat(std::string_view key, float def = 0);
    static std::string getString(std::string_view key, std::string_view def = "");
    static bool hasKey(std::string_view key);
    static void setInt(std::string_view key, int v);
    static void setFloat(std::string_view key, float v);
    static void setString(std::string_view key, std::string_view v);
    static void deleteKey(std::string_view key);
    static void deleteAll();
    static bool save();
    // One transaction on what the store holds now: see PreferenceStore::update. Without a store the
    // change just runs on the values in memory.
    static bool update(const std::function<void()>& change);
};

} // namespace hx
