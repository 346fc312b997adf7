/*
 * Parses XML with pugixml and exposes it as read-only elements. parse accepts a text only if it is
 * well formed and has one root element with no loose text; otherwise it reports a line and a
 * reason. An element pairs a raw node pointer with a shared reference to the document, which owns
 * the nodes and the strings. Searches by tag go through collect, which yields bare pointers that
 * the callers wrap again with that reference.
 */
#include "platform/Xml.h"

#include <algorithm>
#include <fmt/format.h>
#include <pugixml.hpp>

namespace hx {

namespace {

// The handle owns nothing and is rebuilt at each use; the node must belong to a document still
// alive.
pugi::xml_node nodeOf(pugi::xml_node_struct* n) {
    return pugi::xml_node(n);
}

// An exact comparison: case counts, and a namespace prefix is part of the name.
bool sameName(const pugi::xml_node& n, std::string_view tag) {
    return std::string_view(n.name()) == tag;
}

// Element descendants of `from` (and `from` itself when asked) named `tag`, in document order.
// Walks iteratively, so a deeply nested document cannot exhaust the stack.
std::vector<pugi::xml_node_struct*> collect(pugi::xml_node from, std::string_view tag, bool includeSelf) {
    std::vector<pugi::xml_node_struct*> out;
    if (!from) return out;
    auto take = [&](const pugi::xml_node& n) {
        // The type is tested too because other nodes, such as processing instructions, can carry a
        // name.
        if (n.type() == pugi::node_element && sameName(n, tag)) out.push_back(n.internal_object());
    };
    if (includeSelf) take(from);
    pugi::xml_node cur = from.first_child();
    while (cur) {
        take(cur);
        // Children come before siblings, which gives document order. For <a><b><c/></b><d/></a>
        // from a, the walk visits b and c, climbs to b, steps to d, climbs to a and stops.
        if (cur.first_child()) {
            cur = cur.first_child();
            continue;
        }
        while (cur != from && !cur.next_sibling()) cur = cur.parent();
        // Back at the start, the subtree is done. Going on would step into the siblings of `from`,
        // which are not its descendants.
        if (cur == from) break;
        cur = cur.next_sibling();
    }
    return out;
}

// The line of the first character at or after `offset` that is not white space.
std::size_t lineAt(std::string_view text, std::ptrdiff_t offset) {
    // Clamped while still signed: pugixml gives -1 for an unknown offset, which would become a
    // huge index.
    auto end =
        static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(offset, 0, static_cast<std::ptrdiff_t>(text.size())));
    // An offset may fall on the blank space before the culprit. In "<a>\n\n<b>" offset 3 moves on
    // to 5, so the line is 3 rather than 1.
    while (end < text.size() && (text[end] == ' ' || text[end] == '\t' || text[end] == '\r' || text[end] == '\n'))
        ++end;
    return 1 +
           static_cast<std::size_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
}

// The same status can mean a text cut short or a mistake in the middle; atEnd picks the wording.
std::string describe(pugi::xml_parse_status status, bool atEnd) {
    switch (status) {
    case pugi::status_ok:
        return "no error";
    case pugi::status_no_document_element:
        return "the document has no root element";
    case pugi::status_end_element_mismatch:
        return atEnd ? "unexpected end of data (an element is not closed)"
                     : "the closing tag does not match the open element";
    case pugi::status_unrecognized_tag:
        return atEnd ? "unexpected end of data" : "a tag is malformed";
    case pugi::status_bad_start_element:
    case pugi::status_bad_end_element:
        return atEnd ? "unexpected end of data inside a tag" : "a tag is malformed";
    case pugi::status_bad_attribute:
        return atEnd ? "unexpected end of data inside an attribute" : "an attribute is malformed";
    case pugi::status_bad_pi:
        return atEnd ? "unexpected end of data inside a processing instruction"
                     : "a processing instruction is malformed";
    case pugi::status_bad_comment:
        return atEnd ? "unexpected end of data inside a comment" : "a comment is malformed";
    case pugi::status_bad_cdata:
        return atEnd ? "unexpected end of data inside a CDATA section" : "a CDATA section is malformed";
    case pugi::status_bad_doctype:
        return "the document type declaration is malformed";
    case pugi::status_bad_pcdata:
        return "the text is malformed";
    case pugi::status_out_of_memory:
        return "out of memory";
    default:
        return "the XML is malformed";
    }
}

} // namespace

std::string_view XmlElement::name() const {
    // The view points into the document's own memory, so it lasts as long as an element or the
    // document holds it.
    return node_ ? nodeOf(node_).name() : std::string_view();
}

std::optional<std::string_view> XmlElement::attribute(std::string_view name) const {
    if (!node_) return std::nullopt;
    // A missing attribute gives nullopt and an empty one gives "". If a name is repeated, the
    // first one wins.
    for (pugi::xml_attribute a = nodeOf(node_).first_attribute(); a; a = a.next_attribute())
        if (std::string_view(a.name()) == name) return std::string_view(a.value());
    return std::nullopt;
}

std::vector<std::string_view> XmlElement::attributeNames() const {
    std::vector<std::string_view> out;
    if (!node_) return out;
    for (pugi::xml_attribute a = nodeOf(node_).first_attribute(); a; a = a.next_attribute()) out.push_back(a.name());
    return out;
}

std::string_view XmlElement::text() const {
    return node_ ? nodeOf(node_).text().get() : std::string_view();
}

std::vector<XmlElement> XmlElement::children() const {
    std::vector<XmlElement> out;
    if (!node_) return out;
    // Text and other nodes between the elements are skipped, and grandchildren are not entered.
    for (pugi::xml_node c = nodeOf(node_).first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element) out.push_back(XmlElement(doc_, c.internal_object()));
    return out;
}

std::vector<XmlElement> XmlElement::elementsByTagName(std::string_view tag) const {
    std::vector<XmlElement> out;
    if (!node_) return out;
    // The element itself is left out, even when it has the tag; XmlDocument's search passes true
    // to include the root.
    for (auto* n : collect(nodeOf(node_), tag, false)) out.push_back(XmlElement(doc_, n));
    return out;
}

XmlElement XmlElement::child(std::string_view tag) const {
    if (!node_) return {};
    // Comparing views means the tag need not end in a NUL.
    for (pugi::xml_node c = nodeOf(node_).first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && sameName(c, tag)) return XmlElement(doc_, c.internal_object());
    return {};
}

std::optional<XmlDocument> XmlDocument::parse(std::string_view text, std::string* error) {
    // Shared from the start, as each element handed out later holds a reference. load_buffer
    // copies the text, so the caller's buffer may go away after parse.
    auto doc = std::make_shared<pugi::xml_document>();
    // Parsed as a fragment so that loose text at the top survives to be reported below.
    const pugi::xml_parse_result r =
        doc->load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_fragment);
    std::string problem;
    if (!r) {
        // pugixml reports a byte offset; turn it into the line a person would look at.
        // At the end of the text pugixml points at the last character.
        const bool atEnd = r.offset + 1 >= static_cast<std::ptrdiff_t>(text.size());
        // For a text of 10 bytes, an error at offset 9 counts as the end and one at 8 does not.
        problem = fmt::format("line {}: {}", lineAt(text, r.offset), describe(r.status, atEnd));
    } else {
        // A document has exactly one root element and no loose text.
        int roots = 0;
        // Stops at the first problem, so the earliest one is reported. White space between
        // top-level nodes makes no text node under parse_default, so it does not count as loose
        // text.
        for (pugi::xml_node n = doc->first_child(); n && problem.empty(); n = n.next_sibling()) {
            // The count rises only for elements. The first root makes it 1, fails this test and
            // matches no other branch.
            if (n.type() == pugi::node_element && ++roots == 2)
                problem = fmt::format("line {}: a second root element <{}>", lineAt(text, n.offset_debug()), n.name());
            else if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata)
                problem = fmt::format("line {}: text outside the root element", lineAt(text, n.offset_debug()));
        }
        if (problem.empty() && roots == 0)
            problem = fmt::format("line {}: the document has no root element",
                                  lineAt(text, static_cast<std::ptrdiff_t>(text.size())));
    }
    if (problem.empty()) return XmlDocument(std::move(doc));
    // On success *error is left as it was.
    if (error) *error = std::move(problem);
    return std::nullopt;
}

XmlElement XmlDocument::root() const {
    // parse is what builds a document and it insists on a root, so the node is not null here.
    return XmlElement(doc_, doc_->document_element().internal_object());
}

std::vector<XmlElement> XmlDocument::elementsByTagName(std::string_view tag) const {
    std::vector<XmlElement> out;
    // The walk starts at the root with itself included, so a matching root comes first in the
    // list.
    for (auto* n : collect(doc_->document_element(), tag, true)) out.push_back(XmlElement(doc_, n));
    return out;
}

} // namespace hx
