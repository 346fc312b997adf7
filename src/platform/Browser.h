#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace hx {

// Opens a web page in the user's browser through xdg-open, started directly (never via a shell)
// and not waited for.
class Browser {
public:
    using Launcher = std::function<bool(const std::vector<std::string>&)>;

    // Refuses (returns false, runs nothing) any address that isAllowed() rejects.
    static bool open(const std::string& url);
    // Only absolute http:// or https:// addresses with a host, made of printable ASCII without
    // spaces (other characters must be percent-encoded), at most 4096 bytes long.
    static bool isAllowed(std::string_view url);
    // Opens a file of the game's own (a page in its data folder) as a file:// address; refuses
    // anything that is not an existing regular file given by an absolute path.
    static bool openFile(const std::filesystem::path& file);
    // The file:// address of an absolute path, every byte outside [A-Za-z0-9/._~-] percent-encoded.
    static std::string fileUrl(const std::filesystem::path& file);
    // What became of the last page opened: xdg-open tells by its exit status whether a program took
    // the page; until it has exited (a browser it waits for) the answer is Pending.
    enum class Outcome { Pending, Opened, Failed };
    static Outcome lastOutcome();
    // Tests replace the launcher: it receives argv ({"xdg-open", url}) and returns success.
    // nullptr puts the real launcher back.
    static void setLauncherForTesting(Launcher launcher);
};

} // namespace hx
