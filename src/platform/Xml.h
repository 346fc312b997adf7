#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pugi {
class xml_document;
struct xml_node_struct;
} // namespace pugi

namespace hx {

// One element of a parsed document. It keeps the document alive, so an element (and the string
// views it hands out) stays valid after the XmlDocument it came from is gone.
class XmlElement {
public:
    XmlElement() = default; // an empty element: no name, no attributes, no children

    explicit operator bool() const { return node_ != nullptr; }
    std::string_view name() const;
    std::optional<std::string_view> attribute(std::string_view name) const;
    std::vector<std::string_view> attributeNames() const; // in document order
    std::string_view text() const;                        // the first text (or CDATA) child, "" if none
    std::vector<XmlElement> children() const;             // element children in document order
    std::vector<XmlElement> elementsByTagName(std::string_view tag) const; // descendants, in order
    XmlElement child(std::string_view tag) const; // first element child with that name, or empty

private:
    friend class XmlDocument;
    XmlElement(std::shared_ptr<const pugi::xml_document> doc, pugi::xml_node_struct* node)
        : doc_(std::move(doc)), node_(node) {}

    std::shared_ptr<const pugi::xml_document> doc_;
    pugi::xml_node_struct* node_ = nullptr;
};

// A read-only XML document.
class XmlDocument {
public:
    // nullopt and *error (for example "line 3: the closing tag does not match the open element
    // <row>") when the text is not a well-formed document with one root element.
    static std::optional<XmlDocument> parse(std::string_view text, std::string* error);

    XmlElement root() const;
    std::vector<XmlElement> elementsByTagName(std::string_view tag) const; // the root included

private:
    explicit XmlDocument(std::shared_ptr<const pugi::xml_document> doc) : doc_(std::move(doc)) {}
    std::shared_ptr<const pugi::xml_document> doc_;
};

} // namespace hx
