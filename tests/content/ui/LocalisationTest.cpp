// Every text the content shows by identifier exists in every offered language, and the
// languages' tables hold the same entries with the same format arguments.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <string>

#include "content/scenes/CityLayoutAsset.h"
#include "engine/core/Engine.h"
#include "engine/input/Language.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "game/ui/LocalizationSettings.h"
#include "game/ui/TextLocalizableEntity.h"
#include "tests/content/ContentTesting.h"

namespace content::testing {
namespace {

using Json = nlohmann::ordered_json;

// Tables() gathers what the languages offer and UsedIds() what the content asks for; the tests
// below compare the two. Both helpers use EXPECT rather than ASSERT, so they record a failure and
// still return what they have found.
class LocalisationTest : public ContentTest {
 protected:
  // Language name -> (id -> text).
  static std::map<std::string, std::map<std::string, std::string>> Tables() {
    std::map<std::string, std::map<std::string, std::string>> tables;
    const auto settings =
        game::LocalizationSettings::FromJson(*engine::Resources::LoadJson("Settings"), "Settings");
    for (const game::LanguageState& state : settings.LanguageStates) {
      std::string language(engine::LanguageName(state.language));
      std::optional<engine::XmlDocument> table = engine::Resources::LoadXml(language + "/Data");
      // operator[] makes the language's entry before the table is checked. A language whose file
      // cannot be loaded therefore stays in the result with no texts, and the tests report the ids
      // it lacks instead of passing over it.
      auto& entries = tables[language];
      if (!table) {
        continue;
      }
      auto data = table->SelectFirst("data");
      EXPECT_TRUE(data) << language << ": no data element";
      // Without a data element the loop runs over an empty list, so the failed expectation above
      // is the one report.
      for (const engine::XmlNode& text : data ? data->Children() : std::vector<engine::XmlNode>{}) {
        EXPECT_EQ(text.Name(), "text") << language;
        std::optional<std::string> id = text.Attribute("id");
        EXPECT_TRUE(id) << language << ": an entry without an id";
        if (!id) {
          continue;
        }
        // emplace keeps the first text of a repeated id and returns false for the second, which is
        // what exposes the duplicate.
        EXPECT_TRUE(entries.emplace(*id, text.InnerText()).second)
            << language << ": two entries " << *id;
      }
    }
    return tables;
  }

  // Ids of the labels in every object under the roots of the loaded scenes and the templates.
  static void CollectLabels(const engine::SceneObject& root, std::set<std::string>& ids) {
    Walk(root, [&](const engine::SceneObject& o, const std::string&) {
      for (auto* label : o.GetComponents<game::TextLocalizableEntity>()) {
        ids.insert(label->ID);
      }
    });
  }

  std::set<std::string> UsedIds() {
    std::set<std::string> ids;
    std::optional<Json> cars = engine::Resources::LoadJson("Cars");
    EXPECT_TRUE(cars);
    for (const Json& car : cars ? (*cars)["cars"] : Json::array()) {
      // A car that is not flagged as localized adds no id for its name.
      if (car["localized"].get<bool>()) {
        ids.insert(car["localizedId"].get<std::string>());
      }
      for (auto it = car["tuning"].begin(); it != car["tuning"].end(); ++it) {
        // Takes a tuning value's name as an id when the value is an object flagged as localized.
        // The contains() test has to come before the lookup, because operator[] on a const Json
        // needs the key to exist. A plain number or string is passed over.
        auto choice = [&](const Json& c) {
          if (c.is_object() && c.contains("localized") && c["localized"].get<bool>()) {
            ids.insert(c["name"].get<std::string>());
          }
        };
        // A tuning entry is either a list of choices or one value, and both forms go through the
        // same test.
        if (it.value().is_array()) {
          for (const Json& c : it.value()) {
            choice(c);
          }
        } else {
          choice(it.value());
        }
      }
    }
    if (const CityLayout* city = CityLayoutAsset::Get()) {
      for (const LayoutPlace& p : city->places) {
        if (!p.titleId.empty()) {
          ids.insert(p.titleId);
        }
      }
    }
    for (int scene = 0; scene < engine::SceneManager::SceneCount(); ++scene) {
      // Ids pile up in one set across the scenes, so labels are collected after each load, before
      // the next scene is asked for.
      engine::SceneManager::Current().LoadScene(scene);
      world.Step();
      for (engine::Scene* loaded : world.engine.LoadedScenes()) {
        for (engine::SceneObject* root : loaded->Roots()) {
          CollectLabels(*root, ids);
        }
      }
    }
    for (const std::string& name : TemplateNames()) {
      if (engine::SceneObject* prototype = engine::TemplateLibrary::Get(name)) {
        CollectLabels(*prototype, ids);
      }
    }
    return ids;
  }
};

TEST_F(LocalisationTest, EveryIdTheContentUsesExistsInEveryLanguage) {
  auto tables = Tables();
  // With no tables the loops below would pass without checking a thing.
  ASSERT_GE(tables.size(), 3u);
  std::set<std::string> used = UsedIds();
  // These two expectations guard the search itself: if UsedIds() found next to nothing, the
  // comparison would succeed for want of ids.
  EXPECT_TRUE(used.contains("menu_play")) << "the main menu's labels were not found";
  EXPECT_GT(used.size(), 40u);
  for (const std::string& id : used) {
    for (const auto& [language, entries] : tables) {
      auto it = entries.find(id);
      EXPECT_TRUE(it != entries.end()) << language << " lacks " << id;
      // A missing entry passes here, as the line above has already reported it; the order of the
      // condition also keeps end() from being dereferenced.
      EXPECT_TRUE(it == entries.end() || !it->second.empty())
          << language << ": " << id << " is empty";
    }
  }
}

TEST_F(LocalisationTest, EveryLanguageHoldsTheSameEntriesWithTheSameArguments) {
  auto tables = Tables();
  // Must come before the lookup, since operator[] would add an empty English table if there were
  // none.
  ASSERT_TRUE(tables.contains("English"));
  const auto& english = tables["English"];
  // Matches numbered arguments with an optional format, such as {0} or {1:F2}; {name} does not
  // match.
  const std::regex argument(R"(\{\d+(:[^}]*)?\})");
  // A multiset ignores order but keeps repeats: "{0} of {1}" equals "{1}: {0}", while "{0} {0}"
  // differs from "{0}".
  auto arguments = [&](const std::string& text) {
    std::multiset<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), argument);
         it != std::sregex_iterator(); ++it) {
      found.insert(it->str());
    }
    return found;
  };
  for (const auto& [language, entries] : tables) {
    for (const auto& [id, text] : english) {
      auto it = entries.find(id);
      ASSERT_TRUE(it != entries.end()) << language << " lacks " << id;
      EXPECT_EQ(arguments(it->second), arguments(text)) << language << ": " << id;
    }
    // The loop above finds what a language lacks against English; this one finds what it has in
    // excess.
    for (const auto& [id, text] : entries) {
      EXPECT_TRUE(english.contains(id)) << language << " has " << id << ", English has not";
    }
  }
}

}  // namespace
}  // namespace content::testing
