/*
 * Record stamps an event and queues it under the mutex; the writer thread swaps the whole queue
 * out, turns each event into one JSON line and appends it with the lock released. The mutex guards
 * the queue, the counters and the stop flag, while the descriptor, file size and failure flag
 * belong to the writer thread and need no lock. WriteLine opens the file on demand and rotates it
 * before a line that would pass the cap. ReadEvents goes the other way, from a file's text back to
 * events.
 */
#include "engine/services/JsonLinesAnalytics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <nlohmann/json.hpp>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"
#include "engine/services/TextFile.h"

namespace engine {

namespace {

constexpr uint64_t DROP_LOG_EVERY = 1000;

int64_t NowUnixMillis() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// 1714564800123 gives "2024-05-01T12:00:00.123Z": the division keeps whole seconds and the
// remainder supplies the millisecond digits.
std::string FormatUtc(int64_t unixMillis) {
  std::time_t seconds = static_cast<std::time_t>(unixMillis / 1000);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[64];
  std::snprintf(text, sizeof(text), "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                static_cast<int>(unixMillis % 1000));
  return text;
}

std::string ErrnoText() {
  return std::strerror(errno);
}

// The event of one line, or nothing when the line is not a whole event.
std::optional<AnalyticsEventRecord> ParseLine(std::string_view line) {
  // With exceptions off, broken JSON comes back as a discarded value instead of a throw, so a torn
  // line is just another rejected one.
  nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    return std::nullopt;
  }
  auto name = j.find("event");
  auto params = j.find("params");
  if (name == j.end() || !name->is_string() || params == j.end() || !params->is_object()) {
    return std::nullopt;
  }
  AnalyticsEventRecord record{name->get<std::string>(), {}};
  for (auto it = params->begin(); it != params->end(); ++it) {
    const nlohmann::json& v = it.value();
    if (v.is_string()) {
      record.parameters.emplace(it.key(), v.get<std::string>());
    } else if (v.is_boolean()) {
      record.parameters.emplace(it.key(), v.get<bool>());
    } else if (v.is_number_integer() &&
               !(v.is_number_unsigned() && v.get<uint64_t>() > INT64_MAX)) {
      record.parameters.emplace(it.key(), v.get<int64_t>());
    } else {
      // A fraction, null, array, object or integer above INT64_MAX rejects the whole line, not
      // just that parameter.
      return std::nullopt;
    }
  }
  return record;
}

}  // namespace

JsonLinesAnalytics::JsonLinesAnalytics(Options options) : options_(std::move(options)) {
  writer_ = std::thread([this] { WriterLoop(); });
}

JsonLinesAnalytics::~JsonLinesAnalytics() {
  {
    // Set under the mutex so the writer cannot check its condition, miss the change and then sleep
    // through the notify.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  writer_.join();
}

void JsonLinesAnalytics::Record(std::string_view name, const AnalyticsParameters& parameters) {
  uint64_t dropped = 0;
  {
    std::lock_guard lock(mutex_);
    // A dropped event still takes a number, so it leaves a gap in "seq".
    ++sent_;
    if (queue_.size() >= options_.maxQueuedEvents) {
      // The writer will never see this event, so it counts as handled here; otherwise Flush would
      // wait for it forever.
      ++handled_;
      dropped = ++dropped_;
    } else {
      queue_.push_back({{std::string(name), parameters}, NowUnixMillis(), sent_});
    }
  }
  if (dropped == 0) {
    wake_.notify_one();
  } else if (dropped % DROP_LOG_EVERY == 1) {
    // Drops 1, 1001, 2001 and so on are logged, so a long overload does not flood the log.
    Log::Warning("analytics " + options_.file.string() + ": the writer is behind; " +
                 std::to_string(dropped) + " event(s) dropped so far");
  }
}

void JsonLinesAnalytics::Flush() {
  std::unique_lock lock(mutex_);
  uint64_t target = sent_;
  written_.wait(lock, [&] { return handled_ >= target; });
}

uint64_t JsonLinesAnalytics::DroppedCount() const {
  std::lock_guard lock(mutex_);
  return dropped_;
}

void JsonLinesAnalytics::WriterLoop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
    // The wait ends with an empty queue only when stopping, so whatever is still queued at
    // shutdown goes through WriteLine before the loop exits.
    if (queue_.empty()) {
      break;
    }
    std::deque<Pending> batch;
    batch.swap(queue_);
    lock.unlock();
    for (const Pending& pending : batch) {
      WriteLine(Serialize(pending));
    }
    lock.lock();
    // Lines that failed to write count too, so a failing disk does not leave Flush waiting.
    handled_ += batch.size();
    written_.notify_all();
  }
  lock.unlock();
  CloseFile();
}

std::string JsonLinesAnalytics::Serialize(const Pending& pending) const {
  nlohmann::ordered_json line;
  line["time"] = FormatUtc(pending.unixMillis);
  line["seq"] = pending.sequence;
  if (!options_.installId.empty()) {
    line["install"] = options_.installId;
  }
  line["event"] = pending.event.name;
  // Made an object explicitly: with no parameters a default value would print as null, which
  // ParseLine rejects.
  nlohmann::ordered_json params = nlohmann::ordered_json::object();
  for (const auto& [key, value] : pending.event.parameters) {
    std::visit([&, &key = key](const auto& v) { params[key] = v; }, value);
  }
  line["params"] = std::move(params);
  // Free text may hold broken UTF-8; it is replaced rather than losing the event.
  return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

void JsonLinesAnalytics::WriteLine(const std::string& line) {
  if (fd_ < 0 && !OpenFile()) {
    return;
  }
  // An empty file takes any line, even one longer than the cap. With a cap of 1000, a file of 950
  // bytes rotates before a 60-byte line, since 1010 is over.
  if (fileBytes_ > 0 && fileBytes_ + line.size() > options_.maxFileBytes) {
    Rotate();
    if (fd_ < 0) {
      return;
    }
  }
  if (!WriteAll(line.data(), line.size())) {
    // The text is built before CloseFile, whose system calls could change errno.
    ReportFailure("write failed (" + ErrnoText() + "); event lost");
    // A partly written line is ended when the file is opened again.
    CloseFile();
    return;
  }
  fileBytes_ += line.size();
  failureReported_ = false;
}

bool JsonLinesAnalytics::OpenFile() {
  const std::filesystem::path& path = options_.file;
  std::error_code ignored;
  if (path.has_parent_path()) {
    std::filesystem::create_directories(path.parent_path(), ignored);
  }
  fd_ = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (fd_ < 0) {
    ReportFailure("cannot open (" + ErrnoText() + "); events are lost until it can");
    return false;
  }
  struct stat info {};
  fileBytes_ = ::fstat(fd_, &info) == 0 ? static_cast<uint64_t>(info.st_size) : 0;
  char last = '\n';
  if (fileBytes_ > 0 && ::pread(fd_, &last, 1, static_cast<off_t>(fileBytes_ - 1)) == 1 &&
      last != '\n') {
    Log::Warning("analytics " + path.string() +
                 ": the last line was torn by an earlier stop; it is ended here and readers "
                 "skip it");
    if (WriteAll("\n", 1)) {
      ++fileBytes_;
    }
  }
  return true;
}

// Leaves fd_ at -1, which makes the next WriteLine open the file again; does nothing when no file
// is open.
void JsonLinesAnalytics::CloseFile() {
  if (fd_ >= 0) {
    ::fdatasync(fd_);
    ::close(fd_);
    fd_ = -1;
  }
}

void JsonLinesAnalytics::Rotate() {
  CloseFile();
  const std::string base = options_.file.string();
  auto numbered = [&](int k) { return std::filesystem::path(base + "." + std::to_string(k)); };
  std::error_code ignored;
  if (options_.keptFiles <= 0) {
    std::filesystem::remove(options_.file, ignored);
  } else {
    std::filesystem::remove(numbered(options_.keptFiles), ignored);
    // Highest number first, so no rename lands on a file still to be moved: with keptFiles 3, .3
    // is removed, .2 becomes .3 and .1 becomes .2. Errors are ignored because early rotations find
    // no such files.
    for (int k = options_.keptFiles - 1; k >= 1; --k) {
      std::filesystem::rename(numbered(k), numbered(k + 1), ignored);
    }
    std::error_code error;
    std::filesystem::rename(options_.file, numbered(1), error);
    if (error) {
      ReportFailure("cannot rotate (" + error.message() + "); the file grows past its cap");
    }
  }
  OpenFile();
}

// A write may take only part of the data, so the loop goes on from where it stopped. On false,
// part of the line may already be in the file.
bool JsonLinesAnalytics::WriteAll(const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd_, data, size);
    if (n < 0) {
      if (errno == EINTR) {
        continue;
      }
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// Logs the first failure, then stays silent until a line is written and WriteLine clears the flag.
void JsonLinesAnalytics::ReportFailure(const std::string& what) {
  if (!failureReported_) {
    Log::Warning("analytics " + options_.file.string() + ": " + what);
    failureReported_ = true;
  }
}

std::vector<AnalyticsEventRecord> JsonLinesAnalytics::ReadEvents(
    const std::filesystem::path& file) {
  std::vector<AnalyticsEventRecord> events;
  std::optional<std::string> text = ReadTextFile(file);
  if (!text) {
    return events;
  }
  int skipped = 0;
  std::string_view rest = *text;
  while (!rest.empty()) {
    size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (line.empty()) {
      continue;
    }
    // A last line with no newline is one a crash cut short, even when it happens to parse.
    std::optional<AnalyticsEventRecord> event =
        end == std::string_view::npos ? std::nullopt : ParseLine(line);
    if (event) {
      events.push_back(std::move(*event));
    } else {
      ++skipped;
    }
  }
  if (skipped > 0) {
    Log::Warning("analytics " + file.string() + ": " + std::to_string(skipped) +
                 " torn or malformed line(s) skipped");
  }
  return events;
}

}  // namespace engine
