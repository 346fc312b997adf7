/*
 * Checks which addresses Browser::open hands to the launcher and what it reports back. The fixture
 * swaps the launcher for a lambda that records each argument list in calls and answers
 * launcherResult, so the tests start no program. The table test puts every address through both
 * isAllowed and open and expects them to agree; the last test makes the launcher itself fail.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Browser.h"

using namespace hx;

namespace {

struct BrowserTest : ::testing::Test {
    std::vector<std::vector<std::string>> calls;
    bool launcherResult = true;
    void SetUp() override {
        Browser::setLauncherForTesting([this](const std::vector<std::string>& argv) {
            calls.push_back(argv);
            return launcherResult;
        });
    }
    // The lambda holds a pointer to this fixture, so it has to go before the fixture does.
    void TearDown() override { Browser::setLauncherForTesting(nullptr); }
};

TEST_F(BrowserTest, OnlyPlainWebAddressesAreAllowed) {
    struct Case {
        std::string url;
        bool allowed;
    };
    // In the row with the NUL byte the length 21 is spelled out (19 characters, the NUL and the
    // x), because a plain literal would end at the NUL and become an allowed address.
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
    // Here false comes with one recorded call, which tells a failed launch from a refusal.
    launcherResult = false;
    EXPECT_FALSE(Browser::open("https://ok.example/"));
    EXPECT_EQ(calls.size(), 1u);
}

} // namespace
