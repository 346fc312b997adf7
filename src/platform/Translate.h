#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace hx {

// The plural rule of a catalogue's header ("plural=n != 1;"): a C expression over n, parsed once
// into a small tree and evaluated for each count.
class PluralRule {
public:
    // Nothing, with a reason in *why, for an expression that does not parse.
    static std::optional<PluralRule> parse(std::string_view expression, std::string* why = nullptr);
    // The form for `n`; 0 for the English rule (n != 1) when nothing was parsed.
    unsigned long formFor(unsigned long n) const;

    struct Node {
        enum class Op : std::uint8_t {
            Num,
            N,
            Not,
            Neg,
            Mul,
            Div,
            Mod,
            Add,
            Sub,
            Lt,
            Gt,
            Le,
            Ge,
            Eq,
            Ne,
            And,
            Or,
            If
        } op;
        unsigned long value = 0;
        int a = -1, b = -1, c = -1; // operands, by index
    };

private:
    std::vector<Node> nodes_; // the root is the last one
    unsigned long eval(int node, unsigned long n) const;
};

// A compiled gettext catalogue (.mo), read by our own reader: the same code on the desktop and in the
// web build, which has no libintl, and one path to test. Messages with a context are kept under
// "context\x04msgid", as msgfmt writes them; plural forms are the translation's NUL-separated parts.
class Catalogue {
public:
    // Nothing, with a reason in *why, for a file that is not a well-formed catalogue.
    static std::optional<Catalogue> parse(std::string_view bytes, std::string* why = nullptr);
    static std::optional<Catalogue> load(const std::filesystem::path& file, std::string* why = nullptr);

    // The translation, or null when the catalogue has none (or an empty one).
    const std::string* find(std::string_view context, std::string_view msgid, unsigned long n = 1,
                            bool plural = false) const;
    size_t size() const { return messages_.size(); }
    const PluralRule& pluralRule() const { return plural_; }
    std::string header(std::string_view field) const; // "Language", "Plural-Forms", ...

private:
    std::unordered_map<std::string, std::vector<std::string>> messages_;
    std::string header_;
    PluralRule plural_;
    mutable std::string key_;
};

// The language the game speaks: one catalogue in use at a time, looked up by msgid. English is the
// source language and needs none. "pseudo" is the test language: every text longer, with accents.
namespace i18n {

// The folders that hold LANG/LC_MESSAGES/hexpop.mo, tried in order.
void setCatalogueFolders(std::vector<std::filesystem::path> folders);
const std::vector<std::filesystem::path>& catalogueFolders();
// The folders that hold the fonts of the languages DejaVu does not cover (hexpop-ja-Bold.otf, ...).
void setFontFolders(std::vector<std::filesystem::path> folders);
// The font file the language in use draws with, or empty for the game's own (DejaVu).
std::string fontFor(bool bold);
// The languages that have a catalogue in one of the folders, plus "en" and "pseudo", sorted.
std::vector<std::string> available();
// Switches to a language ("de", "pt_BR", "de_DE.UTF-8"): its catalogue, else that of its base
// language, else English. Returns the code in use.
std::string use(std::string_view language);
// The code in use ("en" when none is loaded).
const std::string& language();
// Counts every change of language; a label compares it with the one it was last translated for.
std::uint32_t generation();
// The player's languages in order: $LANGUAGE (colon separated) first, then the system's preferred
// locales. Each as a code such as "de" or "pt_BR".
std::vector<std::string> preferred();
// The first of `wanted` that has a catalogue (or is English), else "en".
std::string pick(const std::vector<std::string>& wanted);
// The preference key of the player's choice.
inline constexpr std::string_view kLanguageKey = "Language";
// The language to start in: $LANGUAGE when set (it wins), else the player's stored choice, else the
// system's preferred locales; English when none has a catalogue. A replay passes systemToo = false:
// it runs in the recorded choice or in English, whatever the machine it is played on.
std::string startLanguage(bool systemToo = true);
// The player's choice: used at once and stored.
std::string choose(std::string_view language);
// The language's own name ("Deutsch", "日本語"), the code itself when unknown.
std::string nativeName(std::string_view code);

std::string gettext(std::string_view msgid);
std::string pgettext(std::string_view context, std::string_view msgid);
std::string ngettext(std::string_view singular, std::string_view plural, unsigned long n);
std::string npgettext(std::string_view context, std::string_view singular, std::string_view plural, unsigned long n);

// The pseudo-language's form of an English text: about 40 % longer, every letter with an accent above
// or below, placeholders ({}, {0}) and line breaks kept.
std::string pseudo(std::string_view english);

} // namespace i18n
} // namespace hx
