/*
 * Checks how the folder for screenshots is found, from the parsing of one text up to lookups in
 * the process environment. The parser, the folder builder and the user-dirs path get their input
 * as arguments, so their cases need no setup. The lookups of the home and pictures folders read
 * HOME and the XDG variables, so those tests overwrite the real environment and put it back as
 * their last step. They use EXPECT, which lets a failed test run on to that step. An empty string
 * or path is the answer for "no usable folder".
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "platform/Screenshot.h"

namespace {

// The user-dirs file is read as text: only a leading $HOME is expanded, and anything a shell would
// have to work out leaves the folder to the default.
TEST(ScreenshotFolder, ThePicturesLineOfTheUserDirsFile) {
    // The label is printed when a case fails; an empty expected value means the line gives no
    // folder.
    struct Case {
        const char* what;
        const char* file;
        const char* expected;
    };
    const Case cases[] = {
        {"under home", "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "/home/p/Bilder"},
        {"an absolute folder", "XDG_PICTURES_DIR=\"/data/pics\"", "/data/pics"},
        {"spaces and a CR around it", "  XDG_PICTURES_DIR=\"$HOME/My Pictures\" \r\n", "/home/p/My Pictures"},
        {"the last line wins", "XDG_PICTURES_DIR=\"$HOME/a\"\nXDG_PICTURES_DIR=\"$HOME/b\"\n", "/home/p/b"},
        {"a comment is no line", "# XDG_PICTURES_DIR=\"$HOME/x\"\n", ""},
        {"no pictures line", "XDG_MUSIC_DIR=\"$HOME/Music\"\n", ""},
        {"a relative folder", "XDG_PICTURES_DIR=\"Pictures\"\n", ""},
        {"without quotes", "XDG_PICTURES_DIR=$HOME/Pictures\n", ""},
        {"another variable", "XDG_PICTURES_DIR=\"$HOME/$USER\"\n", ""},
        {"a variable in braces", "XDG_PICTURES_DIR=\"${HOME}/Pictures\"\n", ""},
        {"a command", "XDG_PICTURES_DIR=\"$HOME/`rm -rf x`\"\n", ""},
        {"a word that starts like home", "XDG_PICTURES_DIR=\"$HOMEX/p\"\n", ""},
        {"home itself means none", "XDG_PICTURES_DIR=\"$HOME/\"\n", ""},
        {"an odd last line clears an earlier one", "XDG_PICTURES_DIR=\"/ok\"\nXDG_PICTURES_DIR=\"odd\"\n", ""},
        {"an empty file", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hx::Screenshot::picturesFromUserDirs(c.file, "/home/p"), c.expected) << c.what;
    // Plain replacement would turn $HOME/x into /x, which looks like a good absolute folder, so an
    // empty home has to give nothing.
    EXPECT_EQ(hx::Screenshot::picturesFromUserDirs("XDG_PICTURES_DIR=\"$HOME/x\"", ""), "")
        << "no home, nothing to put in front";
}

// Without a home folder a screenshot once went to ./Pictures wherever the game was started.
TEST(ScreenshotFolder, NoFolderWithoutAnAbsoluteHomeOrPicturesFolder) {
    // The home folder gets Pictures/hexpop added, while a known pictures folder gets hexpop alone.
    EXPECT_EQ(hx::Screenshot::folder("", "/home/p"), std::filesystem::path("/home/p/Pictures/hexpop"));
    EXPECT_EQ(hx::Screenshot::folder("/pics", ""), std::filesystem::path("/pics/hexpop"));
    EXPECT_EQ(hx::Screenshot::folder("", ""), std::filesystem::path());
    // A relative home or pictures folder counts as none, so the result does not depend on the
    // working directory.
    EXPECT_EQ(hx::Screenshot::folder("", "."), std::filesystem::path());
    EXPECT_EQ(hx::Screenshot::folder("pics", "rel"), std::filesystem::path());
    const char* home = std::getenv("HOME");
    // Copied, since the text getenv points to may change or go away with the next setenv; nullopt
    // keeps an unset HOME apart from an empty one.
    const std::optional<std::string> saved = home ? std::optional<std::string>(home) : std::nullopt;
    ::unsetenv("HOME");
    // What is found without HOME depends on the machine, so only its shape is checked, and it then
    // serves as the expected value for a relative HOME.
    const std::string found = hx::Screenshot::homeFolder();
    EXPECT_TRUE(found.empty() || found.front() == '/') << found;
    ::setenv("HOME", "relative", 1);
    EXPECT_EQ(hx::Screenshot::homeFolder(), found) << "a relative HOME is passed over like an unset one";
    ::setenv("HOME", "/home/r", 1);
    EXPECT_EQ(hx::Screenshot::homeFolder(), "/home/r");
    if (saved)
        ::setenv("HOME", saved->c_str(), 1);
    else
        ::unsetenv("HOME");
}

TEST(ScreenshotFolder, TheUserDirsFileIsUnderTheConfigFolder) {
    EXPECT_EQ(hx::Screenshot::userDirsFile("/cfg", "/home/p"), std::filesystem::path("/cfg/user-dirs.dirs"));
    // Without an absolute config folder the path is built from the home folder and .config.
    EXPECT_EQ(hx::Screenshot::userDirsFile("", "/home/p"), std::filesystem::path("/home/p/.config/user-dirs.dirs"));
    EXPECT_EQ(hx::Screenshot::userDirsFile("rel", "/home/p"), std::filesystem::path("/home/p/.config/user-dirs.dirs"))
        << "a relative config folder is not used";
}

// The environment's folder first; without it, the file in $XDG_CONFIG_HOME.
TEST(ScreenshotFolder, TheEnvironmentThenTheUserDirsFile) {
    auto saved = [](const char* name) -> std::optional<std::string> {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    const auto pics = saved("XDG_PICTURES_DIR"), config = saved("XDG_CONFIG_HOME"), home = saved("HOME");
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "hexpop-userdirs-test";
    std::filesystem::create_directories(dir);
    // The unnamed stream is destroyed at the end of this statement, which writes out and closes
    // the file before picturesDir reads it.
    std::ofstream(dir / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Fotos\"\n";
    ::setenv("HOME", "/home/q", 1);
    ::setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    ::unsetenv("XDG_PICTURES_DIR");
    EXPECT_EQ(hx::Screenshot::picturesDir(), "/home/q/Fotos");
    ::setenv("XDG_PICTURES_DIR", "/elsewhere", 1);
    EXPECT_EQ(hx::Screenshot::picturesDir(), "/elsewhere");
    ::setenv("XDG_PICTURES_DIR", "relative", 1);
    EXPECT_EQ(hx::Screenshot::picturesDir(), "/home/q/Fotos") << "a relative folder in the environment is passed over";
    // XDG_CONFIG_HOME still names this folder, so the next lookup finds neither a variable nor a
    // file.
    std::filesystem::remove_all(dir);
    ::unsetenv("XDG_PICTURES_DIR");
    EXPECT_EQ(hx::Screenshot::picturesDir(), "") << "no file: the default";
    // An empty optional means the variable was not set, so it is removed rather than set to an
    // empty text.
    auto restore = [](const char* name, const std::optional<std::string>& v) {
        if (v)
            ::setenv(name, v->c_str(), 1);
        else
            ::unsetenv(name);
    };
    restore("XDG_PICTURES_DIR", pics);
    restore("XDG_CONFIG_HOME", config);
    restore("HOME", home);
}

} // namespace
