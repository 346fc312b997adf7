// The translation layer: plural rules read from a catalogue's header, the compiled catalogue reader
// (hand-made files, good and broken, and the game's own catalogues as msgfmt compiles them), the
// choice of language and its fallbacks, and the pseudo-language.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/Prefs.h"
#include "platform/Translate.h"

namespace {

using hx::Catalogue;
using hx::PluralRule;
namespace i18n = hx::i18n;

// A compiled catalogue as msgfmt lays it out: magic, revision, count, the two tables, no hash table,
// then the strings. Keys are "msgid", "context\x04msgid" or "singular\0plural"; values hold plural
// forms NUL-separated.
std::string moFile(const std::vector<std::pair<std::string, std::string>>& messages, bool bigEndian = false) {
    // Messages are written in the order given, not sorted by key, and offsets count from the start
    // of the file.
    std::string out;
    auto word = [&](std::uint32_t v) {
        // The magic number 0x950412de comes out as de 12 04 95 in little-endian order and as 95 04
        // 12 de in big-endian order.
        for (int i = 0; i < 4; ++i) out.push_back(char(bigEndian ? (v >> (24 - 8 * i)) & 0xff : (v >> (8 * i)) & 0xff));
    };
    const auto n = std::uint32_t(messages.size());
    // The header is seven words of 4 bytes, so the first table starts at 28, and each table entry
    // takes 8 bytes, a length and an offset. With two messages the translations start at 44 and
    // the strings at 60.
    const std::uint32_t originals = 28, translations = originals + 8 * n;
    std::uint32_t at = translations + 8 * n;
    std::string strings;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> ids, trs;
    for (const auto& [id, tr] : messages) {
        // The length leaves out the closing NUL but counts the ones inside a plural key or value,
        // which is how a reader finds all forms.
        ids.emplace_back(std::uint32_t(id.size()), at + std::uint32_t(strings.size()));
        strings += id;
        strings.push_back('\0');
    }
    for (const auto& [id, tr] : messages) {
        trs.emplace_back(std::uint32_t(tr.size()), at + std::uint32_t(strings.size()));
        strings += tr;
        strings.push_back('\0');
    }
    word(0x950412de);
    word(0);
    word(n);
    word(originals);
    word(translations);
    // The last two header words are the size and the offset of the hash table, both zero.
    word(0);
    word(0);
    // Both tables must keep the same order, since entry i of one belongs to entry i of the other.
    for (auto [len, off] : ids) word(len), word(off);
    for (auto [len, off] : trs) word(len), word(off);
    return out + strings;
}

// Plural forms as a catalogue keeps them: NUL between the forms.
std::string joined(const std::vector<std::string>& forms) {
    // The separator is pushed as a single char because appending the literal "\0" would add
    // nothing. It is added once there is text before it, so the first form must not be empty.
    std::string out;
    for (const auto& f : forms) {
        if (!out.empty()) out.push_back('\0');
        out += f;
    }
    return out;
}

// Goes in as the translation of the empty key, where a catalogue keeps its header. Form 0 is for
// counts ending in 1 except 11, form 1 for those ending in 2 to 4 except 12 to 14, form 2 for the
// rest.
const std::string kRussianHeader = "Language: ru\nPlural-Forms: nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : "
                                   "n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);\n";

TEST(PluralRule, TheRulesOfTheShippedLanguagesGiveTheirForms) {
    // The two rules differ at counts such as 21: the first gives form 0 because it ends in 1,
    // while the Polish one keeps form 0 for exactly 1 and gives form 2.
    const std::string slavic = "n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2";
    const std::string polish = "(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2)";
    const struct {
        std::string rule;
        // Maps a count to the index of the form expected for it.
        std::map<unsigned long, unsigned long> forms;
    } cases[] = {
        {"(n != 1)", {{0, 1}, {1, 0}, {2, 1}, {11, 1}}},
        {"(n > 1)", {{0, 0}, {1, 0}, {2, 1}, {100, 1}}},
        {"0", {{0, 0}, {1, 0}, {7, 0}}},
        {slavic,
         {{1, 0},
          {2, 1},
          {4, 1},
          {5, 2},
          {11, 2},
          {12, 2},
          {14, 2},
          {21, 0},
          {22, 1},
          {25, 2},
          {111, 2},
          {101, 0},
          {0, 2}}},
        {polish, {{1, 0}, {2, 1}, {5, 2}, {12, 2}, {21, 2}, {22, 1}, {0, 2}, {112, 2}, {104, 1}}},
        {"n==0 ? 0 : n==1 ? 1 : n==2 ? 2 : n%100>=3 && n%100<=10 ? 3 : n%100>=11 ? 4 : 5",
         {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {10, 3}, {11, 4}, {99, 4}, {100, 5}, {102, 5}, {103, 3}}},
        {"!(n <= 1) * 2 - -1 + (7 / 2) % 2", {{0, 2}, {5, 4}}}, // every operator once
    };
    // In the last case n = 5 gives 1 * 2 - -1 + 3 % 2 = 4, with 7 / 2 cut to 3; n = 0 turns the
    // first product into 0 and gives 2.
    for (const auto& c : cases) {
        std::string why;
        auto rule = PluralRule::parse(c.rule, &why);
        ASSERT_TRUE(rule) << c.rule << ": " << why;
        for (auto [n, form] : c.forms) EXPECT_EQ(rule->formFor(n), form) << c.rule << " for n = " << n;
    }
}

TEST(PluralRule, AnExpressionThatDoesNotParseIsRefusedWithAReason) {
    // Besides broken syntax, the list has a number too large for 32 bits and a correct expression
    // inside 200 brackets, so both the size of numbers and the depth of nesting have a limit.
    const std::vector<std::string> bads = {"",
                                           "n !=",
                                           "(n != 1",
                                           "n != 1)",
                                           "n ? 1",
                                           "x",
                                           "n = 1",
                                           "n | 1",
                                           "n % % 2",
                                           "99999999999999 > n",
                                           std::string(200, '(') + "n" + std::string(200, ')')};
    for (const std::string& bad : bads) {
        std::string why;
        EXPECT_FALSE(PluralRule::parse(bad, &why)) << "'" << bad << "'";
        EXPECT_FALSE(why.empty()) << "'" << bad << "'";
    }
    // Dividing by zero gives 0 rather than stopping the game.
    auto rule = PluralRule::parse("n / 0 + n % 0");
    ASSERT_TRUE(rule);
    // With n = 5 both the quotient and the remainder count as 0, so the sum is form 0.
    EXPECT_EQ(rule->formFor(5), 0u);
}

TEST(Catalogue, ReadsMessagesContextsAndPluralFormsInEitherByteOrder) {
    for (bool big : {false, true}) {
        // The context is a literal of its own because a hex escape takes every hex digit after it:
        // written in one piece, the F of Free would become part of \x04.
        const std::string bytes = moFile({{"", kRussianHeader},
                                          {"Settings", "Настройки"},
                                          {std::string("price\x04") + "Free", "Даром"},
                                          {joined({"{} move", "{} moves"}), joined({"{} ход", "{} хода", "{} ходов"})},
                                          {"Untranslated", ""}},
                                         big);
        std::string why;
        auto cat = Catalogue::parse(bytes, &why);
        ASSERT_TRUE(cat) << why;
        EXPECT_EQ(cat->header("Language"), "ru");
        ASSERT_NE(cat->find("", "Settings"), nullptr);
        EXPECT_EQ(*cat->find("", "Settings"), "Настройки");
        EXPECT_EQ(cat->find("", "Free"), nullptr) << "a context keeps its message apart";
        ASSERT_NE(cat->find("price", "Free"), nullptr);
        EXPECT_EQ(*cat->find("price", "Free"), "Даром");
        // 11 ends in 1 but takes the third form, while 21 goes back to the first.
        const std::map<unsigned long, std::string> moves = {
            {1, "{} ход"}, {3, "{} хода"}, {5, "{} ходов"}, {11, "{} ходов"}, {21, "{} ход"}};
        for (const auto& [n, form] : moves) {
            // A plural message is looked up by its singular text alone; the count then picks the
            // form through the rule in the header.
            const std::string* got = cat->find("", "{} move", n, true);
            ASSERT_NE(got, nullptr) << n;
            EXPECT_EQ(*got, form) << n;
        }
        EXPECT_EQ(cat->find("", "Untranslated"), nullptr) << "an empty translation is English";
        EXPECT_EQ(cat->find("", "Not there"), nullptr);
    }
}

TEST(Catalogue, ABrokenFileIsRefusedWithAReasonAndNeverReadPastItsEnd) {
    const std::string good = moFile({{"", "Plural-Forms: nplurals=2; plural=(n != 1);\n"}, {"Play", "Spielen"}});
    // The unbroken file has to parse first, so that each refusal below comes from the one thing
    // changed.
    ASSERT_TRUE(Catalogue::parse(good));
    std::string wrongMagic = good;
    wrongMagic[0] = 'x';
    std::string hugeCount = good;
    // Bytes 8 to 10 are the low bytes of the little-endian count, which goes from 2 to 0x00ffffff.
    // Tables for that many messages cannot fit, and the reader must see this before it walks them.
    hugeCount[8] = char(0xff), hugeCount[9] = char(0xff), hugeCount[10] = char(0xff);
    std::string offsetOut = good;
    // Byte 40 is the low byte of that offset: 61 becomes 240, in a file of 118 bytes.
    offsetOut[28 + 8 + 4] = char(0xf0); // the second original's offset far past the end
    std::string lengthOut = good;
    // Byte 52 is the low byte of the length: 7 becomes 127, counted from offset 110.
    lengthOut[28 + 8 * 2 + 8] = char(0x7f); // the second translation runs past the end
    // The layout of this file is sound, so the refusal has to come from reading the rule in its
    // header.
    const std::string badRule = moFile({{"", "Plural-Forms: nplurals=2; plural=(n !=;\n"}});
    const struct {
        std::string bytes;
        const char* what;
    } cases[] = {{"", "empty"},
                 {good.substr(0, 20), "cut inside the header"},
                 {good.substr(0, good.size() - 3), "cut inside the strings"},
                 {wrongMagic, "wrong magic"},
                 {hugeCount, "a count larger than the file"},
                 {offsetOut, "an offset past the end"},
                 {lengthOut, "a length past the end"},
                 {badRule, "a plural rule that does not parse"}};
    for (const auto& c : cases) {
        std::string why;
        EXPECT_FALSE(Catalogue::parse(c.bytes, &why)) << c.what;
        EXPECT_FALSE(why.empty()) << c.what;
    }
}

// The game's own catalogues, compiled by msgfmt in the build tree.
class Language : public ::testing::Test {
protected:
    // The memory store keeps the tests away from the player's real settings. LANGUAGE is taken out
    // because it outranks the stored choice and would make the results depend on the machine.
    void SetUp() override {
        hx::Prefs::useMemoryStore();
        i18n::setCatalogueFolders({HEXPOP_BUILD_LOCALE_DIR});
        if (const char* l = std::getenv("LANGUAGE")) saved_ = l;
        ::unsetenv("LANGUAGE");
    }
    void TearDown() override {
        if (saved_)
            ::setenv("LANGUAGE", saved_->c_str(), 1);
        else
            ::unsetenv("LANGUAGE");
        // The language in use is shared by the whole process, so it goes back to English for the
        // tests that follow.
        i18n::use("en");
    }
    // Stays empty when LANGUAGE was not set, which tells TearDown to remove the variable instead
    // of setting it.
    std::optional<std::string> saved_;
};

TEST_F(Language, EveryShippedLanguageIsFoundAndTranslatesTheSettingsTitle) {
    const auto have = i18n::available();
    for (const char* code : {"de", "fr", "es", "it", "pt_BR", "nl", "pl", "ru", "uk", "tr", "ja", "zh_CN"}) {
        EXPECT_NE(std::find(have.begin(), have.end(), code), have.end()) << code;
        // The call returns the language really taken, so an equal code shows that no fallback
        // stepped in.
        ASSERT_EQ(i18n::use(code), code);
        EXPECT_NE(i18n::gettext("Settings"), "Settings") << code;
        EXPECT_NE(i18n::nativeName(code), code) << code << " has its own name";
    }
}

TEST_F(Language, ACodeFindsItsCatalogueItsBaseOrARegionOfItsBaseElseEnglish) {
    // de_AT.UTF-8 loses its encoding and then its region to reach de; pt has no catalogue of its
    // own and takes the region pt_BR. A code that looks like a path ends at English like an
    // unknown one.
    const std::map<std::string, std::string> cases = {{"de", "de"},
                                                      {"de_AT.UTF-8", "de"},
                                                      {"de-CH", "de"},
                                                      {"pt", "pt_BR"},
                                                      {"pt_PT", "pt_BR"},
                                                      {"zh", "zh_CN"},
                                                      {"zh_CN.utf8", "zh_CN"},
                                                      {"en_GB", "en"},
                                                      {"C", "en"},
                                                      {"POSIX", "en"},
                                                      {"xx", "en"},
                                                      {"", "en"},
                                                      {"../../etc", "en"},
                                                      {"pseudo", "pseudo"}};
    for (const auto& [asked, got] : cases) EXPECT_EQ(i18n::use(asked), got) << "'" << asked << "'";
}

TEST_F(Language, AMissingStringFallsBackToEnglishAndCountsTakeTheLanguagesForms) {
    // Read before the switch, since the check is that the number grows with it.
    const std::uint32_t before = i18n::generation();
    ASSERT_EQ(i18n::use("ru"), "ru"); // the catalogue joins a count to its noun by a no-break space
    EXPECT_GT(i18n::generation(), before) << "labels learn of the change";
    EXPECT_EQ(i18n::gettext("No such text in any catalogue"), "No such text in any catalogue");
    EXPECT_EQ(i18n::pgettext("price", "Free"), "Даром");
    // The placeholder stays in the returned text. By the Russian rule 3 and 22 share the second
    // form, while 12 takes the third although it ends in 2.
    EXPECT_EQ(i18n::ngettext("{} move", "{} moves", 1), "{}\u00a0ход");
    EXPECT_EQ(i18n::ngettext("{} move", "{} moves", 3), "{}\u00a0хода");
    EXPECT_EQ(i18n::ngettext("{} move", "{} moves", 12), "{}\u00a0ходов");
    EXPECT_EQ(i18n::ngettext("{} move", "{} moves", 22), "{}\u00a0хода");
    ASSERT_EQ(i18n::use("ja"), "ja");
    // Japanese has one form for all counts, so 1 and 7 must give the same text.
    EXPECT_EQ(i18n::ngettext("{} move", "{} moves", 1), i18n::ngettext("{} move", "{} moves", 7));
    ASSERT_EQ(i18n::use("en"), "en");
    // English gives back the source texts themselves: the singular for 1, the plural for 0.
    EXPECT_EQ(i18n::ngettext("{} move", "{} moves", 1), "{} move");
    EXPECT_EQ(i18n::ngettext("{} move", "{} moves", 0), "{} moves");
}

TEST_F(Language, LanguageWinsOverTheStoredChoiceWhichWinsOverTheSystem) {
    hx::Prefs::setString(i18n::kLanguageKey, "fr");
    EXPECT_EQ(i18n::startLanguage(), "fr");
    ::setenv("LANGUAGE", "xx:nl:de", 1); // the first one with a catalogue
    EXPECT_EQ(i18n::startLanguage(), "nl");
    // LANGUAGE is still set here, and false makes the call ignore it; with the stored choice
    // deleted as well, the same call below gives English.
    EXPECT_EQ(i18n::startLanguage(false), "fr") << "a replay runs in the recorded choice alone";
    hx::Prefs::deleteKey(i18n::kLanguageKey);
    EXPECT_EQ(i18n::startLanguage(false), "en");
    // What gets stored is the catalogue found, de, not the code that was asked for.
    EXPECT_EQ(i18n::choose("de_DE"), "de");
    EXPECT_EQ(hx::Prefs::getString(i18n::kLanguageKey), "de") << "the choice is stored";
}

TEST(PseudoLanguage, TextsGrowByFortyPercentWithAccentsAndKeepPlaceholdersAndBreaks) {
    // Counts characters, not bytes, by skipping UTF-8 continuation bytes, which have the form
    // 10xxxxxx; an accented letter of two bytes counts once.
    auto codePoints = [](const std::string& s) {
        size_t n = 0;
        for (unsigned char c : s) n += (c & 0xc0) != 0x80;
        return n;
    };
    for (std::string english : {"Settings", "Leave level", "Level {}", "+{} gems", "Out of moves!\nTry again",
                                "Touch and drag to aim, then let go to shoot."}) {
        const std::string p = i18n::pseudo(english);
        // The English texts are plain ASCII, so their size is their number of characters. Settings
        // has 8, which puts the result between 11.19 and 12.2, so at 12; the 0.01 absorbs rounding
        // in the product.
        EXPECT_GE(double(codePoints(p)), 1.4 * double(english.size()) - 0.01) << p;
        EXPECT_LE(double(codePoints(p)), 1.4 * double(english.size()) + 1) << p;
        for (char ascii = 'a'; ascii <= 'z'; ++ascii) {
            // These five letters may stay plain; any other plain lowercase letter in the result
            // means a piece of text was not converted.
            if (ascii != 'f' && ascii != 'j' && ascii != 'p' && ascii != 'q' && ascii != 'x') {
                EXPECT_EQ(p.find(ascii), std::string::npos) << "'" << ascii << "' has no accent in " << p;
            }
        }
        EXPECT_EQ(p.find("{}") != std::string::npos, english.find("{}") != std::string::npos) << p;
        // Line breaks are counted rather than just looked for, so the padding may not add any
        // either.
        EXPECT_EQ(std::count(p.begin(), p.end(), '\n'), std::count(english.begin(), english.end(), '\n')) << p;
    }
    EXPECT_EQ(i18n::pseudo("123"), "123") << "numbers stay as they are";
}

} // namespace
