/*
 * Translates the game's texts from compiled gettext catalogues. A wanted language is reduced to a
 * code that has a catalogue, its file is read and checked in full, and the plural expression in
 * its header is parsed into nodes that are evaluated for each count. The lookups then read one
 * shared state, which holds the language, catalogue, fonts and a generation number; when a message
 * has no translation they return the English text they were given. The folders have to be set
 * before a language is put in use, since both catalogues and fonts are searched for at that
 * moment.
 */
#include "platform/Translate.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include <SDL.h>

#include "platform/Prefs.h"

namespace hx {

// --- the plural rule ----------------------------------------------------------------------------

namespace {

using Op = PluralRule::Node::Op;

// Recursive descent over C's precedence: ?: || && == != < > <= >= + - * / % ! unary-, parentheses.
class RuleParser {
public:
    // Each method returns the index of the node it built, or -1 for failure, which the callers
    // pass straight up. Operands are added before their operator, so the root ends up last in the
    // vector, where formFor looks for it.
    RuleParser(std::string_view s, std::vector<PluralRule::Node>& nodes) : s_(s), nodes_(nodes) {}

    bool parse(std::string* why) {
        int root = ternary();
        skip();
        // Text left over is an error too: "n 1" yields a valid node for n but stops before the
        // end.
        if (root < 0 || pos_ != s_.size()) {
            if (why)
                *why = "cannot read the plural rule at \"" + std::string(s_.substr(std::min(pos_, s_.size()))) + "\"";
            return false;
        }
        return true;
    }

private:
    void skip() {
        while (pos_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[pos_]))) ++pos_;
    }
    // Skips blanks, then takes the token if it comes next. On failure only blanks have been
    // consumed, so the caller can go on to try another token.
    bool eat(std::string_view tok) {
        skip();
        if (s_.substr(pos_, tok.size()) != tok) return false;
        // "<" must not take the first half of "<=", nor "!" that of "!=", nor "|" stand alone.
        if (tok.size() == 1 && pos_ + 1 < s_.size() && s_[pos_ + 1] == '=' && std::strchr("<>!=", tok[0])) return false;
        pos_ += tok.size();
        return true;
    }
    int add(Op op, int a = -1, int b = -1, int c = -1, unsigned long v = 0) {
        // This also bounds the recursion of eval: a long chain such as "n+1+1+1" is built by a
        // loop, without adding to depth_, yet makes a tree as deep as the chain.
        if (nodes_.size() > 512) return -1; // a header has a few dozen nodes at most
        nodes_.push_back({op, v, a, b, c});
        return int(nodes_.size() - 1);
    }
    int ternary() {
        // Both ternary and unary count towards depth_, so each pair of parentheses costs two
        // levels: 31 nested pairs around n pass and 32 fail. The failing returns leave depth_
        // raised, which does not matter because a failure ends the whole parse.
        if (++depth_ > 64) return -1;
        int cond = logicalOr();
        if (cond >= 0 && eat("?")) {
            int yes = ternary();
            if (yes < 0 || !eat(":")) return -1;
            // Recursing for the last branch groups to the right, as in C: "a ? 0 : b ? 1 : 2"
            // reads as "a ? 0 : (b ? 1 : 2)".
            int no = ternary();
            if (no < 0) return -1;
            cond = add(Op::If, cond, yes, no);
        }
        --depth_;
        return cond;
    }
    // This and the binary levels below share one pattern: read an operand of the next tighter
    // level, then fold each further one into l. Operators therefore group to the left, and
    // "10-3-2" is (10-3)-2 = 5.
    int logicalOr() {
        int l = logicalAnd();
        while (l >= 0 && eat("||")) {
            int r = logicalAnd();
            l = r < 0 ? -1 : add(Op::Or, l, r);
        }
        return l;
    }
    int logicalAnd() {
        int l = equality();
        while (l >= 0 && eat("&&")) {
            int r = equality();
            l = r < 0 ? -1 : add(Op::And, l, r);
        }
        return l;
    }
    int equality() {
        int l = relation();
        while (l >= 0) {
            Op op;
            if (eat("=="))
                op = Op::Eq;
            else if (eat("!="))
                op = Op::Ne;
            else
                break;
            int r = relation();
            l = r < 0 ? -1 : add(op, l, r);
        }
        return l;
    }
    int relation() {
        int l = additive();
        while (l >= 0) {
            Op op;
            if (eat("<="))
                op = Op::Le;
            else if (eat(">="))
                op = Op::Ge;
            else if (eat("<"))
                op = Op::Lt;
            else if (eat(">"))
                op = Op::Gt;
            else
                break;
            int r = additive();
            l = r < 0 ? -1 : add(op, l, r);
        }
        return l;
    }
    int additive() {
        int l = multiplicative();
        while (l >= 0) {
            Op op;
            if (eat("+"))
                op = Op::Add;
            else if (eat("-"))
                op = Op::Sub;
            else
                break;
            int r = multiplicative();
            l = r < 0 ? -1 : add(op, l, r);
        }
        return l;
    }
    int multiplicative() {
        int l = unary();
        while (l >= 0) {
            Op op;
            if (eat("*"))
                op = Op::Mul;
            else if (eat("/"))
                op = Op::Div;
            else if (eat("%"))
                op = Op::Mod;
            else
                break;
            int r = unary();
            l = r < 0 ? -1 : add(op, l, r);
        }
        return l;
    }
    int unary() {
        if (++depth_ > 64) return -1;
        int r;
        if (eat("!")) {
            int a = unary();
            r = a < 0 ? -1 : add(Op::Not, a);
        } else if (eat("-")) {
            int a = unary();
            r = a < 0 ? -1 : add(Op::Neg, a);
        } else {
            r = primary();
        }
        --depth_;
        return r;
    }
    int primary() {
        skip();
        if (eat("(")) {
            int e = ternary();
            // Parentheses add no node; the index of the inner expression is passed on.
            return e >= 0 && eat(")") ? e : -1;
        }
        // Only the single letter is taken, so a longer word such as "nx" leaves text behind and
        // parse refuses it.
        if (pos_ < s_.size() && s_[pos_] == 'n') {
            ++pos_;
            return add(Op::N);
        }
        if (pos_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_]))) {
            unsigned long v = 0;
            while (pos_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_]))) {
                // Tested before the multiplication, so the largest number that gets through is
                // 1000000009, which fits an unsigned long of 32 bits.
                if (v > 100000000ul) return -1;
                v = v * 10 + unsigned(s_[pos_++] - '0');
            }
            return add(Op::Num, -1, -1, -1, v);
        }
        return -1;
    }

    std::string_view s_;
    std::vector<PluralRule::Node>& nodes_;
    size_t pos_ = 0;
    int depth_ = 0;
};

} // namespace

std::optional<PluralRule> PluralRule::parse(std::string_view expression, std::string* why) {
    PluralRule rule;
    RuleParser p(expression, rule.nodes_);
    // The nodes of a failed parse are dropped together with the local rule.
    if (!p.parse(why)) return std::nullopt;
    return rule;
}

// Computes in unsigned long, so a negative result wraps round to a huge number. A and B are
// evaluated only where they are called, which gives &&, || and ?: their C short cuts. With
// "n%10==1 && n%100!=11 ? 0 : 1", 21 gives form 0 and 11 gives form 1.
unsigned long PluralRule::eval(int i, unsigned long n) const {
    const Node& x = nodes_[size_t(i)];
    auto A = [&] { return eval(x.a, n); };
    auto B = [&] { return eval(x.b, n); };
    switch (x.op) {
    case Op::Num:
        return x.value;
    case Op::N:
        return n;
    case Op::Not:
        return !A();
    case Op::Neg:
        return 0ul - A();
    case Op::Mul:
        return A() * B();
    case Op::Div: {
        // The divisor is evaluated first; a zero makes the result 0 instead of trapping.
        unsigned long d = B();
        return d ? A() / d : 0;
    }
    case Op::Mod: {
        unsigned long d = B();
        return d ? A() % d : 0;
    }
    case Op::Add:
        return A() + B();
    case Op::Sub:
        return A() - B();
    case Op::Lt:
        return A() < B();
    case Op::Gt:
        return A() > B();
    case Op::Le:
        return A() <= B();
    case Op::Ge:
        return A() >= B();
    case Op::Eq:
        return A() == B();
    case Op::Ne:
        return A() != B();
    case Op::And:
        return A() && B();
    case Op::Or:
        return A() || B();
    case Op::If:
        return A() ? B() : eval(x.c, n);
    }
    return 0;
}

unsigned long PluralRule::formFor(unsigned long n) const {
    // A catalogue without a rule uses the English one: 1 gives form 0, while 0 and 5 give form 1.
    if (nodes_.empty()) return n != 1;
    return eval(int(nodes_.size() - 1), n);
}

// --- the catalogue ------------------------------------------------------------------------------

std::optional<Catalogue> Catalogue::parse(std::string_view bytes, std::string* why) {
    auto fail = [&](const char* reason) -> std::optional<Catalogue> {
        if (why) *why = reason;
        return std::nullopt;
    };
    // The header words read below all lie within these 28 bytes.
    if (bytes.size() < 28) return fail("too short for a catalogue");
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    // The magic number is put together byte by byte, so the outcome depends on the byte order of
    // the file and not on that of the machine.
    const std::uint32_t magic =
        std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
    bool little;
    if (magic == 0x950412deu)
        little = true;
    else if (magic == 0xde120495u)
        little = false;
    else
        return fail("not a compiled catalogue (wrong magic number)");
    auto word = [&](size_t at) -> std::uint32_t {
        const unsigned char* q = p + at;
        return little ? std::uint32_t(q[0]) | std::uint32_t(q[1]) << 8 | std::uint32_t(q[2]) << 16 |
                            std::uint32_t(q[3]) << 24
                      : std::uint32_t(q[3]) | std::uint32_t(q[2]) << 8 | std::uint32_t(q[1]) << 16 |
                            std::uint32_t(q[0]) << 24;
    };
    // The upper half of the word is the major revision; 0 and 1 are accepted with any minor one.
    if (word(4) >> 16 > 1) return fail("a catalogue revision this reader does not know");
    const std::uint64_t count = word(8), originals = word(12), translations = word(16);
    // Each table has 8 bytes for each string, a length and then an offset. The sums are made in 64
    // bits, where 32-bit values from the file cannot overflow them.
    if (count > 1000000 || originals + count * 8 > bytes.size() || translations + count * 8 > bytes.size())
        return fail("the string tables run past the end of the file");
    auto string = [&](std::uint64_t table, std::uint64_t i, std::string_view* out) {
        const std::uint64_t len = word(size_t(table + i * 8)), off = word(size_t(table + i * 8 + 4));
        // In a file of 100 bytes, a string of 9 at offset 90 has its NUL at 99 and passes; one of
        // 10 is refused.
        if (off + len >= bytes.size()) return false; // the terminating NUL must be inside too
        *out = bytes.substr(size_t(off), size_t(len));
        return true;
    };
    Catalogue cat;
    for (std::uint64_t i = 0; i < count; ++i) {
        std::string_view id, tr;
        if (!string(originals, i, &id) || !string(translations, i, &tr))
            return fail("a string runs past the end of the file");
        // The entry with the empty msgid holds the header lines. It is kept apart, so it is
        // neither found as a message nor counted by size().
        if (id.empty()) {
            cat.header_ = std::string(tr);
            continue;
        }
        // "msgid\0msgid_plural": the key is the singular alone.
        std::string key(id.substr(0, id.find('\0')));
        std::vector<std::string> forms;
        // "a\0b" gives the forms "a" and "b". An empty translation gives one empty form, which
        // find treats as untranslated.
        size_t start = 0;
        while (true) {
            size_t nul = tr.find('\0', start);
            forms.emplace_back(tr.substr(start, nul == std::string_view::npos ? std::string_view::npos : nul - start));
            if (nul == std::string_view::npos) break;
            start = nul + 1;
        }
        cat.messages_[std::move(key)] = std::move(forms);
    }
    // This waits until the loop is over, since the header has to be stored first.
    std::string forms = cat.header("Plural-Forms");
    // The search does not stop at "nplurals=", where an "s" stands before the sign. From
    // "nplurals=2; plural=n != 1;" the expression taken is "n != 1".
    if (auto at = forms.find("plural="); at != std::string::npos) {
        std::string expr = forms.substr(at + 7);
        if (auto semi = expr.find(';'); semi != std::string::npos) expr.resize(semi);
        std::string reason;
        auto rule = PluralRule::parse(expr, &reason);
        // A rule that cannot be read refuses the whole catalogue, since its plural forms could not
        // be chosen.
        if (!rule) {
            if (why) *why = reason;
            return std::nullopt;
        }
        cat.plural_ = std::move(*rule);
    }
    return cat;
}

std::optional<Catalogue> Catalogue::load(const std::filesystem::path& file, std::string* why) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (why) *why = "cannot open " + file.string();
        return std::nullopt;
    }
    in.seekg(0, std::ios::end);
    const auto size = in.tellg();
    // tellg gives -1 when the stream cannot seek. The limit is tested before memory is taken for
    // the bytes.
    if (size < 0 || size > 16 * 1024 * 1024) {
        if (why) *why = file.string() + " is not a catalogue (larger than 16 MiB)";
        return std::nullopt;
    }
    in.seekg(0);
    std::string bytes(size_t(size), '\0');
    in.read(bytes.data(), size);
    std::string reason;
    auto cat = parse(bytes, &reason);
    if (!cat && why) *why = file.string() + ": " + reason;
    return cat;
}

// Goes through the header line by line and returns what follows "field:" without its leading
// blanks. The name must match in full and in case: asking for "Plural" does not find
// "Plural-Forms:". An absent field gives an empty string.
std::string Catalogue::header(std::string_view field) const {
    std::string_view h = header_;
    size_t start = 0;
    while (start < h.size()) {
        size_t nl = h.find('\n', start);
        std::string_view line = h.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        if (line.size() > field.size() && line.substr(0, field.size()) == field && line[field.size()] == ':') {
            line.remove_prefix(field.size() + 1);
            while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
            return std::string(line);
        }
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    return {};
}

const std::string* Catalogue::find(std::string_view context, std::string_view msgid, unsigned long n,
                                   bool plural) const {
    // The key is built in a member so that its memory is reused from one lookup to the next.
    // Although find is const it writes here, so a catalogue must not be searched by two threads at
    // once.
    key_.clear();
    if (!context.empty()) {
        key_.append(context);
        key_.push_back('\x04');
    }
    key_.append(msgid);
    auto it = messages_.find(key_);
    if (it == messages_.end()) return nullptr;
    const auto& forms = it->second;
    size_t form = plural ? size_t(plural_.formFor(n)) : 0;
    // The rule comes from the file and may name a form that this message does not have, so the
    // index is checked. The pointer returned stays good only while the catalogue lives.
    if (form >= forms.size() || forms[form].empty()) return nullptr; // untranslated: English
    return &forms[form];
}

// --- the language in use ------------------------------------------------------------------------

namespace i18n {
namespace {

// The catalogue is set only for a language other than "en" and "pseudo"; the lookups rely on its
// absence to fall back to English.
struct State {
    std::vector<std::filesystem::path> folders, fontFolders;
    std::string fonts[2]; // regular, bold: of the language in use, empty for DejaVu
    std::string language = "en";
    std::optional<Catalogue> catalogue;
    std::uint32_t generation = 0;
};

State& state() {
    static State s;
    return s;
}

constexpr const char* kDomain = "hexpop.mo";

// The first folder that has the file wins, so an earlier folder can replace a catalogue of a later
// one. An empty path means that none has it.
std::filesystem::path catalogueFile(std::string_view code) {
    for (const auto& dir : state().folders) {
        std::error_code ec;
        auto file = dir / std::string(code) / "LC_MESSAGES" / kDomain;
        if (std::filesystem::is_regular_file(file, ec)) return file;
    }
    return {};
}

// "de_DE.UTF-8@euro" -> "de_DE"; "pt-BR" -> "pt_BR".
std::string normalise(std::string_view code) {
    // With neither "." nor "@", find_first_of gives npos and the whole code is kept. The rest then
    // fixes the case on both sides of the "_": "PT-br" becomes "pt_BR".
    std::string c(code.substr(0, code.find_first_of(".@")));
    std::replace(c.begin(), c.end(), '-', '_');
    if (auto us = c.find('_'); us != std::string::npos)
        for (size_t i = us + 1; i < c.size(); ++i) c[i] = char(std::toupper(static_cast<unsigned char>(c[i])));
    for (size_t i = 0; i < c.size() && c[i] != '_'; ++i) c[i] = char(std::tolower(static_cast<unsigned char>(c[i])));
    return c;
}

// The catalogue code for a wanted language: itself, its base language, or a regional catalogue of
// its base ("zh" -> "zh_CN", "pt" -> "pt_BR"). Empty when there is none.
std::string resolve(std::string_view wanted) {
    const std::string code = normalise(wanted);
    // A code names a folder: only letters, digits and one "_" may reach the file system.
    if (code.size() > 16 || std::count(code.begin(), code.end(), '_') > 1 ||
        !std::all_of(code.begin(), code.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }))
        return {};
    // These names ask for no particular language. The empty result lets pick go on to the next
    // wish instead of stopping at English.
    if (code.empty() || code == "C" || code == "c" || code == "POSIX" || code == "posix") return {};
    // Any regional English is the source language, so "en_GB" ends here without a search for a
    // file.
    if (code == "en" || code.rfind("en_", 0) == 0) return "en";
    if (code == "pseudo") return "pseudo";
    if (!catalogueFile(code).empty()) return code;
    // "de_AT" falls back to "de" when only that exists.
    const std::string base = code.substr(0, code.find('_'));
    if (!catalogueFile(base).empty()) return base;
    // "pt_PT" with no "pt" catalogue ends at "pt_BR" here. The list is sorted, so of several
    // regions the first by name is taken.
    for (const auto& have : available())
        if (have.rfind(base + "_", 0) == 0) return have;
    return {};
}

} // namespace

void setCatalogueFolders(std::vector<std::filesystem::path> folders) {
    state().folders = std::move(folders);
}

void setFontFolders(std::vector<std::filesystem::path> folders) {
    state().fontFolders = std::move(folders);
}

std::string fontFor(bool bold) {
    return state().fonts[bold ? 1 : 0];
}

const std::vector<std::filesystem::path>& catalogueFolders() {
    return state().folders;
}

std::vector<std::string> available() {
    std::vector<std::string> out{"en", "pseudo"};
    for (const auto& dir : state().folders) {
        std::error_code ec;
        // A folder that is missing or cannot be read sets ec and is passed over. Each entry has
        // its own error code, so one bad entry does not end the listing.
        for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
            std::error_code fe;
            if (std::filesystem::is_regular_file(it->path() / "LC_MESSAGES" / kDomain, fe))
                out.push_back(it->path().filename().string());
        }
    }
    // unique removes only neighbours that are equal, so the sort must come first; a language may
    // be present in several folders.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

std::string use(std::string_view language) {
    State& s = state();
    std::string code = resolve(language);
    if (code.empty()) code = "en";
    // Choosing the language already in use changes nothing: no file is read again and generation
    // stays, so labels are not translated anew.
    if (code == s.language) return code;
    std::optional<Catalogue> cat;
    if (code != "en" && code != "pseudo") {
        std::string why;
        cat = Catalogue::load(catalogueFile(code), &why);
        if (!cat) {
            // A catalogue that was found but cannot be read is no reason to stop; cat is empty and
            // the code becomes "en", which keeps the two in step.
            std::fprintf(stderr, "hexpop: %s; the game stays in English\n", why.c_str());
            code = "en";
        }
    }
    s.catalogue = std::move(cat);
    s.language = code;
    for (int bold = 0; bold < 2; ++bold) {
        // Cleared before the test below, so that a change from "ja" to "de" does not keep the
        // Japanese fonts.
        s.fonts[bold].clear();
        // Chinese and Japanese need their own faces; every other language shipped is in DejaVu.
        if (code != "ja" && code.rfind("zh", 0) != 0) continue;
        // For "zh_CN" the bold name is "hexpop-zh_CN-Bold.otf".
        const std::string file = "hexpop-" + code + (bold ? "-Bold.otf" : "-Regular.otf");
        for (const auto& dir : s.fontFolders) {
            std::error_code ec;
            if (std::filesystem::is_regular_file(dir / file, ec)) {
                s.fonts[bold] = (dir / file).string();
                break;
            }
        }
        if (s.fonts[bold].empty())
            std::fprintf(stderr, "hexpop: no font for %s (%s); its text may not show\n", code.c_str(), file.c_str());
    }
    // Raised once catalogue, language and fonts are all in place, so whoever sees the new number
    // also gets the new texts.
    ++s.generation;
    return code;
}

const std::string& language() {
    return state().language;
}

std::uint32_t generation() {
    return state().generation;
}

namespace {

std::vector<std::string> fromEnvironment() {
    std::vector<std::string> out;
    const char* env = std::getenv("LANGUAGE");
    if (!env) return out;
    std::string_view list(env);
    while (true) {
        size_t colon = list.find(':');
        // Empty parts are passed over: "de::fr" gives "de" and "fr", and an empty variable gives
        // an empty list.
        if (std::string_view one = list.substr(0, colon); !one.empty()) out.push_back(normalise(one));
        if (colon == std::string_view::npos) break;
        list.remove_prefix(colon + 1);
    }
    return out;
}

std::vector<std::string> fromSystem() {
    std::vector<std::string> out;
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        // SDL ends the array with an entry whose language is null. The country may be null as
        // well, and the whole array is released by the one SDL_free.
        for (SDL_Locale* l = locales; l->language; ++l) {
            std::string code = l->language;
            if (l->country) code += std::string("_") + l->country;
            out.push_back(normalise(code));
        }
        SDL_free(locales);
    }
    return out;
}

} // namespace

std::vector<std::string> preferred() {
    std::vector<std::string> out = fromEnvironment();
    for (auto& code : fromSystem()) out.push_back(std::move(code));
    return out;
}

// English counts as found, so {"en", "de"} gives "en" and never reaches "de".
std::string pick(const std::vector<std::string>& wanted) {
    for (const auto& w : wanted) {
        std::string code = resolve(w);
        if (!code.empty()) return code;
    }
    return "en";
}

std::string startLanguage(bool systemToo) {
    // The order of the pushes is the order of precedence, since pick takes the first that
    // resolves. With systemToo false the list holds at most the stored choice.
    std::vector<std::string> wanted;
    if (systemToo) wanted = fromEnvironment();
    if (std::string stored = Prefs::getString(kLanguageKey); !stored.empty()) wanted.push_back(stored);
    if (systemToo)
        for (auto& code : fromSystem()) wanted.push_back(std::move(code));
    return pick(wanted);
}

std::string choose(std::string_view language) {
    std::string code = use(language);
    // What is stored is the code that came into use, not the one asked for: "de_AT" served by the
    // "de" catalogue is stored as "de".
    Prefs::setString(kLanguageKey, code);
    Prefs::save();
    return code;
}

std::string nativeName(std::string_view code) {
    static const std::pair<const char*, const char*> names[] = {
        {"en", "English"},     {"de", "Deutsch"},   {"fr", "Français"},
        {"es", "Español"},     {"it", "Italiano"},  {"pt_BR", "Português (Brasil)"},
        {"nl", "Nederlands"},  {"pl", "Polski"},    {"ru", "Русский"},
        {"uk", "Українська"},  {"tr", "Türkçe"},    {"ja", "日本語"},
        {"zh_CN", "简体中文"}, {"pseudo", "Pŝéûdó"}};
    for (const auto& [c, n] : names)
        if (code == c) return n;
    return std::string(code);
}

std::string gettext(std::string_view msgid) {
    // An empty context makes find leave out the \x04 prefix, so only messages without a context
    // match.
    return pgettext({}, msgid);
}

// Returns a copy, which stays valid after a change of language frees the catalogue.
std::string pgettext(std::string_view context, std::string_view msgid) {
    State& s = state();
    if (s.language == "pseudo") return pseudo(msgid);
    if (s.catalogue)
        if (const std::string* t = s.catalogue->find(context, msgid)) return *t;
    return std::string(msgid);
}

std::string ngettext(std::string_view singular, std::string_view plural, unsigned long n) {
    return npgettext({}, singular, plural, n);
}

std::string npgettext(std::string_view context, std::string_view singular, std::string_view plural, unsigned long n) {
    State& s = state();
    // Singular or plural is chosen by the English rule only for the fallback and the
    // pseudo-language. The catalogue is searched by the singular and picks the form by its own
    // rule.
    std::string_view english = n == 1 ? singular : plural;
    if (s.language == "pseudo") return pseudo(english);
    if (s.catalogue)
        if (const std::string* t = s.catalogue->find(context, singular, n, true)) return *t;
    return std::string(english);
}

std::string pseudo(std::string_view english) {
    // Letters alternate between a mark above and a mark below; vowels are doubled until the text is
    // 40 % longer, so words grow (and wrap) as they do in the longer languages.
    static const char* const above[26] = {"á", "ḃ", "ć", "ḋ", "é", "ḟ", "ġ", "ĥ", "í", "ĵ", "ḱ", "ĺ", "ṁ",
                                          "ń", "ó", "ṕ", "q", "ŕ", "ś", "ṫ", "ú", "ṽ", "ẃ", "ẋ", "ý", "ź"};
    static const char* const below[26] = {"ạ", "ḅ", "ç", "ḍ", "ẹ", "f", "ģ", "ḥ", "ị", "j", "ḳ", "ḷ", "ṃ",
                                          "ṇ", "ọ", "p", "q", "ṛ", "ṣ", "ṭ", "ụ", "ṿ", "ẉ", "x", "ỵ", "ẓ"};
    static const char* const aboveUp[26] = {"Á", "Ḃ", "Ć", "Ḋ", "É", "Ḟ", "Ġ", "Ĥ", "Í", "Ĵ", "Ḱ", "Ĺ", "Ṁ",
                                            "Ń", "Ó", "Ṕ", "Q", "Ŕ", "Ś", "Ṫ", "Ú", "Ṽ", "Ẃ", "Ẋ", "Ý", "Ź"};
    static const char* const belowUp[26] = {"Ạ", "Ḅ", "Ç", "Ḍ", "Ẹ", "F", "Ģ", "Ḥ", "Ị", "J", "Ḳ", "Ḷ", "Ṃ",
                                            "Ṇ", "Ọ", "P", "Q", "Ṛ", "Ṣ", "Ṭ", "Ụ", "Ṿ", "Ẉ", "X", "Ỵ", "Ẓ"};
    // The count is needed in advance to know, at each letter, how many are still to come.
    size_t letters = 0;
    for (char ch : english) letters += std::isalpha(static_cast<unsigned char>(ch)) ? 1 : 0;
    if (letters == 0) return std::string(english); // numbers and signs stay as they are
    size_t extra = (english.size() * 4 + 9) / 10;  // 40 % of the length, rounded up
    std::string out;
    size_t k = 0;
    for (size_t i = 0; i < english.size(); ++i) {
        const char ch = english[i];
        if (ch == '{') { // a placeholder passes unchanged
            size_t close = english.find('}', i);
            // A "{" that is never closed is not a placeholder; it falls through and is copied like
            // any other sign.
            if (close != std::string_view::npos) {
                out.append(english.substr(i, close - i + 1));
                i = close;
                continue;
            }
        }
        if (!std::isalpha(static_cast<unsigned char>(ch))) {
            out.push_back(ch);
            continue;
        }
        const bool up = std::isupper(static_cast<unsigned char>(ch));
        const int idx = std::tolower(static_cast<unsigned char>(ch)) - 'a';
        // In some locales isalpha accepts bytes beyond a to z, which have no place in the tables;
        // they are copied as they are.
        if (idx < 0 || idx >= 26) {
            out.push_back(ch);
            continue;
        }
        // k counts only the letters changed, so signs and placeholders do not disturb the
        // alternation. It never passes letters, so the subtraction below cannot wrap.
        const char* const* table = (k++ % 2 == 0) ? (up ? aboveUp : above) : (up ? belowUp : below);
        out.append(table[idx]);
        const bool vowel = std::strchr("aeiou", std::tolower(static_cast<unsigned char>(ch))) != nullptr;
        const size_t left = letters - k; // letters still to come
        // Vowels first; once there are too few vowels left, any letter takes the extra.
        if (extra > 0 && (vowel || extra > left)) {
            // The added letter has its mark on the other side and is in lower case even after a
            // capital.
            out.append(table == above || table == aboveUp ? below[idx] : above[idx]);
            --extra;
        }
    }
    return out;
}

} // namespace i18n
} // namespace hx
