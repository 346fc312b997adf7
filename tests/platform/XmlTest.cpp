/*
 * Pins down the XML reader with small documents: lookup by tag name, attributes, text and
 * children, how long elements stay valid, and error messages. The lookup and attribute tests go
 * through parseOk, which turns a failed parse into a test failure, and the lookups use attr to
 * flatten elements into strings that compare in one line. The error test calls the parser
 * directly, since there a parse that succeeds is the failure.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Xml.h"

using namespace hx;

namespace {

// Returns a usable document even when the parse fails: the EXPECT records the error, and the
// fallback lets the caller's other checks run instead of dereferencing an empty result.
XmlDocument parseOk(std::string_view text) {
    std::string error;
    auto doc = XmlDocument::parse(text, &error);
    EXPECT_TRUE(doc) << error;
    return doc ? *doc : *XmlDocument::parse("<empty/>", nullptr);
}

// A missing attribute becomes "?", so it appears as a wrong entry in the comparison and does not
// shorten the list.
std::vector<std::string> attr(const std::vector<XmlElement>& elements, std::string_view name) {
    std::vector<std::string> out;
    for (const auto& e : elements) out.emplace_back(e.attribute(name).value_or("?"));
    return out;
}

// A level in the tile-map layout: properties up front, tiles deeper down, one stray property last.
constexpr const char* kLevel = R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.0" orientation="orthogonal" width="11" height="70">
 <properties>
  <property name="GM" value="1"/>
  <property name="LMT" value=" 25"/>
 </properties>
 <!-- a comment between elements -->
 <layer name="balls">
  <data>
   <tile gid="0"/><tile gid="3"/>
   <tile gid="7"/>
  </data>
 </layer>
 <property name="STAR1" value="1000"/>
</map>)";

TEST(XmlTest, ElementsByTagNameFollowDocumentOrderAtAnyDepth) {
    const XmlDocument doc = parseOk(kLevel);
    // STAR1 is a direct child of map and comes after the layer, while GM and LMT sit one level
    // deeper, so this order shows that position in the text counts and depth does not.
    EXPECT_EQ(attr(doc.elementsByTagName("property"), "name"), (std::vector<std::string>{"GM", "LMT", "STAR1"}));
    EXPECT_EQ(attr(doc.elementsByTagName("tile"), "gid"), (std::vector<std::string>{"0", "3", "7"}));
    EXPECT_TRUE(doc.elementsByTagName("Tile").empty()); // names are case-sensitive
    EXPECT_EQ(doc.elementsByTagName("map").size(), 1u); // the whole document includes the root

    // Nested elements of the same name come out parent first, in pre-order.
    const XmlDocument nested = parseOk(R"(<a id="1"><a id="2"><b/><a id="3"/></a><a id="4"/></a>)");
    // The walk takes 1, its child 2, then 3 inside 2, and only then 4. Going level by level would
    // give 1, 2, 4, 3.
    EXPECT_EQ(attr(nested.elementsByTagName("a"), "id"), (std::vector<std::string>{"1", "2", "3", "4"}));
    // From an element: its descendants only, never itself or what lies outside it.
    EXPECT_EQ(attr(nested.root().elementsByTagName("a"), "id"), (std::vector<std::string>{"2", "3", "4"}));
    // The first child is the element with id 2, so 3 is the only match below it; 4 is its sibling.
    EXPECT_EQ(attr(nested.root().children()[0].elementsByTagName("a"), "id"), (std::vector<std::string>{"3"}));
}

TEST(XmlTest, AttributesTextAndChildren) {
    const XmlDocument doc = parseOk(
        R"(<root Kind="upper" kind="lower" empty="" amp="a &amp; b &lt;c&gt;">
             <data encoding="csv">1,2,3</data>
             text between
             <cdata><![CDATA[<not a tag>]]></cdata>
             <none/>
           </root>)");
    const XmlElement root = doc.root();
    EXPECT_EQ(root.name(), "root");
    EXPECT_EQ(root.attribute("kind"), "lower");
    EXPECT_EQ(root.attribute("Kind"), "upper");
    // An attribute that is present but empty still has a value, so callers can tell it from a
    // missing one, which has none.
    EXPECT_EQ(root.attribute("empty"), "");
    EXPECT_EQ(root.attribute("amp"), "a & b <c>");
    EXPECT_FALSE(root.attribute("missing"));

    const auto kids = root.children(); // elements only: the text between them is not a child
    ASSERT_EQ(kids.size(), 3u);
    EXPECT_EQ(kids[0].name(), "data");
    EXPECT_EQ(kids[1].name(), "cdata");
    EXPECT_EQ(kids[2].name(), "none");
    EXPECT_EQ(kids[0].text(), "1,2,3");
    // CDATA content comes back as written, with its angle brackets, and is not read as a tag.
    EXPECT_EQ(kids[1].text(), "<not a tag>");
    EXPECT_EQ(kids[2].text(), "");
    EXPECT_EQ(root.child("none").name(), "none");
    EXPECT_FALSE(root.child("absent"));

    // A default-constructed element stands for no element, and reading from it gives empty
    // answers.
    const XmlElement nothing;
    EXPECT_EQ(nothing.name(), "");
    EXPECT_FALSE(nothing.attribute("x"));
    EXPECT_TRUE(nothing.children().empty());
    EXPECT_TRUE(nothing.elementsByTagName("x").empty());
}

TEST(XmlTest, ElementsOutliveTheirDocument) {
    std::vector<XmlElement> tiles;
    {
        const std::string text = "<map><tile gid=\"5\">five</tile></map>";
        // The document is a temporary that dies with this statement, and the text dies with the
        // block, so the elements must keep alive whatever they read from later.
        tiles = XmlDocument::parse(text, nullptr)->elementsByTagName("tile");
    }
    ASSERT_EQ(tiles.size(), 1u);
    EXPECT_EQ(tiles[0].attribute("gid"), "5");
    EXPECT_EQ(tiles[0].text(), "five");
}

TEST(XmlTest, BadXmlGivesAnErrorWithTheLine) {
    struct Case {
        const char* text;
        const char* expected; // the start of the message
    };
    const std::vector<Case> cases = {
        {"<map>\n<row>\n</row>", "line 3: unexpected end of data"},
        {"<map>\n <row>\n </col>\n</map>", "line 3: the closing tag does not match"},
        {"<map>\n <tile gid=5/>\n</map>", "line 2: an attribute is malformed"},
        {"<map>\n <tile gid=\"5\"", "line 2: unexpected end of data"},
        {"<map/>\n<map/>", "line 2: a second root element"},
        {"<map/>\nloose", "line 2: text outside the root element"},
        {"", "line 1: the document has no root element"},
        {"   \n  ", "line 2: the document has no root element"},
        {"<!-- only a comment -->", "line 1: the document has no root element"},
        {"<map>\n<!-- open comment\n</map>", "line 3: unexpected end of data inside a comment"},
        {"<map>\n<!- bad -->\n</map>", "line 2: a comment is malformed"},
        {"\x01\x02garbage", "line 1:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(XmlDocument::parse(c.text, &error));
        // rfind from position 0 can match only at the start, which makes this a prefix test. The
        // last case relies on it, as it fixes the line number and leaves the wording open.
        EXPECT_EQ(error.rfind(c.expected, 0), 0u) << error;
    }
    EXPECT_FALSE(XmlDocument::parse("<a><b></a>", nullptr)); // no error sink: still no crash
}

} // namespace
