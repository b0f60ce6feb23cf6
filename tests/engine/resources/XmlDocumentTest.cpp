/*
 * Parses small documents and checks lookup by id, path queries with bound variables, editing and
 * printing. The fixture parses one shared table before each test, while the parse and edit tests
 * build their own documents. Lookups hand back optional node handles, so a missing id and a bad
 * query both look empty to the caller and differ only in whether something is logged.
 */
#include "engine/resources/XmlDocument.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

// The ids cover the awkward cases: one with an apostrophe, one with double quotes, one with the
// shape of a query condition, and "hello" twice to show which match wins.
constexpr std::string_view TABLE = R"(<?xml version="1.0" encoding="utf-8"?>
<data>
  <text id="hello">Hello</text>
  <text id="it's">Apostrophe</text>
  <text id='say "hi"'>Quotes</text>
  <text id="x' or '1'='1">Injected</text>
  <text id="bye">Good<b>bye</b> now</text>
  <text id="escaped">&lt;&amp;&gt; caf&#233;</text>
  <text id="hello">Second hello</text>
</data>)";

class XmlDocumentTest : public testing::Test {
 protected:
  void SetUp() override {
    // If this parse fails, the fatal assertion keeps the test body from running on an empty
    // document.
    std::optional<XmlDocument> parsed = XmlDocument::Parse(TABLE, "table");
    ASSERT_TRUE(parsed.has_value());
    document_ = std::move(*parsed);
  }

  std::string TextOf(std::string_view id) {
    std::optional<XmlNode> node = document_.SelectTextById(id);
    // The marker stands for "no node" and equals none of the table's texts, so a missing element
    // cannot pass for a found one.
    return node ? node->InnerText() : "<none>";
  }

  XmlDocument document_;
};

TEST_F(XmlDocumentTest, SelectsTextById) {
  EXPECT_EQ(TextOf("hello"), "Hello") << "the first match in document order";
  // Text inside child elements is joined in order: "Good" + "bye" + " now".
  EXPECT_EQ(TextOf("bye"), "Goodbye now");
  // &#233; is U+00E9, which takes the two bytes C3 A9 in UTF-8.
  EXPECT_EQ(TextOf("escaped"), "<&> caf\xC3\xA9");
}

TEST_F(XmlDocumentTest, IdsWithQuotesMatchExactlyAndCannotChangeTheQuery) {
  EXPECT_EQ(TextOf("it's"), "Apostrophe");
  EXPECT_EQ(TextOf("say \"hi\""), "Quotes");
  EXPECT_EQ(TextOf("x' or '1'='1"), "Injected");
  // Pasted between single quotes, this id would make the condition true for each element and
  // select "Hello". Matched as plain data it equals no id in the table, so nothing is found.
  EXPECT_EQ(TextOf("' or '1'='1"), "<none>");
  EXPECT_EQ(TextOf("\"] | //text | x[\""), "<none>");
}

TEST_F(XmlDocumentTest, MissingIdIsAbsentWithoutLogging) {
  LogCapture log;
  EXPECT_EQ(TextOf("nope"), "<none>");
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(XmlDocumentTest, SelectsByALiteralPathExpression) {
  std::optional<XmlNode> node = document_.SelectFirst("data/text[@id = 'bye']");
  ASSERT_TRUE(node.has_value());
  // Two different routes to the same element must give handles that compare equal.
  EXPECT_EQ(node, document_.SelectTextById("bye"));
  // The path is relative to the node it is called on, so "b" finds the child of this text element.
  std::optional<XmlNode> bold = node->SelectFirst("b");
  ASSERT_TRUE(bold.has_value());
  EXPECT_EQ(bold->InnerText(), "bye");
  EXPECT_EQ(bold->Name(), "b");
}

TEST_F(XmlDocumentTest, BindsVariablesInAnyQuery) {
  // The [2] counts within the elements that passed the first condition, in document order: "it's"
  // comes first and 'say "hi"' second, so the result is "Quotes".
  std::optional<XmlNode> node = document_.SelectFirst(
      "data/text[@id = $first or @id = $second][2]", {{"first", "it's"}, {"second", "say \"hi\""}});
  ASSERT_TRUE(node.has_value());
  EXPECT_EQ(node->InnerText(), "Quotes");
}

TEST_F(XmlDocumentTest, BadQueriesLogAndSelectNothing) {
  // Not all of these are syntax errors. "1 + 1" is valid but yields a number, "data/text/@id"
  // yields attributes rather than elements, and "$undefined" names a variable nobody bound.
  const std::string_view bad[] = {"data/text[@id = ", "1 + 1",      "data/text/@id",
                                  "$undefined",       "data/text[", "///"};
  for (std::string_view query : bad) {
    LogCapture log;
    EXPECT_FALSE(document_.SelectFirst(query).has_value()) << query;
    ASSERT_EQ(log.Lines().size(), 1u) << query;
    EXPECT_EQ(log.Lines()[0].level, LogLevel::ERROR) << query;
  }
}

TEST(XmlDocumentParseTest, MalformedTextIsAbsentWithOneLogLine) {
  // In order: nothing at all, no markup, a wrongly nested end tag, a missing end tag, two root
  // elements, and an attribute value without quotes.
  const std::string_view bad[] = {"",       "plain words", "<data><text></data>",
                                  "<data>", "<a/><b/>",    "<data attr=unquoted/>"};
  for (std::string_view text : bad) {
    LogCapture log;
    EXPECT_FALSE(XmlDocument::Parse(text, "English/Data").has_value()) << text;
    ASSERT_EQ(log.Lines().size(), 1u) << text;
    // The name given to Parse must appear in the log line, as it is what tells the reader which
    // resource was broken.
    EXPECT_NE(log.Lines()[0].text.find("English/Data"), std::string::npos);
  }
}

TEST(XmlDocumentEditTest, BuildsEditsAndPrintsADocument) {
  std::optional<XmlDocument> parsed = XmlDocument::Parse("<data><text id=\"b\">B</text></data>");
  ASSERT_TRUE(parsed.has_value());
  XmlDocument& document = *parsed;
  // A handle into the document, not a copy: the edits made through it below are visible to later
  // queries on the document.
  XmlNode data = *document.SelectFirst("data");

  std::optional<XmlNode> last = data.AppendChild("text");
  ASSERT_TRUE(last.has_value());
  EXPECT_TRUE(last->SetAttribute("id", "c"));
  last->SetInnerText("C & \"c\"");
  std::optional<XmlNode> first = data.PrependChild("text");
  ASSERT_TRUE(first.has_value());
  first->SetAttribute("id", "a");
  first->SetAttribute("id", "a2");  // overwrites
  first->SetInnerText("A");
  first->SetAttribute("note", "temporary");
  EXPECT_TRUE(first->RemoveAttribute("note"));
  EXPECT_FALSE(first->Attribute("note").has_value());

  std::vector<std::string> ids;
  for (const XmlNode& child : data.Children()) {
    ids.push_back(child.Attribute("id").value_or("?"));
  }
  // "c" was appended after "b" and "a2" prepended before it, and the second SetAttribute replaced
  // the value instead of adding another attribute.
  EXPECT_EQ(ids, (std::vector<std::string>{"a2", "b", "c"}));

  XmlNode middle = *document.SelectTextById("b");
  EXPECT_TRUE(middle.Remove());
  EXPECT_FALSE(middle.Remove()) << "a removed handle reads as empty";
  EXPECT_FALSE(document.SelectTextById("b").has_value());

  // Reading the printed text back proves the escaping: a bare & in the output would make this
  // parse fail.
  std::optional<XmlDocument> reread = XmlDocument::Parse(document.ToString());
  ASSERT_TRUE(reread.has_value()) << document.ToString();
  EXPECT_EQ(reread->SelectTextById("c")->InnerText(), "C & \"c\"");
  EXPECT_EQ(reread->SelectTextById("a2")->InnerText(), "A");
  // rfind at position 0 is a "starts with" test: a printed node begins with its own tag.
  EXPECT_EQ(data.ToString().rfind("<data>", 0), 0u) << data.ToString();
}

TEST(XmlDocumentEditTest, TextNodesHoldNoChildrenOrAttributes) {
  std::optional<XmlDocument> parsed = XmlDocument::Parse("<data>words</data>");
  ASSERT_TRUE(parsed.has_value());
  // text() selects the run of characters itself rather than the element around it.
  std::optional<XmlNode> words = parsed->SelectFirst("data/text()");
  ASSERT_TRUE(words.has_value());
  EXPECT_EQ(words->InnerText(), "words");
  EXPECT_EQ(words->Name(), "");
  EXPECT_FALSE(words->AppendChild("x").has_value());
  EXPECT_FALSE(words->SetAttribute("id", "1"));
  EXPECT_FALSE(parsed->Root().Remove()) << "the document node has no parent";
}

}  // namespace
}  // namespace engine
