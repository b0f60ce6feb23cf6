// The engine log: one line per message, with a level. Lines go to the installed sinks (stderr by
// default); a capturing sink lets tests read what was logged.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { DEBUG, INFO, WARNING, ERROR };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  using Sink = std::function<void(const LogLine&)>;

  static void Debug(std::string_view text) { Write(LogLevel::DEBUG, text); }
  static void Info(std::string_view text) { Write(LogLevel::INFO, text); }
  static void Warning(std::string_view text) { Write(LogLevel::WARNING, text); }
  static void Error(std::string_view text) { Write(LogLevel::ERROR, text); }
  static void Write(LogLevel level, std::string_view text);

  // Lines below this level are dropped before they reach any sink. Default: INFO.
  static void SetMinimumLevel(LogLevel level);
  static LogLevel MinimumLevel();

  // Adds a sink and returns its id for RemoveSink. The stderr sink is id 0.
  static int AddSink(Sink sink);
  static void RemoveSink(int id);
  // Turns the stderr sink off (tests and benchmarks keep their output clean).
  static void SetConsoleEnabled(bool enabled);
};

// Collects every line written while it lives, at every level. Thread-safe.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogLine> Lines() const;
  // True when some captured line contains `fragment`.
  bool Contains(std::string_view fragment) const;
  // True when some line of `level` contains `fragment`.
  bool Contains(LogLevel level, std::string_view fragment) const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<LogLine> lines_;
  int sinkId_;
  LogLevel previousMinimum_;
};

}  // namespace engine
