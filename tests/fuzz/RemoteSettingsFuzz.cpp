// Remote settings from two arbitrary files, the fetched one and the user's override beside it
// (the input's parts before and after a NUL byte): every key reads as a bool or its default.
#include <cstdint>
#include <string>

#include "engine/services/RemoteSettings.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Quiet();
  std::vector<std::string_view> parts = fuzz::Parts(fuzz::Text(data, size), 2);
  std::vector<engine::RemoteSettings::Source> sources = {
      {fuzz::WriteScratch("RemoteSettings.json", parts[0]), false}};
  if (parts.size() > 1) {
    sources.push_back({fuzz::WriteScratch("RemoteSettings.user.json", parts[1]), true});
  }
  auto settings = engine::RemoteSettings::Create(sources);
  settings->Fetch();
  for (const char* key : {"ads_enabled", "", "a", "\xff"}) {
    bool value = settings->GetBool(key, true);
    if (!settings->HasKey(key) && !value) {
      std::abort();  // an absent key gives its default
    }
  }
  return 0;
}
