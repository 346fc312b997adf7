#include "platform/Browser.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fmt/format.h>

#include "platform/DataDir.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#else
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>

extern char** environ;
#endif

namespace hx {

namespace {

std::atomic<int>& outcome() {
    static std::atomic<int> o{int(Browser::Outcome::Opened)};
    return o;
}
std::atomic<unsigned>& ticket() {
    static std::atomic<unsigned> t{0};
    return t;
}

Browser::Launcher& testLauncher() {
    static Browser::Launcher launcher;
    return launcher;
}

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

#if defined(__EMSCRIPTEN__)
// In a page the address opens in a new tab, cut off from the game's page.
bool spawnDetached(const std::vector<std::string>& args) {
    EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener,noreferrer"); }, args.back().c_str());
    return true;
}
#else
// Starts argv[0] from PATH with stdin and stdout on /dev/null (the game's stdout carries JSON dumps)
// and reaps it on a detached thread, so no zombie is left and the game does not wait.
bool spawnDetached(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        fmt::print(stderr, "Could not start {}: {}\n", args[0], std::strerror(rc));
        return false;
    }
    const unsigned mine = ++ticket();
    outcome() = int(Browser::Outcome::Pending);
    try {
        std::thread([pid, mine] {
            int status = 0;
            pid_t got = -1;
            while ((got = waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
            }
            const bool ok = got == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
            // Only the latest open reports; an older one finishing late says nothing.
            if (ticket() == mine) outcome() = int(ok ? Browser::Outcome::Opened : Browser::Outcome::Failed);
        }).detach();
    } catch (const std::system_error&) {
        // No thread to reap it: the child stays a zombie until the game exits, which is harmless.
        outcome() = int(Browser::Outcome::Opened);
    }
    return true;
}
#endif

// The launcher tests put in place answers at once; the real one reports when xdg-open has exited.
// SDL_OpenURL is not used on the desktop: SDL 2.26 hands the address to xdg-open through a second
// fork and reports success before xdg-open has run, even when it is missing or exits with an error,
// so the player would never hear that no browser opened.
bool launch(const std::vector<std::string>& argv) {
    if (testLauncher()) {
        const bool ok = testLauncher()(argv);
        ++ticket();
        outcome() = int(ok ? Browser::Outcome::Opened : Browser::Outcome::Failed);
        return ok;
    }
    return spawnDetached(argv);
}

} // namespace

bool Browser::isAllowed(std::string_view url) {
    if (url.size() > 4096) return false;
    for (const char c : url) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u >= 0x7f) return false; // controls, space, DEL and non-ASCII bytes
        if (c == '\\') return false;              // browsers read it as "/", other parsers do not: ambiguous
    }
    std::string_view rest;
    if (startsWithNoCase(url, "https://"))
        rest = url.substr(8);
    else if (startsWithNoCase(url, "http://"))
        rest = url.substr(7);
    else
        return false;
    const std::size_t hostEnd = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, hostEnd);
    if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) authority = authority.substr(at + 1);
    if (const std::size_t colon = authority.rfind(':');
        colon != std::string_view::npos && authority.find(']') == std::string_view::npos)
        authority = authority.substr(0, colon);
    return !authority.empty();
}

bool Browser::open(const std::string& url) {
    if (!isAllowed(url)) {
        std::string shown; // never echo control characters to the terminal
        for (const char c : url.substr(0, 200)) {
            const auto u = static_cast<unsigned char>(c);
            shown += (u < 0x20 || u == 0x7f) ? fmt::format("\\x{:02x}", u) : std::string(1, c);
        }
        fmt::print(stderr, "Refused to open \"{}\": only http:// and https:// addresses are opened.\n", shown);
        return false;
    }
    return launch({"xdg-open", url});
}

std::string Browser::fileUrl(const std::filesystem::path& file) {
    std::string url = "file://";
    for (const char c : file.string()) {
        const auto u = static_cast<unsigned char>(c);
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/' ||
                           c == '.' || c == '_' || c == '~' || c == '-';
        url += plain ? std::string(1, c) : fmt::format("%{:02X}", u);
    }
    return url;
}

bool Browser::openFile(const std::filesystem::path& file) {
    std::error_code ec;
    if (!file.is_absolute() || !std::filesystem::is_regular_file(file, ec)) {
        fmt::print(stderr, "Refused to open \"{}\": not a file of the game.\n", file.string().substr(0, 200));
        return false;
    }
#if defined(__EMSCRIPTEN__)
    // In a page the data folder's own pages are also the site's, beside the game's page: the same file
    // by its address there (a tab cannot read the page's file system).
    const std::filesystem::path beside = file.lexically_relative(DataDir::current());
    if (beside.empty() || *beside.begin() == "..") return false;
    return spawnDetached({"window.open", beside.generic_string()});
#endif
    return launch({"xdg-open", fileUrl(file)});
}

Browser::Outcome Browser::lastOutcome() {
    return Browser::Outcome(outcome().load());
}

void Browser::setLauncherForTesting(Launcher launcher) {
    testLauncher() = std::move(launcher);
}

} // namespace hx
