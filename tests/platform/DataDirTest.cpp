// Finding the data folder: an override that must hold data, the installed layout next to the program,
// the build tree.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/DataDir.h"

namespace fs = std::filesystem;
using hx::DataDir;

namespace {

// Gives each test an empty folder of its own under the temp directory; whatever an earlier run
// left under the same name is removed first.
fs::path scratch(const std::string& name) {
    fs::path p = fs::temp_directory_path() /
                 ("hexpop-datadir-" + name + "-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

// Both folders stay empty, so the tests rely on their presence alone. Folders that already exist
// are no error, which lets the override test complete a half-made one.
void makeData(const fs::path& dir) {
    fs::create_directories(dir / "Levels");
    fs::create_directories(dir / "art");
}

} // namespace

TEST(DataDir, InstalledLayoutNextToTheProgramIsFound) {
    const fs::path prefix = scratch("prefix");
    makeData(prefix / "share" / "hexpop");
    fs::create_directories(prefix / "bin");
    std::string why;
    auto found = DataDir::locate(std::nullopt, prefix / "bin" / "hexpop", &why);
    ASSERT_TRUE(found) << why;
    // Compared in canonical form, so a result spelled with .. or through a symlink still matches.
    EXPECT_EQ(fs::weakly_canonical(*found), fs::weakly_canonical(prefix / "share" / "hexpop"));
    fs::remove_all(prefix);
}

TEST(DataDir, WithoutAnInstallTheBuildTreeDataIsUsed) {
    // Nothing is created in this folder, so no data lies beside the program path.
    const fs::path elsewhere = scratch("nowhere");
    std::string why;
    auto found = DataDir::locate(std::nullopt, elsewhere / "bin" / "hexpop", &why);
    ASSERT_TRUE(found) << why;
    EXPECT_EQ(*found, fs::path(HEXPOP_DATA_DIR));
    fs::remove_all(elsewhere);
}

TEST(DataDir, OverrideMustHoldDataAndIsNeverSilentlyReplaced) {
    const fs::path half = scratch("half");
    fs::create_directories(half / "Levels"); // art/ is missing
    std::string why;
    // The build tree could serve here, yet the call must fail and the message must name both the
    // folder and the missing part.
    EXPECT_FALSE(DataDir::locate(half, "", &why));
    EXPECT_NE(why.find(half.string()), std::string::npos) << why;
    EXPECT_NE(why.find("art/"), std::string::npos) << why;
    makeData(half);
    auto found = DataDir::locate(half, "", &why);
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, half);
    fs::remove_all(half);
}
