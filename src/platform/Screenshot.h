#pragma once
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>

namespace hx {

class RenderBackend;

// The player's screenshots (F12 in the window): a PNG of the last frame in $XDG_PICTURES_DIR/hexpop
// (else ~/Pictures/hexpop), named by the date and time and what was on screen ("level-12").
class Screenshot {
public:
    // The folder: pictures (empty: ~/Pictures under home) + "hexpop"; empty when neither is an
    // absolute folder (a picture is never put in whatever folder the game was started from).
    static std::filesystem::path folder(const std::string& pictures, const std::string& home);
    // $HOME when it is an absolute folder, else the home folder of the user's account, else empty.
    static std::string homeFolder();
    // The pictures folder a user-dirs.dirs file names (its line XDG_PICTURES_DIR="$HOME/..." or
    // "/abs/path"), with only a leading $HOME expanded: the file is read, never run by a shell. Empty
    // when the file names none, or a value that is not a plain absolute path in quotes.
    static std::string picturesFromUserDirs(const std::string& fileText, const std::string& home);
    // Where that file is: $XDG_CONFIG_HOME/user-dirs.dirs, else ~/.config/user-dirs.dirs.
    static std::filesystem::path userDirsFile(const std::string& configHome, const std::string& home);
    // The pictures folder from the environment, else from the user-dirs file; empty: ~/Pictures.
    static std::string picturesDir();
    // "hexpop-2026-12-25-083501-level-12.png"; the label's characters other than letters, digits and
    // '-' become '-', so a label never makes a path.
    static std::string fileName(std::tm when, const std::string& label);

    // What the screen shows, for the name (the game sets it; empty leaves it out).
    static std::function<std::string()>& label();
    static void setSource(RenderBackend* backend);
    // Writes one now; prints where (or why not) on stderr. False when it could not.
    static bool take(std::string* where);
};

} // namespace hx
