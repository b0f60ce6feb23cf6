/*
 * Filters each message by level, then prints it to stderr and passes it to the registered sinks.
 * The level and the console switch are atomics, while the sink list and its id counter are guarded
 * by one mutex. LogCapture builds on this: it registers a sink that stores lines and lowers the
 * level to DEBUG until it is destroyed.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <atomic>
#include <cstdio>

namespace engine {
namespace {

struct SinkEntry {
  int id;
  Log::Sink sink;
};

struct LogState {
  std::mutex mutex;
  std::vector<SinkEntry> sinks;
  int nextId = 1;
  std::atomic<LogLevel> minimum{LogLevel::INFO};
  std::atomic<bool> console{true};
};

LogState& State() {
  static LogState state;
  return state;
}

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::DEBUG:
      return "debug";
    case LogLevel::INFO:
      return "info";
    case LogLevel::WARNING:
      return "warning";
    case LogLevel::ERROR:
      return "error";
  }
  return "?";
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
  LogState& state = State();
  if (level < state.minimum.load()) {
    return;
  }
  LogLine line{level, std::string(text)};
  // Sinks are copied under the lock and called after it is released, so a sink can add or remove
  // sinks without deadlocking. Such a change takes effect from the next message.
  std::vector<SinkEntry> sinks;
  {
    std::lock_guard lock(state.mutex);
    sinks = state.sinks;
  }
  if (state.console.load()) {
    std::fprintf(stderr, "[%s] %s\n", LevelName(level), line.text.c_str());
  }
  for (const SinkEntry& entry : sinks) {
    entry.sink(line);
  }
}

void Log::SetMinimumLevel(LogLevel level) {
  State().minimum = level;
}
LogLevel Log::MinimumLevel() {
  return State().minimum.load();
}

int Log::AddSink(Sink sink) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  int id = state.nextId++;
  state.sinks.push_back({id, std::move(sink)});
  return id;
}

void Log::RemoveSink(int id) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  std::erase_if(state.sinks, [id](const SinkEntry& e) { return e.id == id; });
}

void Log::SetConsoleEnabled(bool enabled) {
  State().console = enabled;
}

// The old level is saved before it is lowered. Nested captures must end in reverse order: the
// outer saves INFO and the inner DEBUG, so only inner-then-outer destruction ends at INFO.
LogCapture::LogCapture() : previousMinimum_(Log::MinimumLevel()) {
  Log::SetMinimumLevel(LogLevel::DEBUG);
  sinkId_ = Log::AddSink([this](const LogLine& line) {
    std::lock_guard lock(mutex_);
    lines_.push_back(line);
  });
}

LogCapture::~LogCapture() {
  Log::RemoveSink(sinkId_);
  Log::SetMinimumLevel(previousMinimum_);
}

std::vector<LogLine> LogCapture::Lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

// An empty fragment matches any line, so it tests whether anything was captured.
bool LogCapture::Contains(std::string_view fragment) const {
  std::lock_guard lock(mutex_);
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const LogLine& l) { return l.text.find(fragment) != std::string::npos; });
}

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
  std::lock_guard lock(mutex_);
  return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& l) {
    return l.level == level && l.text.find(fragment) != std::string::npos;
  });
}

void LogCapture::Clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

}  // namespace engine
