// Finding the game's font: the data folder's own copy first, then Debian's path (so the text is drawn
// as always there), then fontconfig.
#include <filesystem>
#include <set>

#include <gtest/gtest.h>

#include "platform/render/FontLookup.h"

using hx::FontLookup;
namespace fs = std::filesystem;

TEST(FontLookup, TheDataFolderThenDebianPathThenFontconfig) {
    const std::string fedora = "/usr/share/fonts/dejavu-sans-fonts/DejaVuSans-Bold.ttf";
    const fs::path data = "/opt/hexpop/share/hexpop/fonts";
    struct Case {
        const char* what;
        std::set<std::string> files; // the files that exist
        std::string fontconfig;      // its answer
        std::string expected;
    };
    const Case cases[] = {
        {"Debian", {FontLookup::kDebianBold, fedora}, fedora, FontLookup::kDebianBold},
        {"another distribution", {fedora}, fedora, fedora},
        {"fontconfig names a file that is gone",
         {(data / "DejaVuSans-Bold.ttf").string()},
         fedora,
         (data / "DejaVuSans-Bold.ttf").string()},
        {"no fontconfig match, the data folder's copy",
         {(data / "DejaVuSans-Bold.ttf").string()},
         "",
         (data / "DejaVuSans-Bold.ttf").string()},
        {"nothing anywhere: Debian's path, for the message", {}, "", FontLookup::kDebianBold},
        {"the data folder's own copy before Debian's",
         {FontLookup::kDebianBold, (data / "DejaVuSans-Bold.ttf").string()},
         fedora,
         (data / "DejaVuSans-Bold.ttf").string()},
    };
    for (const auto& c : cases) {
        FontLookup::Sources from;
        from.exists = [&](const fs::path& p) { return c.files.count(p.string()) > 0; };
        from.fontconfig = [&](bool bold) {
            EXPECT_TRUE(bold);
            return c.fontconfig;
        };
        from.dataFonts = data;
        EXPECT_EQ(FontLookup::resolve(true, from), c.expected) << c.what;
    }
    FontLookup::Sources regular;
    regular.exists = [](const fs::path& p) { return p == fs::path(FontLookup::kDebianRegular); };
    EXPECT_EQ(FontLookup::resolve(false, regular), FontLookup::kDebianRegular);
}

// On this machine: where Debian's fonts are installed the game uses exactly them, and whatever
// fontconfig answers is a font file that is there.
TEST(FontLookup, ThisMachine) {
    for (bool bold : {false, true}) {
        const char* debian = bold ? FontLookup::kDebianBold : FontLookup::kDebianRegular;
        if (fs::is_regular_file(debian)) {
            EXPECT_EQ(FontLookup::path(bold), debian);
        }
        const std::string asked = FontLookup::askFontconfig(bold);
        if (!asked.empty()) {
            EXPECT_TRUE(fs::is_regular_file(asked)) << asked;
        }
    }
}
