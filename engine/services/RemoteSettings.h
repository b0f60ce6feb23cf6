// Boolean switches the game reads by key, as an analytics service serves them. A fetch reads
// the settings files (JSON objects of key to true/false; a later file overrides an earlier
// one, a missing or bad file counts as empty) off the main thread; the values then change and
// onUpdated is raised at the start of the next frame. Every key reads false until then.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

class RemoteSettings : public std::enable_shared_from_this<RemoteSettings> {
 public:
  struct Source {
    std::filesystem::path file;
    // An optional file (a local override) may be missing without a log line.
    bool optional = false;
  };

  // Fetches read `sources` in order. Use Create: a fetch needs the shared owner.
  static std::shared_ptr<RemoteSettings> Create(std::vector<Source> sources);
  ~RemoteSettings();
  RemoteSettings(const RemoteSettings&) = delete;
  RemoteSettings& operator=(const RemoteSettings&) = delete;

  // False when the key is absent, is not a bool, or nothing has been fetched yet.
  bool GetBool(std::string_view key, bool defaultValue = false) const;
  bool HasKey(std::string_view key) const;
  bool Fetched() const { return fetched_; }

  // Must be called on the main thread of a running engine (or, without one, completes at once).
  void Fetch();

  // Raised on the main thread after each fetch, once the new values are in place.
  Event<> onUpdated;

  // The process-wide settings; until the app installs its own, they have no sources.
  static std::shared_ptr<RemoteSettings> Current();
  // Null installs fresh settings with no sources.
  static void SetCurrent(std::shared_ptr<RemoteSettings> settings);

 private:
  explicit RemoteSettings(std::vector<Source> sources);
  static std::map<std::string, bool, std::less<>> ReadSources(const std::vector<Source>& sources);
  void Apply(std::map<std::string, bool, std::less<>> values);

  const std::vector<Source> sources_;
  std::map<std::string, bool, std::less<>> values_;  // main thread only
  bool fetched_ = false;
  std::mutex fetchMutex_;
  std::thread fetcher_;
};

}  // namespace engine
