// An XML document and handles to its nodes, over pugixml without showing it to callers.
// A node handle stays valid while its document lives and the node is not removed. XPath
// queries that carry outside text (an id from a table) take it as a $variable, never spliced
// into the query, so quotes in it cannot change what is selected.
#pragma once

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pugi {
class xml_document;
struct xml_node_struct;
}  // namespace pugi

namespace engine {

// A text value bound to $name in an XPath query.
struct XmlVariable {
  std::string_view name;
  std::string_view value;
};

class XmlNode {
 public:
  // The element name; empty for text and the document node.
  std::string Name() const;
  // All text below the node, concatenated in document order.
  std::string InnerText() const;
  // Replaces the node's children with one text node.
  void SetInnerText(std::string_view text);

  std::optional<std::string> Attribute(std::string_view name) const;
  // Adds the attribute when missing. False on a node that holds no attributes.
  bool SetAttribute(std::string_view name, std::string_view value);
  bool RemoveAttribute(std::string_view name);

  // A new element as last / first child; absent on a node that holds no children (text).
  std::optional<XmlNode> AppendChild(std::string_view name);
  std::optional<XmlNode> PrependChild(std::string_view name);
  // Element children in document order.
  std::vector<XmlNode> Children() const;
  // Takes the node and its subtree out of the document. Every handle to them is dead afterwards;
  // this one reads as an empty node.
  bool Remove();

  // The first node, in document order, that `xpath` selects from this node. A bad query, or one
  // that selects something other than nodes, logs and gives none.
  std::optional<XmlNode> SelectFirst(std::string_view xpath,
                                     std::initializer_list<XmlVariable> variables = {}) const;

  // The node and its subtree as indented XML.
  std::string ToString() const;

  bool operator==(const XmlNode&) const = default;

 private:
  friend class XmlDocument;
  explicit XmlNode(pugi::xml_node_struct* node) : node_(node) {}

  pugi::xml_node_struct* node_;
};

class XmlDocument {
 public:
  XmlDocument();
  ~XmlDocument();
  XmlDocument(XmlDocument&&) noexcept;
  XmlDocument& operator=(XmlDocument&&) noexcept;

  // Absent, with one log line naming `source` and the error offset, when `text` is not
  // well-formed XML with a top element.
  static std::optional<XmlDocument> Parse(std::string_view text, std::string_view source = "text");

  // The document node, parent of the top element.
  XmlNode Root() const;
  std::optional<XmlNode> SelectFirst(std::string_view xpath,
                                     std::initializer_list<XmlVariable> variables = {}) const;
  // The entry `data/text[@id = id]` of a text table.
  std::optional<XmlNode> SelectTextById(std::string_view id) const;

  // The document as indented XML with a declaration.
  std::string ToString() const;

 private:
  std::unique_ptr<pugi::xml_document> document_;
};

}  // namespace engine
