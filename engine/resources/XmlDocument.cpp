/*
 * Wraps pugixml so that callers see plain strings and light node handles. XmlDocument owns the
 * tree; an XmlNode holds just a raw pointer into it, which Node() turns back into a pugixml handle
 * for each operation. Parse builds a document and checks its shape, Root gives the entry handle,
 * and the document's queries run through XmlNode::SelectFirst from there. String views are copied
 * into std::string before reaching pugixml's C-string calls, which need a terminating NUL.
 */
#include "engine/resources/XmlDocument.h"

#include <exception>

#include <pugixml.hpp>

#include "engine/core/Log.h"

namespace engine {
namespace {

pugi::xml_node Node(pugi::xml_node_struct* node) {
  return pugi::xml_node(node);
}

bool IsText(const pugi::xml_node& node) {
  return node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata;
}

// pugixml may deliver its output in several chunks, so each write appends.
struct StringWriter : pugi::xml_writer {
  std::string text;
  void write(const void* data, size_t size) override {
    text.append(static_cast<const char*>(data), size);
  }
};

// Returning true keeps the walk going; false would stop it at that node.
struct TextCollector : pugi::xml_tree_walker {
  std::string text;
  bool for_each(pugi::xml_node& node) override {
    if (IsText(node)) {
      text += node.value();
    }
    return true;
  }
};

}  // namespace

// Processing instructions and declarations carry names in pugixml too; the type check reports them
// as empty.
std::string XmlNode::Name() const {
  pugi::xml_node node = Node(node_);
  return node.type() == pugi::node_element ? node.name() : "";
}

std::string XmlNode::InnerText() const {
  pugi::xml_node node = Node(node_);
  // traverse visits descendants but not the starting node, so a text node must answer for itself.
  // For an element holding "x", a child with "y", then "z", the walk gives "xyz".
  if (IsText(node)) {
    return node.value();
  }
  TextCollector collector;
  node.traverse(collector);
  return std::move(collector.text);
}

void XmlNode::SetInnerText(std::string_view text) {
  pugi::xml_node node = Node(node_);
  std::string value(text);
  if (IsText(node)) {
    node.set_value(value.c_str());
    return;
  }
  // Other kinds, the document node included, are left untouched; clearing the document node would
  // delete the top element.
  if (node.type() != pugi::node_element) {
    return;
  }
  while (node.first_child()) {
    node.remove_child(node.first_child());
  }
  node.append_child(pugi::node_pcdata).set_value(value.c_str());
}

std::optional<std::string> XmlNode::Attribute(std::string_view name) const {
  pugi::xml_attribute attribute = Node(node_).attribute(std::string(name).c_str());
  if (!attribute) {
    return std::nullopt;
  }
  return attribute.value();
}

bool XmlNode::SetAttribute(std::string_view name, std::string_view value) {
  pugi::xml_node node = Node(node_);
  std::string key(name);
  pugi::xml_attribute attribute = node.attribute(key.c_str());
  // An existing attribute is changed in place and keeps its position. On a node that cannot hold
  // attributes the append gives a null handle, whose set_value returns false.
  if (!attribute) {
    attribute = node.append_attribute(key.c_str());
  }
  return attribute.set_value(std::string(value).c_str());
}

bool XmlNode::RemoveAttribute(std::string_view name) {
  return Node(node_).remove_attribute(std::string(name).c_str());
}

std::optional<XmlNode> XmlNode::AppendChild(std::string_view name) {
  pugi::xml_node child = Node(node_).append_child(std::string(name).c_str());
  if (!child) {
    return std::nullopt;
  }
  return XmlNode(child.internal_object());
}

std::optional<XmlNode> XmlNode::PrependChild(std::string_view name) {
  pugi::xml_node child = Node(node_).prepend_child(std::string(name).c_str());
  if (!child) {
    return std::nullopt;
  }
  return XmlNode(child.internal_object());
}

// The list is a snapshot, so a caller can add or remove children while looping over it; handles to
// removed nodes must not be used again.
std::vector<XmlNode> XmlNode::Children() const {
  std::vector<XmlNode> children;
  for (pugi::xml_node child : Node(node_).children()) {
    if (child.type() == pugi::node_element) {
      children.push_back(XmlNode(child.internal_object()));
    }
  }
  return children;
}

bool XmlNode::Remove() {
  pugi::xml_node node = Node(node_);
  // The document node has no parent, so it cannot be removed and its handle stays usable.
  pugi::xml_node parent = node.parent();
  if (!parent || !parent.remove_child(node)) {
    return false;
  }
  node_ = nullptr;
  return true;
}

std::optional<XmlNode> XmlNode::SelectFirst(std::string_view xpath,
                                            std::initializer_list<XmlVariable> variables) const {
  std::string query(xpath);
  try {
    // Declared before the compiled query because the query refers to these variables while it is
    // evaluated, so the set must outlive it.
    pugi::xpath_variable_set bound;
    for (const XmlVariable& variable : variables) {
      std::string name(variable.name);
      // Adding a name twice returns the same slot, so the last value given for it wins.
      pugi::xpath_variable* slot = bound.add(name.c_str(), pugi::xpath_type_string);
      if (slot == nullptr || !slot->set(std::string(variable.value).c_str())) {
        Log::Error("XML: cannot bind $" + name + " for XPath '" + query + "'");
        return std::nullopt;
      }
    }
    pugi::xpath_query compiled(query.c_str(), variables.size() > 0 ? &bound : nullptr);
    if (!compiled) {
      // Reached only when pugixml is built without exceptions.
      Log::Error("XML: bad XPath '" + query + "': " + compiled.result().description());
      return std::nullopt;
    }
    // A query that compiles but yields a number or string, such as count(text), throws here and is
    // logged by the catch below.
    pugi::xpath_node found = compiled.evaluate_node(Node(node_));
    // No match is an ordinary outcome and is not logged.
    if (!found) {
      return std::nullopt;
    }
    // For a selected attribute pugixml leaves node() null and fills attribute() instead.
    if (!found.node()) {
      Log::Error("XML: XPath '" + query + "' selects an attribute, not a node");
      return std::nullopt;
    }
    return XmlNode(found.node().internal_object());
  } catch (const std::exception& error) {
    Log::Error("XML: bad XPath '" + query + "': " + error.what());
    return std::nullopt;
  }
}

std::string XmlNode::ToString() const {
  StringWriter writer;
  Node(node_).print(writer, "  ");
  return std::move(writer.text);
}

// The tree lives on the heap, so moving an XmlDocument moves just the pointer and existing node
// handles stay valid.
XmlDocument::XmlDocument() : document_(std::make_unique<pugi::xml_document>()) {}
XmlDocument::~XmlDocument() = default;
XmlDocument::XmlDocument(XmlDocument&&) noexcept = default;
XmlDocument& XmlDocument::operator=(XmlDocument&&) noexcept = default;

std::optional<XmlDocument> XmlDocument::Parse(std::string_view text, std::string_view source) {
  XmlDocument document;
  // load_buffer works on its own copy, so `text` need not outlive the call.
  pugi::xml_parse_result result = document.document_->load_buffer(text.data(), text.size());
  if (!result) {
    Log::Warning("XML: " + std::string(source) + ": " + result.description() + " at offset " +
                 std::to_string(result.offset));
    return std::nullopt;
  }
  // pugixml reads a fragment with several top elements; a document has exactly one.
  if (document.Root().Children().size() != 1) {
    Log::Warning("XML: " + std::string(source) + ": more than one top element");
    return std::nullopt;
  }
  return document;
}

// A moved-from document has no tree and gives a null handle.
XmlNode XmlDocument::Root() const {
  return XmlNode(document_ ? document_->internal_object() : nullptr);
}

std::optional<XmlNode> XmlDocument::SelectFirst(
    std::string_view xpath, std::initializer_list<XmlVariable> variables) const {
  return Root().SelectFirst(xpath, variables);
}

// Relative to the document node, so the top element must be named "data". With duplicate ids the
// first in document order is returned.
std::optional<XmlNode> XmlDocument::SelectTextById(std::string_view id) const {
  return SelectFirst("data/text[@id = $id]", {{"id", id}});
}

std::string XmlDocument::ToString() const {
  StringWriter writer;
  // A moved-from document prints as an empty string.
  if (document_) {
    document_->save(writer, "  ");
  }
  return std::move(writer.text);
}

}  // namespace engine
