/*
 * Parses an SVG with pugixml and walks its whole tree, stopping at the first thing it refuses.
 * read loads the file and hands the text to check, which parses it, lets a Walker recurse from the
 * document node, then works out the stated size. One scanner, eachNumber, serves the number limit,
 * the transform arguments and the view box. A refusal travels up as false with its reason kept in
 * the Walker, and Facts are written only when the text passes.
 */
#include "platform/render/SvgCheck.h"

#include <charconv>
#include <cmath>
#include <vector>

#include <fmt/core.h>
#include <pugixml.hpp>

#include "platform/TextAssets.h"

namespace hx {

namespace {

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Every number in an attribute's value or a style text, as a rasterizer would find it: "#1e3939" is
// a colour, not a number; a letter ends a path command ("L30" is the command L and 30); a
// number runs on through its fraction and exponent. Calls `seen` with each; false stops.
template <class F> bool eachNumber(std::string_view s, F&& seen) {
    // i moves forward in every branch, so the loop ends. "M10-5.5.5" gives 10, -5.5 and .5, since
    // a sign or a second point starts a new number.
    std::size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        if (c == '#') {
            ++i;
            while (i < s.size() && (isLetter(s[i]) || isDigit(s[i]))) ++i;
        } else if (isLetter(c)) {
            while (i < s.size() && isLetter(s[i])) ++i;
        } else if (isDigit(c) || ((c == '.' || c == '-' || c == '+') && i + 1 < s.size() &&
                                  (isDigit(s[i + 1]) || (s[i + 1] == '.' && i + 2 < s.size() && isDigit(s[i + 2]))))) {
            const std::size_t start = i;
            if (s[i] == '-' || s[i] == '+') ++i;
            while (i < s.size() && isDigit(s[i])) ++i;
            if (i < s.size() && s[i] == '.') {
                ++i;
                while (i < s.size() && isDigit(s[i])) ++i;
            }
            if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
                // An e is an exponent only when a digit follows, with or without a sign between.
                // In "2em" i stays after the 2 and the unit is then skipped as letters; "2e3" is
                // read as 2000.
                std::size_t j = i + 1;
                if (j < s.size() && (s[j] == '-' || s[j] == '+')) ++j;
                if (j < s.size() && isDigit(s[j])) {
                    i = j;
                    while (i < s.size() && isDigit(s[i])) ++i;
                }
            }
            std::string_view text = s.substr(start, i - start);
            // std::from_chars accepts a leading minus but not a plus, so "+5" would fail and leave
            // v at 0.
            if (text.front() == '+') text.remove_prefix(1);
            double v = 0;
            const auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
            // Too large for a double at all, or past the bound: either way no art needs it.
            if (ec == std::errc::result_out_of_range) {
                const bool tiny = text.find_first_of("eE") != std::string_view::npos &&
                                  text.find('-', text.find_first_of("eE")) != std::string_view::npos;
                v = tiny ? 0 : HUGE_VAL;
            }
            if (!seen(s.substr(start, i - start), v)) return false;
        } else {
            ++i;
        }
    }
    return true;
}

// Attributes that hold names, not numbers.
bool holdsNames(std::string_view name) {
    const auto colon = name.rfind(':');
    const std::string_view local = colon == std::string_view::npos ? name : name.substr(colon + 1);
    return local == "id" || local == "class" || local == "href" || local == "font-family" || local == "version" ||
           name.starts_with("xmlns");
}

// How much a transform list can enlarge what it holds: the largest scale or matrix factor, the
// tangent of a skew.
double enlargement(std::string_view transform, std::string* why) {
    // Starting at 1 gives no credit for shrinking: scale(0.5) counts as 1, so it cannot win back
    // room for enlargements further down. It also leaves -1 free to mean a refused skew.
    double factor = 1;
    std::size_t at = 0;
    while (at < transform.size()) {
        const std::size_t open = transform.find('(', at);
        if (open == std::string_view::npos) break;
        const std::size_t close = transform.find(')', open);
        if (close == std::string_view::npos) break;
        std::string_view name = transform.substr(at, open - at);
        while (!name.empty() && !isLetter(name.front())) name.remove_prefix(1);
        while (!name.empty() && !isLetter(name.back())) name.remove_suffix(1);
        std::vector<double> args;
        eachNumber(transform.substr(open + 1, close - open - 1), [&](std::string_view, double v) {
            args.push_back(v);
            return true;
        });
        if (name == "scale" || name == "matrix") {
            // The last two of a matrix's six arguments only move things: matrix(2 0 0 3 500 0)
            // gives 3, not 500.
            const std::size_t linear = name == "matrix" ? std::min<std::size_t>(4, args.size()) : args.size();
            for (std::size_t i = 0; i < linear; ++i) factor = std::max(factor, std::abs(args[i]));
        } else if (name == "skewX" || name == "skewY") {
            const double angle = args.empty() ? 0 : std::abs(args[0]);
            // The tangent repeats every 180 degrees and grows without bound near 90, so 95 and 275
            // are both refused. A skew of 45 passes and counts as 1 + 1 = 2.
            if (std::fmod(angle, 180.0) > 80 && std::fmod(angle, 180.0) < 100) {
                if (why) *why = fmt::format("a skew of {} degrees", angle);
                return -1;
            }
            factor = std::max(factor, 1 + std::abs(std::tan(angle * M_PI / 180)));
        }
        at = close + 1;
    }
    return factor;
}

// A length in pixels from "100", "100px", "75pt", "2in"; 0 for other units or none.
double pixels(std::string_view text) {
    double v = 0;
    const auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc{} || !(v > 0)) return 0;
    // What from_chars left unread is the unit: "75pt" gives 75 * 4 / 3 = 100. "50%" matches no
    // unit and gives 0, which lets check fall back to the view box.
    const std::string_view unit = text.substr(std::size_t(p - text.data()));
    if (unit.empty() || unit == "px") return v;
    if (unit == "pt") return v * 4 / 3;
    if (unit == "pc") return v * 16;
    if (unit == "in") return v * 96;
    if (unit == "cm") return v * 96 / 2.54;
    if (unit == "mm") return v * 96 / 25.4;
    return 0;
}

// The state of one pass: elements counts across all branches and is not reset, so each text needs
// a fresh Walker.
struct Walker {
    std::string why;
    int elements = 0;

    bool fail(std::string reason) {
        why = std::move(reason);
        return false;
    }

    bool value(std::string_view where, std::string_view text) {
        // A simpler parser ends a tag at the first '>', wherever it stands.
        if (text.find_first_of("<>") != std::string_view::npos)
            return fail(fmt::format("{} holds a '<' or '>'", where));
        return eachNumber(text, [&](std::string_view number, double v) {
            if (std::abs(v) <= SvgCheck::kMaxNumber) return true;
            return fail(fmt::format("{} holds the number {}, beyond {}", where, number, SvgCheck::kMaxNumber));
        });
    }

    // depth is the level of node, with the document at 0 and the root element at 1; scale is the
    // product of the enlargements above its children.
    bool walk(pugi::xml_node node, int depth, double scale) {
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            switch (child.type()) {
            case pugi::node_element: {
                // Tested before the recursion, which bounds the call stack: an element at level 32
                // passes, one at 33 is refused.
                if (depth + 1 > SvgCheck::kMaxDepth)
                    return fail(fmt::format("elements nest more than {} deep", SvgCheck::kMaxDepth));
                if (++elements > SvgCheck::kMaxElements)
                    return fail(fmt::format("more than {} elements", SvgCheck::kMaxElements));
                double inner = scale;
                for (pugi::xml_attribute a = child.first_attribute(); a; a = a.next_attribute()) {
                    const std::string_view name = a.name(), text = a.value();
                    // Comes before the holdsNames skip, so ids and links are covered too. pugixml
                    // has already decoded entities, so an escaped bracket is refused as well.
                    if (text.find_first_of("<>") != std::string_view::npos)
                        return fail(fmt::format("the attribute {} of <{}> holds a '<' or '>'", name, child.name()));
                    if (holdsNames(name)) continue;
                    if (!value(fmt::format("the attribute {} of <{}>", name, child.name()), text)) return false;
                    if (name == "transform" || name == "gradientTransform" || name == "patternTransform") {
                        std::string reason;
                        const double factor = enlargement(text, &reason);
                        if (factor < 0) return fail(fmt::format("<{}> has {}", child.name(), reason));
                        // Enlargements multiply down the tree: nested groups scaled by 10, 20 and
                        // 6 reach 1200 and are refused, though each alone is small.
                        inner *= factor;
                        if (inner > SvgCheck::kMaxScale)
                            return fail(fmt::format("transforms enlarge <{}> more than {} times", child.name(),
                                                    SvgCheck::kMaxScale));
                    }
                }
                if (!walk(child, depth + 1, inner)) return false;
                break;
            }
            // A style sheet with a child selector such as "g > path" is refused here, because
            // value tests for brackets before it looks at numbers.
            case pugi::node_pcdata:
            case pugi::node_cdata:
                // Text: a style sheet's numbers count as much as an attribute's.
                if (!value(fmt::format("the text in <{}>", node.name()), child.value())) return false;
                break;
            case pugi::node_doctype:
                return fail("it has a document type (its entities are not read here)");
            default: // comments and processing instructions
                if (std::string_view(child.value()).find_first_of("<>") != std::string_view::npos)
                    return fail("a comment or instruction holds a '<' or '>'");
                break;
            }
        }
        return true;
    }
};

} // namespace

std::string SvgCheck::check(std::string_view text, Facts* facts) {
    if (text.size() > kMaxBytes) return fmt::format("it is longer than {} bytes", kMaxBytes);
    pugi::xml_document doc;
    // parse_default drops comments, instructions, the declaration and the document type. The extra
    // flags keep them as nodes, and the walk starts at the document so that it meets those beside
    // the root.
    const pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size(),
                                                          pugi::parse_default | pugi::parse_comments | pugi::parse_pi |
                                                              pugi::parse_doctype | pugi::parse_declaration,
                                                          pugi::encoding_utf8);
    if (!parsed) return fmt::format("it is not well-formed XML ({} at byte {})", parsed.description(), parsed.offset);
    const pugi::xml_node root = doc.document_element();
    if (std::string_view(root.name()) != "svg") return "it is not an SVG file (no <svg> element)";
    Walker w;
    if (!w.walk(doc, 0, 1)) return w.why;
    Facts f;
    double width = pixels(root.attribute("width").value()), height = pixels(root.attribute("height").value());
    // pugixml reads a missing attribute as an empty string, which skips this block. A view box
    // that is present must be valid even when width and height are given. Width 200, no height and
    // "0 0 24 48" make 200 by 48.
    if (const char* box = root.attribute("viewBox").value(); *box) {
        std::vector<double> v;
        eachNumber(box, [&](std::string_view, double x) {
            v.push_back(x);
            return true;
        });
        if (v.size() != 4 || v[2] < 1 || v[3] < 1)
            return fmt::format("its view box \"{}\" is not four numbers with sides of at least 1", box);
        // A side the element does not state is the view box's, as the rasterizer takes it.
        if (width <= 0) width = v[2];
        if (height <= 0) height = v[3];
    }
    // Both sides or neither: if one is still 0, both stay 0 in the Facts.
    if (width > 0 && height > 0) {
        // In whole pixels, rounded up as the rasterizer sizes its image.
        f.width = std::ceil(float(width));
        f.height = std::ceil(float(height));
    }
    if (facts) *facts = f;
    return {};
}

std::optional<std::string> SvgCheck::read(const std::filesystem::path& file, Facts* facts, std::string* why) {
    std::string reason;
    auto text = TextAssets::readFile(file, kMaxBytes, true, &reason);
    if (!text) {
        if (why) *why = reason;
        return std::nullopt;
    }
    reason = check(*text, facts);
    if (!reason.empty()) {
        if (why) *why = fmt::format("{} is not drawn: {}", file.string(), reason);
        return std::nullopt;
    }
    // This is the very text that was checked, so a caller need not read the file again and perhaps
    // get other content.
    return text;
}

} // namespace hx
