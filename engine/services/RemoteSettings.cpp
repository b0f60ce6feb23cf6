/*
 * Loads boolean switches from JSON files and swaps them in as one map. Fetch copies the sources to
 * a thread, which builds a fresh map through ReadSources and ReadInto and posts it to the
 * main-thread queue, where Apply installs it. The getters take no lock, because the worker never
 * touches values_.
 */
#include "engine/services/RemoteSettings.h"

#include <nlohmann/json.hpp>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"
#include "engine/services/CurrentService.h"
#include "engine/services/MainThreadDispatch.h"
#include "engine/services/TextFile.h"

namespace engine {

namespace {

using Values = std::map<std::string, bool, std::less<>>;

CurrentService<RemoteSettings>& Slot() {
  // A function-local static is built on first use, so it does not depend on the order of static
  // initialisation between files.
  static CurrentService<RemoteSettings> slot([] { return RemoteSettings::Create({}); });
  return slot;
}

void ReadInto(const RemoteSettings::Source& source, Values& values) {
  const std::filesystem::path& file = source.file;
  std::error_code error;
  // The error_code overload does not throw; a check that fails counts as missing.
  if (!std::filesystem::exists(file, error)) {
    if (!source.optional) {
      Log::Warning("remote settings " + file.string() + ": missing; its switches are off");
    }
    return;
  }
  std::optional<std::string> text = ReadTextFile(file);
  if (!text) {
    Log::Warning("remote settings " + file.string() + ": cannot be read; its switches are off");
    return;
  }
  // The false argument turns parse exceptions off, so bad text comes back as a discarded value.
  nlohmann::json root = nlohmann::json::parse(*text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    Log::Warning("remote settings " + file.string() +
                 ": not a JSON object of key to true/false; its switches are off");
    return;
  }
  for (auto it = root.begin(); it != root.end(); ++it) {
    if (!it.value().is_boolean()) {
      Log::Warning("remote settings " + file.string() + ": \"" + it.key() +
                   "\" is not true or false; ignored");
      continue;
    }
    // All sources write into one map: {"a":true,"b":true} followed by {"a":false} leaves a false
    // and b true.
    values[it.key()] = it.value().get<bool>();
  }
}

}  // namespace

std::shared_ptr<RemoteSettings> RemoteSettings::Create(std::vector<Source> sources) {
  return std::shared_ptr<RemoteSettings>(new RemoteSettings(std::move(sources)));
}

RemoteSettings::RemoteSettings(std::vector<Source> sources) : sources_(std::move(sources)) {}

RemoteSettings::~RemoteSettings() {
  // Destroying a joinable std::thread ends the process, so a running fetch is waited for.
  std::lock_guard lock(fetchMutex_);
  if (fetcher_.joinable()) {
    fetcher_.join();
  }
}

bool RemoteSettings::GetBool(std::string_view key, bool defaultValue) const {
  auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second;
}

bool RemoteSettings::HasKey(std::string_view key) const {
  return values_.contains(key);
}

void RemoteSettings::Fetch() {
  std::shared_ptr<MainThreadDispatch::Queue> queue = MainThreadDispatch::CurrentQueue();
  if (!queue) {
    Apply(ReadSources(sources_));
    return;
  }
  std::lock_guard lock(fetchMutex_);
  // Assigning over a joinable std::thread would also end the process. Waiting means the earlier
  // result is already posted, so the later fetch is applied last.
  if (fetcher_.joinable()) {
    fetcher_.join();
  }
  // Weak, so a pending fetch does not keep the settings alive; if they are gone when the call
  // runs, the result is discarded.
  std::weak_ptr<RemoteSettings> self = weak_from_this();
  fetcher_ = std::thread([sources = sources_, queue, self] {
    Values values = ReadSources(sources);
    queue->Post([self, values = std::move(values)]() mutable {
      if (std::shared_ptr<RemoteSettings> settings = self.lock()) {
        settings->Apply(std::move(values));
      }
    });
  });
}

Values RemoteSettings::ReadSources(const std::vector<Source>& sources) {
  Values values;
  for (const Source& source : sources) {
    ReadInto(source, values);
  }
  return values;
}

void RemoteSettings::Apply(Values values) {
  values_ = std::move(values);
  // Set even when no source gave a value: it tells that a fetch completed, not that keys were
  // found.
  fetched_ = true;
  onUpdated.Invoke();
}

std::shared_ptr<RemoteSettings> RemoteSettings::Current() {
  return Slot().Get();
}

void RemoteSettings::SetCurrent(std::shared_ptr<RemoteSettings> settings) {
  Slot().Set(std::move(settings));
}

}  // namespace engine
