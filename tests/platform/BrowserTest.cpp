/*
 * Checks which addresses the browser opener accepts and which command it builds for them, without
 * running a real program. The fixture installs a fake launcher that records each argument list and
 * answers with a result the test picks. The tests then compare the return values of the Browser
 * calls with the recorded commands, so a refusal before launching can be told apart from a launch
 * that failed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Browser.h"

using namespace hx;

namespace {

struct BrowserTest : ::testing::Test {
    std::vector<std::vector<std::string>> calls;
    bool launcherResult = true;
    void SetUp() override {
        // The call is recorded before the result is returned, so a launch that reports failure
        // still counts as an attempt.
        Browser::setLauncherForTesting([this](const std::vector<std::string>& argv) {
            calls.push_back(argv);
            return launcherResult;
        });
    }
    // The launcher captures this fixture by pointer and is set through a static call, so it must
    // be cleared before the fixture is destroyed.
    void TearDown() override { Browser::setLauncherForTesting(nullptr); }
};

TEST_F(BrowserTest, OnlyPlainWebAddressesAreAllowed) {
    struct Case {
        std::string url;
        bool allowed;
    };
    // The entry with an embedded NUL passes its length, 21, because building the string from the
    // bare literal would stop at the NUL and drop the x.
    const std::vector<Case> cases = {
        {"https://ok.example/page?q=1", true},
        {"http://example.com", true},
        {"HTTPS://Example.com/Path", true},
        {"http://localhost:8080/x#top", true},
        {"http://[::1]/", true},
        {"https://ok.example/a%20b", true},
        {"https://user@ok.example/", true},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"http://x y", false},
        {"-n", false},
        {"--help", false},
        {"", false},
        {"http://", false},
        {"https://", false},
        {"http:///etc/passwd", false},
        {"https://?q=1", false},
        {"http://:80/", false},
        {"http://user@/", false},
        {"http:/one.slash", false},
        {"ftp://files.example/", false},
        {"mailto:someone@example.com", false},
        {"data:text/html,<b>x</b>", false},
        {" https://ok.example/", false},
        {"https://ok.example/\n", false},
        {"https://ok.example/\t", false},
        {"https://ok.example/\x7f", false},
        {std::string("https://ok.example/\0x", 21), false},
        {"https://ok.example/caf\xc3\xa9", false},
        {"https://ok.example\\@evil.example/", false},
        {"https://ok.example/" + std::string(5000, 'a'), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(Browser::isAllowed(c.url), c.allowed);
        // Emptied for each case, so the count of one below belongs to this address alone.
        calls.clear();
        EXPECT_EQ(Browser::open(c.url), c.allowed);
        if (c.allowed) {
            ASSERT_EQ(calls.size(), 1u);
            EXPECT_EQ(calls[0], (std::vector<std::string>{"xdg-open", c.url}));
        } else {
            EXPECT_TRUE(calls.empty()); // refused: nothing is run
        }
    }
}

TEST_F(BrowserTest, OpenReportsWhetherTheLauncherStarted) {
    launcherResult = false;
    EXPECT_FALSE(Browser::open("https://ok.example/"));
    EXPECT_EQ(calls.size(), 1u);
}

// The game's own pages open as file:// addresses: only an existing file by an absolute path, its name
// percent-encoded so that no byte of it reaches xdg-open unescaped.
TEST_F(BrowserTest, AFileOfTheGameOpensAsAnEncodedFileAddress) {
    EXPECT_EQ(Browser::fileUrl("/usr/share/hexpop/privacy/index.html"), "file:///usr/share/hexpop/privacy/index.html");
    // Slashes and letters stay, while ü becomes two escapes, %C3%BC, one for each of its UTF-8
    // bytes.
    EXPECT_EQ(Browser::fileUrl("/a b/c#d?e%f\"ü"), "file:///a%20b/c%23d%3Fe%25f%22%C3%BC");
    const auto dir = std::filesystem::path(::testing::TempDir()) / "hexpop-browser-file";
    std::filesystem::create_directories(dir);
    const auto page = dir / "page one.html";
    { std::ofstream(page) << "<p>hi</p>"; }
    EXPECT_TRUE(Browser::openFile(page));
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back(), (std::vector<std::string>{"xdg-open", Browser::fileUrl(page)}));
    EXPECT_EQ(Browser::lastOutcome(), Browser::Outcome::Opened);
    launcherResult = false; // no program took it
    EXPECT_FALSE(Browser::openFile(page));
    EXPECT_EQ(Browser::lastOutcome(), Browser::Outcome::Failed);
    // The launcher still answers false here, so a false return alone would not prove a refusal;
    // the unchanged call count does.
    const auto before = calls.size();
    EXPECT_FALSE(Browser::openFile(dir / "missing.html"));
    EXPECT_FALSE(Browser::openFile("page one.html")) << "a relative path is refused";
    EXPECT_FALSE(Browser::openFile(dir)) << "a folder is refused";
    EXPECT_EQ(calls.size(), before) << "nothing was started for them";
    std::filesystem::remove_all(dir);
}

} // namespace
