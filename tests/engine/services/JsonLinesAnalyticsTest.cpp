/*
 * Drives a writer that queues analytics events, writes them as one JSON object per line, and reads
 * them back. The tests send events through a JsonLinesAnalytics, then end its scope or call Flush
 * so the queued events are on disk before the file is opened. Lines shows the raw text, while
 * ReadEvents shows what survives parsing, and several tests rest on the difference between the
 * two. Append plants hand-made bytes to stand for damage left by an earlier session. The fixture
 * supplies the directory, and Options() a fresh set of options that a test may tighten before it
 * constructs the writer.
 */
#include "engine/services/JsonLinesAnalytics.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "tests/engine/services/TempDirectory.h"

namespace engine {
namespace {

// Unlike ReadEvents, this also returns a last piece that has no newline, because getline yields
// whatever precedes the end of the file. A file that cannot be opened gives an empty vector.
std::vector<std::string> Lines(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    lines.push_back(line);
  }
  return lines;
}

// The temporary stream closes at the end of the statement, so the bytes are in the file before the
// caller's next line reads it. Append mode creates a missing file, which lets a test start without
// any writer.
void Append(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::app) << bytes;
}

enum class Language { RUS, ENG, UNDEFINED };
// Returns a const char* on purpose for the test below: a pointer converts implicitly to bool, so a
// value type that takes both text and bool can pick the wrong one.
const char* NameOf(Language l) {
  switch (l) {
    case Language::RUS:
      return "RUS";
    case Language::ENG:
      return "ENG";
    case Language::UNDEFINED:
      return "UNDEFINED";
  }
  // Reached only by a value outside the enumerators, since each case above returns.
  return "";
}

class JsonLinesAnalyticsTest : public ::testing::Test {
 protected:
  std::filesystem::path File() const { return dir / "analytics.jsonl"; }
  // Builds a new struct on each call, so a test that changes a cap affects only its own copy.
  JsonLinesAnalytics::Options Options() const {
    JsonLinesAnalytics::Options options;
    options.file = File();
    options.installId = "0123456789abcdef0123456789abcdef";
    return options;
  }

  testing::TempDirectory dir;
};

TEST_F(JsonLinesAnalyticsTest, EachEventIsOneValidJsonLineWithItsParameters) {
  {
    // The inner scope matters: the writer must be destroyed before the file is read, as nothing
    // here calls Flush.
    JsonLinesAnalytics analytics(Options());
    analytics.CustomEvent("enter_car_service");
    analytics.CustomEvent("mission_complete", {{"mission", "atm"}, {"victim_helped", true}});
    analytics.CustomEvent("daily_bonus_earned", {{"day", 3}});
    analytics.CustomEvent("send_chat_message",
                          {{"language", NameOf(Language::UNDEFINED)}, {"is owner", "False"}});
    // Newlines in the name and in a value must be escaped. Written raw, they would split this
    // event over three lines, and the count below would be 7 instead of 5.
    analytics.CustomEvent("quote \"and\" newline\n in a name", {{"k\"ey", "va\nlue"}});
  }
  std::vector<std::string> lines = Lines(File());
  ASSERT_EQ(lines.size(), 5u);
  for (size_t i = 0; i < lines.size(); ++i) {
    // With the last argument false, parse reports bad input through is_discarded() instead of
    // throwing, so a failure can print the offending line.
    nlohmann::json j = nlohmann::json::parse(lines[i], nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << lines[i];
    // Sequence numbers start at 1: lines[0] carries 1 and lines[4] carries 5.
    EXPECT_EQ(j["seq"], i + 1);
    EXPECT_EQ(j["install"], "0123456789abcdef0123456789abcdef");
    EXPECT_TRUE(j["time"].is_string());
    EXPECT_EQ(j["time"].get<std::string>().back(), 'Z');
  }
  nlohmann::json first = nlohmann::json::parse(lines[0]);
  EXPECT_EQ(first["event"], "enter_car_service");
  // An event sent without parameters still carries an empty object, so readers need not handle an
  // absent key.
  EXPECT_EQ(first["params"], nlohmann::json::object());
  nlohmann::json second = nlohmann::json::parse(lines[1]);
  EXPECT_EQ(second["params"]["mission"], "atm");
  EXPECT_EQ(second["params"]["victim_helped"], true);
  // A plain int literal goes as a number, a text literal as text, never as a bool.
  EXPECT_EQ(nlohmann::json::parse(lines[2])["params"]["day"], 3);
  EXPECT_EQ(nlohmann::json::parse(lines[3])["params"]["language"], "UNDEFINED");

  std::vector<AnalyticsEventRecord> events = JsonLinesAnalytics::ReadEvents(File());
  ASSERT_EQ(events.size(), 5u);
  EXPECT_EQ(events[1], (AnalyticsEventRecord{"mission_complete",
                                             {{"mission", "atm"}, {"victim_helped", true}}}));
  // The stored type must match as well as the number: the int literal 3 comes back as an int64_t.
  EXPECT_EQ(events[2].parameters.at("day"), AnalyticsValue(int64_t{3}));
  EXPECT_EQ(events[4].name, "quote \"and\" newline\n in a name");
}

TEST_F(JsonLinesAnalyticsTest, BrokenUtf8IsReplacedAndTheLineStaysValid) {
  {
    JsonLinesAnalytics analytics(Options());
    // The bytes ff and fe never occur in UTF-8, and c3 opens a two-byte sequence whose second byte
    // is absent. The name and the value each cover one kind of damage.
    analytics.CustomEvent(std::string("bad\xff\xfe"), {{"v", std::string("\xc3")}});
  }
  std::vector<AnalyticsEventRecord> events = JsonLinesAnalytics::ReadEvents(File());
  ASSERT_EQ(events.size(), 1u);
  // Only the intact prefix is compared, which leaves the form of the replacement open.
  EXPECT_EQ(events[0].name.substr(0, 3), "bad");
}

TEST_F(JsonLinesAnalyticsTest, ATornLastLineIsSkippedAndTheRestKept) {
  {
    JsonLinesAnalytics analytics(Options());
    analytics.CustomEvent("one");
    analytics.CustomEvent("two");
  }
  // Stops inside the event name with no closing quote, brace or newline, as a write cut short
  // would leave it.
  Append(File(), R"({"time":"2024-01-01T00:00:00.000Z","seq":3,"event":"thr)");
  LogCapture log;
  std::vector<AnalyticsEventRecord> events = JsonLinesAnalytics::ReadEvents(File());
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1].name, "two");
  EXPECT_TRUE(log.Contains(LogLevel::WARNING, "1 torn or malformed line(s) skipped"));

  // The next session ends the torn line first, so its own first event is not glued to it.
  {
    JsonLinesAnalytics analytics(Options());
    analytics.CustomEvent("four");
  }
  events = JsonLinesAnalytics::ReadEvents(File());
  // The torn line stays in the file and is still skipped, so the three are "one", "two" and
  // "four". Had "four" been glued to the fragment, both would be lost and the count would stay at
  // 2.
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[2].name, "four");
  EXPECT_TRUE(log.Contains(LogLevel::WARNING, "the last line was torn"));
}

TEST_F(JsonLinesAnalyticsTest, ALastLineWithoutItsNewlineCountsAsTorn) {
  // Both objects are valid JSON, and only the first ends in a newline. The newline is what marks a
  // line as finished, not whether its text parses.
  Append(File(), R"({"event":"whole","params":{}})"
                 "\n"
                 R"({"event":"cut","params":{}})");
  std::vector<AnalyticsEventRecord> events = JsonLinesAnalytics::ReadEvents(File());
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].name, "whole");
}

TEST_F(JsonLinesAnalyticsTest, MalformedLinesInTheMiddleAreSkipped) {
  // Two of the five lines come back. The second is no JSON, the third has a number for its name,
  // and "b" is dropped whole because of its fractional parameter.
  Append(File(),
         "{\"event\":\"a\",\"params\":{}}\n"
         "not json\n"
         "{\"event\":5,\"params\":{}}\n"
         "{\"event\":\"b\",\"params\":{\"x\":1.5}}\n"
         "{\"event\":\"c\",\"params\":{\"n\":-4}}\n");
  std::vector<AnalyticsEventRecord> events = JsonLinesAnalytics::ReadEvents(File());
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].name, "a");
  EXPECT_EQ(events[1].parameters.at("n"), AnalyticsValue(int64_t{-4}));
}

TEST_F(JsonLinesAnalyticsTest, AKillMidWriteLosesAtMostTheLastLine) {
  // A slow parent lets the writer run on: no rotation may move the lines under test away.
  JsonLinesAnalytics::Options options = Options();
  options.maxFileBytes = uint64_t{1} << 30;
  // The writer is constructed in the child, after the fork, because only the calling thread exists
  // in a forked child; a writer thread started earlier would be absent there.
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    JsonLinesAnalytics analytics(options);
    // Runs until the SIGKILL from the parent, which cannot be caught, so neither the destructor
    // nor a final Flush gets to tidy the file.
    for (int64_t i = 0;; ++i) {
      // The padding puts each line above 200 bytes, so the 200'000 bytes awaited below arrive in
      // fewer than 1000 events. The counter lets the parent detect a gap.
      analytics.CustomEvent("tick", {{"i", i}, {"pad", std::string(200, 'x')}});
      if (i % 50 == 0) {
        analytics.Flush();  // keeps the queue under its cap, so no event is dropped
      }
    }
  }
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Until the child has created the file, file_size sets the error code, and that counts as 0
  // bytes written.
  auto written = [&] {
    std::error_code error;
    uintmax_t size = std::filesystem::file_size(File(), error);
    return error ? 0 : size;
  };
  // The deadline keeps a stuck child from hanging the test; the count of events further down then
  // reports the failure.
  while (written() < 200'000 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ::kill(child, SIGKILL);
  // Waiting for the child guarantees that it has ended and the file no longer grows before it is
  // read twice below.
  int status = 0;
  ::waitpid(child, &status, 0);

  // Counts every line that parses, including a last one that lacks only its newline. ReadEvents
  // rejects that one, hence the allowance of 1 in the comparison below.
  size_t complete = 0;
  for (const std::string& line : Lines(File())) {
    complete += nlohmann::json::accept(line) ? 1 : 0;
  }
  std::vector<AnalyticsEventRecord> events = JsonLinesAnalytics::ReadEvents(File());
  ASSERT_GT(events.size(), 100u);
  EXPECT_GE(events.size() + 1, complete);
  for (size_t i = 0; i < events.size(); ++i) {
    // Values running from 0 without a gap show that nothing before the cut was lost or reordered.
    ASSERT_EQ(events[i].parameters.at("i"), AnalyticsValue(static_cast<int64_t>(i)));
  }
  {
    JsonLinesAnalytics analytics(options);
    analytics.CustomEvent("after_restart");
  }
  std::vector<AnalyticsEventRecord> again = JsonLinesAnalytics::ReadEvents(File());
  ASSERT_EQ(again.size(), events.size() + 1);
  EXPECT_EQ(again.back().name, "after_restart");
}

TEST_F(JsonLinesAnalyticsTest, RotatesAtTheSizeCapKeepingTheNewestFiles) {
  JsonLinesAnalytics::Options options = Options();
  options.maxFileBytes = 1000;
  options.keptFiles = 2;
  {
    JsonLinesAnalytics analytics(options);
    for (int64_t i = 0; i < 60; ++i) {
      analytics.CustomEvent("e", {{"i", i}});
    }
  }
  // The suffix grows with age: ".1" is the file rotated out last and ".2" the one before it.
  std::filesystem::path one = File().string() + ".1";
  std::filesystem::path two = File().string() + ".2";
  ASSERT_TRUE(std::filesystem::exists(one));
  ASSERT_TRUE(std::filesystem::exists(two));
  EXPECT_FALSE(std::filesystem::exists(File().string() + ".3"));
  for (const auto& file : {File(), one, two}) {
    EXPECT_LE(std::filesystem::file_size(file), 1000u) << file;
  }
  // Oldest to newest, the three files hold consecutive events ending with the last one sent.
  std::vector<AnalyticsEventRecord> all;
  for (const auto& file : {two, one, File()}) {
    std::vector<AnalyticsEventRecord> part = JsonLinesAnalytics::ReadEvents(file);
    ASSERT_FALSE(part.empty());
    all.insert(all.end(), part.begin(), part.end());
  }
  int64_t first = std::get<int64_t>(all.front().parameters.at("i"));
  // Sixty events need more than the 3 x 1000 bytes kept, so the oldest must be gone and the first
  // survivor cannot be event 0.
  EXPECT_GT(first, 0);
  for (size_t k = 0; k < all.size(); ++k) {
    EXPECT_EQ(all[k].parameters.at("i"), AnalyticsValue(first + static_cast<int64_t>(k)));
  }
  EXPECT_EQ(all.back().parameters.at("i"), AnalyticsValue(int64_t{59}));
}

TEST_F(JsonLinesAnalyticsTest, SwitchedOffItWritesNothingAndCreatesNoFile) {
  {
    JsonLinesAnalytics analytics(Options());
    analytics.SetEnabled(false);
    analytics.CustomEvent("hidden");
    analytics.Flush();
    // Neither construction nor a Flush while switched off may create the file.
    EXPECT_FALSE(std::filesystem::exists(File()));
    analytics.SetEnabled(true);
    analytics.CustomEvent("shown");
  }
  std::vector<AnalyticsEventRecord> events = JsonLinesAnalytics::ReadEvents(File());
  // The event sent while off is discarded, not held back until the switch goes on again.
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].name, "shown");
}

TEST_F(JsonLinesAnalyticsTest, FlushWaitsForTheWriterAndTheFileIsPrivate) {
  JsonLinesAnalytics analytics(Options());
  for (int i = 0; i < 100; ++i) {
    analytics.CustomEvent("e");
  }
  analytics.Flush();
  // The writer is still alive here, so only Flush can account for all 100 lines being in the file.
  EXPECT_EQ(Lines(File()).size(), 100u);
  auto perms = std::filesystem::status(File()).permissions();
  // Checks that group and others have no bits at all; the owner's bits are masked out and not
  // tested.
  EXPECT_EQ(perms & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
            std::filesystem::perms::none);
}

TEST_F(JsonLinesAnalyticsTest, AnUnwritablePlaceIsLoggedOnceAndSendingGoesOn) {
  // A path below a regular file cannot be opened by any user, root included, which permission bits
  // would not ensure.
  std::ofstream(dir / "blocker") << "a file where a directory should be";
  JsonLinesAnalytics::Options options = Options();
  options.file = dir / "blocker" / "analytics.jsonl";
  LogCapture log;
  JsonLinesAnalytics analytics(options);
  analytics.CustomEvent("a");
  analytics.CustomEvent("b");
  // Must return even though the events can never reach a file.
  analytics.Flush();
  int complaints = 0;
  for (const LogLine& line : log.Lines()) {
    complaints += line.text.find("cannot open") != std::string::npos ? 1 : 0;
  }
  EXPECT_EQ(complaints, 1);
}

TEST_F(JsonLinesAnalyticsTest, PastTheQueueCapEventsAreDroppedAndCounted) {
  JsonLinesAnalytics::Options options = Options();
  options.maxQueuedEvents = 4;
  JsonLinesAnalytics analytics(options);
  LogCapture log;
  for (int i = 0; i < 5000; ++i) {
    analytics.CustomEvent("burst");
  }
  analytics.Flush();
  uint64_t written = JsonLinesAnalytics::ReadEvents(File()).size();
  // How many events are dropped depends on thread timing, so only the sum is fixed: each of the
  // 5000 is either in the file or in the count.
  EXPECT_EQ(written + analytics.DroppedCount(), 5000u);
}

}  // namespace
}  // namespace engine
