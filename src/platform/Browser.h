#pragma once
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
    // Tests replace the launcher: it receives argv ({"xdg-open", url}) and returns success.
    // nullptr puts the real launcher back.
    static void setLauncherForTesting(Launcher launcher);
};

} // namespace hx
