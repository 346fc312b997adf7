// The README's options table is the manual page's OPTIONS section (cmake/ReadmeManPage.cmake): every
// option the program takes must be in it, and it must name none the program does not take.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "support/ScenarioFixture.h"

namespace {

using namespace scenario;

std::set<std::string> longOptions(const std::string& text) {
    std::set<std::string> found;
    static const std::regex option("--[a-z][a-z-]*");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), option); it != std::sregex_iterator(); ++it)
        found.insert(it->str());
    return found;
}

// The options named in the first column of the table under "| option | meaning |".
std::set<std::string> readmeOptions(const std::string& readme) {
    std::istringstream in(readme);
    std::string table;
    bool inTable = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("| option | meaning |", 0) == 0) {
            inTable = true;
            continue;
        }
        if (!inTable) continue;
        if (line.empty() || line[0] != '|') break;
        const auto end = line.find(" | ", 2);
        table += line.substr(0, end) + "\n";
    }
    return longOptions(table);
}

// The options of the program's own --help, up to its examples.
std::set<std::string> helpOptions(const std::string& help) {
    const auto start = help.find("Options:"), end = help.find("Examples:");
    std::istringstream in(help.substr(start, end == std::string::npos ? std::string::npos : end - start));
    std::string names;
    for (std::string line; std::getline(in, line);)
        if (line.rfind("  -", 0) == 0) names += line.substr(0, line.find(' ', 3)) + "\n";
    auto found = longOptions(names);
    found.erase("--help");
    return found;
}

TEST(OptionsTable, ReadmeNamesEveryOptionOfTheProgramAndNoOther) {
    TempDir dir;
    const RunResult r = runHexpop(dir, {"--help"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto program = helpOptions(r.out);
    ASSERT_GT(program.size(), 10u) << r.out; // the help text was read

    std::ifstream file(std::filesystem::path(HEXPOP_DATA_DIR).parent_path() / "README.md");
    ASSERT_TRUE(file) << "README.md next to the data folder";
    std::stringstream readme;
    readme << file.rdbuf();
    const auto table = readmeOptions(readme.str());

    for (const auto& o : program) EXPECT_TRUE(table.count(o)) << o << " is missing from the README's options table";
    for (const auto& o : table) EXPECT_TRUE(program.count(o)) << o << " is in the README's table but not an option";
}

TEST(OptionsTable, TableReaderSeesOnlyTheFirstColumn) {
    const std::string readme = "text --not-this\n| option | meaning |\n|---|---|\n| `--one N` | like `--two` |\n"
                               "| `--three`, `--four` | x |\n\n| `--after` | y |\n";
    EXPECT_EQ(readmeOptions(readme), (std::set<std::string>{"--one", "--three", "--four"}));
    const std::string help =
        "Usage: hexpop [OPTIONS]\n\nOptions:\n  -h,--help  Print\n  --seed TEXT  Seed (see --dev)\n"
        "  --level INT:INT in [1 - 9999]\n                 Open --x\n\nExamples:\n  hexpop --nope\n";
    EXPECT_EQ(helpOptions(help), (std::set<std::string>{"--seed", "--level"}));
}

} // namespace
