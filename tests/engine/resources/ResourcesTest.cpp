/*
 * Checks that named resources load from a content folder on disk, that every failure shows up as
 * an empty result plus a log line, and that names cannot step outside the folder. Each test gets
 * its own temporary tree: SetUp fills it and makes it the loader's root, and the tests then load
 * by name without an extension. The root is process-wide state, so TearDown clears the override
 * before the tree is deleted.
 */
#include "engine/resources/Resources.h"

#include <atomic>
#include <cstdlib>
#include <fstream>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A content folder of its own per test, with a secret file beside it that no name may reach.
class ResourcesTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process id separates test runs going on at once, and the counter separates tests within
    // one process, so no two tests share a tree.
    static std::atomic<int> counter{0};
    base_ = fs::temp_directory_path() /
            ("citydrive-resources-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    content_ = base_ / "content";
    // Creates base_ and content_ on the way. It must come before the writes, because opening a
    // file does not create its parent folders.
    fs::create_directories(content_ / "English");
    Write(content_ / "Cars.json", R"({"zeta":1,"alpha":[2,3]})");
    Write(content_ / "English" / "Data.xml", R"(<data><text id="hello">Hello</text></data>)");
    Write(content_ / "Notes.txt", "plain notes\n");
    Write(content_ / "Both.json", "{}");
    Write(content_ / "Both.xml", "<data/>");
    Write(content_ / "Broken.json", R"({"zeta":)");
    Write(base_ / "secret.json", R"({"secret":true})");
    Resources::SetRoot(content_);
  }

  void TearDown() override {
    Resources::SetRoot({});
    // With an error_code, a failed delete is ignored instead of throwing out of TearDown.
    std::error_code ignored;
    fs::remove_all(base_, ignored);
  }

  static void Write(const fs::path& path, std::string_view text) {
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // the next step reads it.
    std::ofstream(path, std::ios::binary) << text;
  }

  fs::path base_;
  fs::path content_;
};

TEST_F(ResourcesTest, LoadsTextByNameWithAnyKnownExtension) {
  EXPECT_EQ(Resources::LoadText("Cars"), R"({"zeta":1,"alpha":[2,3]})");
  EXPECT_EQ(Resources::LoadText("English/Data"), R"(<data><text id="hello">Hello</text></data>)");
  EXPECT_EQ(Resources::LoadText("Notes"), "plain notes\n");
  EXPECT_EQ(Resources::LoadText("Both"), "{}") << "JSON is looked for first";
}

TEST_F(ResourcesTest, LoadsJsonKeepingKeyOrder) {
  std::optional<nlohmann::ordered_json> cars = Resources::LoadJson("Cars");
  ASSERT_TRUE(cars.has_value());
  // A type that sorts its keys would print "alpha" before "zeta" here.
  EXPECT_EQ(cars->dump(), R"({"zeta":1,"alpha":[2,3]})");
}

TEST_F(ResourcesTest, LoadsAnXmlTextTable) {
  std::optional<XmlDocument> table = Resources::LoadXml("English/Data");
  ASSERT_TRUE(table.has_value());
  std::optional<XmlNode> hello = table->SelectTextById("hello");
  ASSERT_TRUE(hello.has_value());
  EXPECT_EQ(hello->InnerText(), "Hello");
}

TEST_F(ResourcesTest, MissingResourceIsAbsentWithOneLogLine) {
  struct Case {
    const char* what;
    std::function<bool()> absent;
  };
  const Case cases[] = {
      {"text", [] { return !Resources::LoadText("Nowhere").has_value(); }},
      {"json", [] { return !Resources::LoadJson("Nowhere").has_value(); }},
      {"xml", [] { return !Resources::LoadXml("Nowhere").has_value(); }},
      {"json of an xml-only name", [] { return !Resources::LoadJson("English/Data").has_value(); }},
      {"xml of a json-only name", [] { return !Resources::LoadXml("Cars").has_value(); }},
      {"malformed json", [] { return !Resources::LoadJson("Broken").has_value(); }},
  };
  for (const Case& c : cases) {
    LogCapture log;
    EXPECT_TRUE(c.absent()) << c.what;
    ASSERT_EQ(log.Lines().size(), 1u) << c.what;
    EXPECT_EQ(log.Lines()[0].level, LogLevel::WARNING) << c.what;
  }
}

TEST_F(ResourcesTest, NamesNeverLeaveTheContentFolder) {
  // Kept in a local because the string_view in the table below points into it.
  const std::string absolute = (base_ / "secret").string();
  // "English/../../secret" goes down one folder and up two, which lands on the secret file beside
  // content. "a..b" takes no parent step yet is refused too. The explicit length 9 keeps the zero
  // byte and ".txt" in the name, which would otherwise end at "Cars".
  const std::string_view refused[] = {
      "../secret",
      "English/../../secret",
      "..",
      absolute,
      "/etc/hostname",
      "English\\Data",
      "C:secret",
      "",
      "a..b",
      std::string_view("Cars\0.txt", 9),
  };
  for (std::string_view name : refused) {
    LogCapture log;
    EXPECT_FALSE(Resources::LoadText(name).has_value()) << name;
    EXPECT_FALSE(Resources::LoadJson(name).has_value()) << name;
    EXPECT_TRUE(log.Contains(LogLevel::ERROR, "refused")) << name;
  }
}

TEST_F(ResourcesTest, RootComesFromOverrideThenEnvironment) {
  EXPECT_EQ(Resources::Root(), content_);

  const char* saved = std::getenv("CITYDRIVE_CONTENT_DIR");
  // Copied now, since the setenv below may invalidate the pointer that getenv returned.
  std::string previous = saved != nullptr ? saved : "";
  Resources::SetRoot({});
  setenv("CITYDRIVE_CONTENT_DIR", content_.c_str(), 1);
  EXPECT_EQ(Resources::Root(), content_);
  EXPECT_EQ(Resources::LoadText("Notes"), "plain notes\n");

  unsetenv("CITYDRIVE_CONTENT_DIR");
  EXPECT_NE(Resources::Root(), content_);
  EXPECT_FALSE(Resources::Root().empty()) << "the configured default";
  if (saved != nullptr) {
    setenv("CITYDRIVE_CONTENT_DIR", previous.c_str(), 1);
  }
}

}  // namespace
}  // namespace engine
