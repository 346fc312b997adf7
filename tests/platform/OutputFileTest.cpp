// Files the game writes for the player: complete or not there, never over what the run reads, never
// a FIFO that would block the game; a failure says the system's reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/OutputFile.h"

namespace {

namespace fs = std::filesystem;

struct Folder {
    fs::path path;
    Folder() {
        std::string pattern = (fs::temp_directory_path() / "hexpop-output-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> names(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename());
    std::sort(out.begin(), out.end());
    return out;
}

TEST(OutputFile, TheNameHoldsTheOldFileUntilTheNewOneIsComplete) {
    Folder dir;
    const fs::path target = dir.path / "run.replay";
    std::ofstream(target) << "old";
    std::string error;
    auto out = hx::OutputFile::create(target, {}, &error);
    ASSERT_TRUE(out) << error;
    out->write("new ");
    out->write(std::string(200000, 'x')); // past the buffer: written out on the way
    EXPECT_EQ(read(target), "old") << "nothing of the new file under the name before the end";
    ASSERT_TRUE(out->commit(&error)) << error;
    EXPECT_EQ(read(target), "new " + std::string(200000, 'x'));
    EXPECT_EQ(names(dir.path), std::vector<std::string>{"run.replay"});
    // Dropped without a commit: the temporary file goes, the old file stays.
    out = hx::OutputFile::create(target, {}, &error);
    ASSERT_TRUE(out) << error;
    out->write("half");
    out.reset();
    EXPECT_EQ(names(dir.path), std::vector<std::string>{"run.replay"});
    EXPECT_EQ(read(target).substr(0, 4), "new ");
}

TEST(OutputFile, RefusedOverAnInputByAnyNameAndOverNoPlainFile) {
    Folder dir;
    const fs::path input = dir.path / "level.tmx";
    std::ofstream(input) << "level";
    fs::create_directory(dir.path / "sub");
    fs::create_hard_link(input, dir.path / "hard.tmx");
    ASSERT_EQ(::mkfifo((dir.path / "fifo").c_str(), 0600), 0);
    struct Case {
        fs::path target;
        const char* says;
    };
    const Case cases[] = {
        {input, "which this run uses"},
        {dir.path / "sub" / ".." / "level.tmx", "which this run uses"},
        {dir.path / "hard.tmx", "which this run uses"},
        {dir.path / "store.sqlite", "which this run uses"}, // an input about to be made
        {dir.path / "fifo", "not a plain file"},
        {"/dev/null", "not a plain file"},
        {dir.path / "sub", "is a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target.string());
        std::string error;
        EXPECT_FALSE(hx::OutputFile::create(c.target, {input, dir.path / "store.sqlite"}, &error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
    EXPECT_EQ(read(input), "level");
    EXPECT_EQ(hx::OutputFile::refusal(dir.path / "new.replay", {input}), "");
}

// "writing the replay failed" once came without a reason: the system's reason is given.
TEST(OutputFile, AFailedWriteSaysWhy) {
    Folder dir;
    fs::create_directory(dir.path / "gone");
    std::string error;
    auto out = hx::OutputFile::create(dir.path / "gone" / "run.replay", {}, &error);
    ASSERT_TRUE(out) << error;
    out->write("some");
    fs::remove_all(dir.path / "gone"); // the folder taken away while the run went on
    EXPECT_FALSE(out->commit(&error));
    EXPECT_NE(error.find("run.replay"), std::string::npos) << error;
    EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
    EXPECT_FALSE(hx::OutputFile::writeWhole(dir.path / "none" / "x.png", "png", &error));
    EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
}

} // namespace
