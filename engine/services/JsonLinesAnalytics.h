// Analytics appended to a file as JSON lines, one event per line:
//   {"time":"2024-05-01T12:00:00.123Z","seq":7,"install":"<id>","event":"name","params":{...}}
// A writer thread does every file operation, so sending only queues (past a cap, events are
// dropped and counted). Past maxFileBytes the file is rotated to <file>.1 .. <file>.<keptFiles>.
// A crash can tear only the last line: reopening ends it, and readers skip it.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/services/Analytics.h"

namespace engine {

class JsonLinesAnalytics final : public Analytics {
 public:
  struct Options {
    std::filesystem::path file;
    // The "install" of every line: the one identity the file carries; empty leaves it out.
    std::string installId;
    uint64_t maxFileBytes = 1u << 20;
    int keptFiles = 2;
    size_t maxQueuedEvents = 4096;
  };

  explicit JsonLinesAnalytics(Options options);
  // Writes what is queued, then stops the writer.
  ~JsonLinesAnalytics() override;

  // Waits until every event sent before the call is written or dropped.
  void Flush();
  uint64_t DroppedCount() const;
  const std::filesystem::path& File() const { return options_.file; }

  // The event lines of `file` in order. Torn or malformed lines are skipped with one log line.
  static std::vector<AnalyticsEventRecord> ReadEvents(const std::filesystem::path& file);

 protected:
  void Record(std::string_view name, const AnalyticsParameters& parameters) override;

 private:
  struct Pending {
    AnalyticsEventRecord event;
    int64_t unixMillis = 0;
    uint64_t sequence = 0;
  };

  void WriterLoop();
  std::string Serialize(const Pending& pending) const;
  void WriteLine(const std::string& line);
  bool OpenFile();
  void CloseFile();
  void Rotate();
  bool WriteAll(const char* data, size_t size);
  void ReportFailure(const std::string& what);

  Options options_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable written_;
  std::deque<Pending> queue_;
  uint64_t sent_ = 0;     // events accepted or dropped so far
  uint64_t handled_ = 0;  // of those, written, failed or dropped
  uint64_t dropped_ = 0;
  bool stopping_ = false;

  // Writer thread only.
  int fd_ = -1;
  uint64_t fileBytes_ = 0;
  bool failureReported_ = false;

  std::thread writer_;
};

}  // namespace engine
