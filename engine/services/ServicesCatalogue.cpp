/*
 * Turns a JSON text into two lists of definitions and looks them up by id. FromFile reads the text
 * and hands it to FromJson, which runs ReadList once for each list. ReadList checks the id and
 * rejects duplicates, then a lambda for each kind reads the remaining fields and can refuse the
 * entry by returning nothing. Problems are logged rather than thrown, so a caller gets a usable
 * catalogue, possibly an empty one.
 */
#include "engine/services/ServicesCatalogue.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/services/TextFile.h"

namespace engine {

namespace {

using nlohmann::json;

void Complain(std::string_view source, const std::string& what) {
  Log::Warning("services catalogue " + std::string(source) + ": " + what + "; entry skipped");
}

// The entry's "id", or empty after a log line when it has none.
std::string IdOf(const json& entry, std::string_view source, std::string_view list, size_t i) {
  // The order of the tests matters: operator[] on a const json requires the key to exist, and
  // get<std::string> throws on a value that is not text.
  if (!entry.is_object() || !entry.contains("id") || !entry["id"].is_string() ||
      entry["id"].get<std::string>().empty()) {
    Complain(source, std::string(list) + "[" + std::to_string(i) + "] has no text \"id\"");
    return {};
  }
  return entry["id"].get<std::string>();
}

// Falls back without a log line when the key is absent or not text, so an entry with only the id
// "a1" gets the title "a1".
std::string TextOr(const json& entry, const char* key, const std::string& fallback) {
  auto it = entry.find(key);
  return it != entry.end() && it->is_string() ? it->get<std::string>() : fallback;
}

// Reads each entry of root[list] that has an id not seen before through `parse`, which logs and
// returns nothing for a bad entry.
template <class Def, class Parse>
void ReadList(const json& root, const char* list, const char* kind, std::string_view source,
              std::vector<Def>& out, Parse&& parse) {
  auto entries = root.find(list);
  // A catalogue may leave out a list; that, or a value that is not an array, leaves `out` empty
  // without a log line.
  if (entries == root.end() || !entries->is_array()) {
    return;
  }
  for (size_t i = 0; i < entries->size(); ++i) {
    const json& entry = (*entries)[i];
    std::string id = IdOf(entry, source, list, i);
    if (id.empty()) {
      continue;
    }
    // Compares only with entries already accepted. The first good entry wins, and an id whose
    // earlier entry was refused by `parse` can still be declared later.
    if (std::any_of(out.begin(), out.end(), [&](const Def& d) { return d.id == id; })) {
      Complain(source, std::string(kind) + " \"" + id + "\" is declared twice");
      continue;
    }
    if (std::optional<Def> def = parse(entry, id)) {
      out.push_back(std::move(*def));
    }
  }
}

}  // namespace

ServicesCatalogue ServicesCatalogue::FromJson(std::string_view text, std::string_view source) {
  ServicesCatalogue catalogue;
  json root = json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    Log::Warning("services catalogue " + std::string(source) +
                 ": not a JSON object; no achievements or leaderboards declared");
    return catalogue;
  }
  ReadList(root, "achievements", "achievement", source, catalogue.achievements,
           [&](const json& entry, const std::string& id) -> std::optional<AchievementDefinition> {
             AchievementDefinition def{id, TextOr(entry, "title", id),
                                       TextOr(entry, "description", ""), 0};
             if (auto steps = entry.find("totalSteps"); steps != entry.end()) {
               // The range is checked as long long before narrowing to int. 1000000000 is
               // accepted; -1, 1000000001 and 5.0, which JSON parsing yields as a float, each drop
               // the achievement.
               if (!steps->is_number_integer() || steps->get<long long>() < 0 ||
                   steps->get<long long>() > 1'000'000'000) {
                 Complain(source, "achievement \"" + id + "\" has a bad \"totalSteps\"");
                 return std::nullopt;
               }
               def.totalSteps = steps->get<int>();
             }
             return def;
           });
  ReadList(
      root, "leaderboards", "leaderboard", source, catalogue.leaderboards,
      [&](const json& entry, const std::string& id) -> std::optional<LeaderboardDefinition> {
        LeaderboardDefinition def{id, TextOr(entry, "title", id), ScoreOrder::HIGHER_IS_BETTER};
        std::string order = TextOr(entry, "order", "higher");
        // The match is case sensitive: "Lower" is refused, while an entry without "order" ranks
        // higher scores first.
        if (order == "lower") {
          def.order = ScoreOrder::LOWER_IS_BETTER;
        } else if (order != "higher") {
          Complain(source, "leaderboard \"" + id + "\" has \"order\" other than higher or lower");
          return std::nullopt;
        }
        return def;
      });
  return catalogue;
}

ServicesCatalogue ServicesCatalogue::FromFile(const std::filesystem::path& path) {
  std::optional<std::string> text = ReadTextFile(path);
  if (!text) {
    Log::Warning("services catalogue " + path.string() +
                 ": missing or unreadable; no achievements or leaderboards declared");
    return {};
  }
  return FromJson(*text, path.string());
}

// The pointer refers into the public vector, so it must not be kept across changes to
// `achievements`. The same holds for FindLeaderboard and `leaderboards`.
const AchievementDefinition* ServicesCatalogue::FindAchievement(std::string_view id) const {
  auto it = std::find_if(achievements.begin(), achievements.end(),
                         [&](const AchievementDefinition& d) { return d.id == id; });
  return it == achievements.end() ? nullptr : &*it;
}

const LeaderboardDefinition* ServicesCatalogue::FindLeaderboard(std::string_view id) const {
  auto it = std::find_if(leaderboards.begin(), leaderboards.end(),
                         [&](const LeaderboardDefinition& d) { return d.id == id; });
  return it == leaderboards.end() ? nullptr : &*it;
}

}  // namespace engine
