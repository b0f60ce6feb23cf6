// The data assets load, and the car catalogue is complete: every entry's fields in their order,
// sound values, and every template and material it names exists.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "content/parts/ContentMaterials.h"
#include "content/scenes/CityLayoutAsset.h"
#include "content/templates/CarModels.h"
#include "engine/core/Log.h"
#include "engine/input/Language.h"
#include "engine/resources/Resources.h"
#include "game/ownership/CarSettings.h"
#include "game/ui/LocalizationSettings.h"
#include "tests/content/ContentTesting.h"

namespace content::testing {
namespace {

using Json = nlohmann::ordered_json;

// Returns the keys in the order they stand in the file, since ordered_json keeps insertion order.
// Comparing the result with a list therefore checks order as well as presence.
std::vector<std::string> Keys(const Json& object) {
  std::vector<std::string> keys;
  for (auto it = object.begin(); it != object.end(); ++it) {
    keys.push_back(it.key());
  }
  return keys;
}

// The keys that open every choice of a tuning list and every single config, in this order.
const std::vector<std::string> HEAD = {"localized", "name", "price", "icon", "iconColor"};

// Copies the common keys and appends the given ones, leaving HEAD untouched. Head({"power"}) gives
// localized, name, price, icon, iconColor, power.
std::vector<std::string> Head(std::initializer_list<std::string> more) {
  std::vector<std::string> keys = HEAD;
  keys.insert(keys.end(), more);
  return keys;
}

class CatalogueTest : public ContentTest {
 protected:
  // Parsed once on first use and then shared by the tests, which must not change it. When the
  // asset cannot be loaded the result is an empty array, over which a loop checks nothing; tests
  // that loop should first assert that there are cars or compare their number.
  static const Json& Cars() {
    static const Json cars = [] {
      std::optional<Json> json = engine::Resources::LoadJson("Cars");
      return json ? (*json)["cars"] : Json::array();
    }();
    return cars;
  }
};

TEST_F(CatalogueTest, EveryDataAssetLoads) {
  // Must be created before the first load, so that the single check at the end covers everything
  // logged in between.
  engine::LogCapture log;
  EXPECT_TRUE(engine::Resources::LoadJson("Cars"));
  EXPECT_TRUE(engine::Resources::LoadJson("Settings"));
  std::optional<Json> remote = engine::Resources::LoadJson("RemoteSettings");
  ASSERT_TRUE(remote);
  ASSERT_TRUE(remote->is_object());
  EXPECT_FALSE(remote->empty());
  // Each remote setting has to be a plain boolean; a number such as 1 or a string such as "true"
  // is refused.
  for (auto it = remote->begin(); it != remote->end(); ++it) {
    EXPECT_TRUE(it.value().is_boolean()) << "remote switch " << it.key() << " is not a bool";
  }
  CityLayoutAsset::Forget();
  EXPECT_TRUE(CityLayoutAsset::Get());
  const game::LocalizationSettings settings =
      game::LocalizationSettings::FromJson(*engine::Resources::LoadJson("Settings"), "Settings");
  EXPECT_EQ(settings.defaultLanguage, engine::Language::ENGLISH);
  ASSERT_GE(settings.LanguageStates.size(), 3u);
  for (const game::LanguageState& state : settings.LanguageStates) {
    EXPECT_FALSE(state.name.empty());
    // The table's path is built from the language's name followed by /Data, so a language added to
    // the settings needs a folder spelled the same way.
    std::string table = std::string(engine::LanguageName(state.language)) + "/Data";
    EXPECT_TRUE(engine::Resources::LoadXml(table)) << table;
  }
  EXPECT_FALSE(log.Contains(engine::LogLevel::ERROR, "")) << "an asset logged an error";
}

TEST_F(CatalogueTest, EntriesHoldEveryFieldInOrder) {
  // Compared as whole vectors: a key that is absent, added or moved fails. A new field in the data
  // must be entered here at the same position.
  const std::vector<std::string> carState = {
      "name",           "localized", "icon",         "localizedId", "id",
      "deliverMinutes", "gameModel", "templateName", "garageModel", "aiModel",
      "lockType",       "cost",      "tuning"};
  const std::vector<std::string> tuning = {"chasisColor",   "clirrens",
                                           "wheels",        "wheelColor",
                                           "engine",        "suspension",
                                           "brakes",        "nitro",
                                           "glassTint",     "number",
                                           "spoilers",      "hoods",
                                           "doors",         "wheelCamber",
                                           "maxRepairCost", "glassTintConfig",
                                           "chasisColors",  "wheelColors",
                                           "wheelConfigs",  "clirrensConfig",
                                           "engineConfigs", "suspensionConfigs",
                                           "brakesConfigs", "nitroConfigs",
                                           "numberConfig",  "spoilersConfig",
                                           "hoodsConfig",   "wheelCamberConfig",
                                           "doorConfigs"};
  const auto templateConfig =
      Head({"template", "positionOffset", "rotationOffset", "scale", "colorable"});
  // Tuning keys that hold an array of choices, with the keys each choice must have. An empty array
  // passes, since there is no choice to compare.
  const std::vector<std::pair<std::string, std::vector<std::string>>> lists = {
      {"chasisColors", Head({"color", "material"})},
      {"wheelColors", Head({"color"})},
      {"wheelConfigs", templateConfig},
      {"engineConfigs", Head({"power", "maxSpeed"})},
      {"suspensionConfigs", Head({"front", "rear", "forward", "spring", "damping"})},
      {"brakesConfigs", Head({"power"})},
      {"nitroConfigs", Head({"power"})},
      {"spoilersConfig", templateConfig},
      {"hoodsConfig", templateConfig},
      {"doorConfigs", Head({"rotate", "move", "position", "rotation"})},
  };
  // Tuning keys that hold one object instead of an array, so the keys are compared on the value
  // itself.
  const std::vector<std::pair<std::string, std::vector<std::string>>> singles = {
      {"glassTintConfig", Head({"material", "min", "max"})},
      {"clirrensConfig", Head({"min", "max"})},
      {"numberConfig", HEAD},
      {"wheelCamberConfig", Head({"min", "max"})},
  };
  ASSERT_FALSE(Cars().empty());
  for (const Json& car : Cars()) {
    // The fallback lets an entry without an id still be reported, as "?", instead of throwing
    // here.
    std::string id = car.value("id", "?");
    EXPECT_EQ(Keys(car), carState) << id;
    const Json& t = car["tuning"];
    EXPECT_EQ(Keys(t), tuning) << id;
    for (const auto& [list, keys] : lists) {
      for (const Json& choice : t[list]) {
        EXPECT_EQ(Keys(choice), keys) << id << " " << list;
      }
    }
    for (const auto& [single, keys] : singles) {
      EXPECT_EQ(Keys(t[single]), keys) << id << " " << single;
    }
  }
}

TEST_F(CatalogueTest, SixOrMoreCarsOfClearlyDifferentKindsFreeAndForSale) {
  ASSERT_GE(Cars().size(), 6u);
  // The sets drop equal values, so their sizes at the end count distinct values rather than cars.
  std::set<std::string> ids;
  std::set<float> masses, speeds, lengths;
  std::set<int> prices;
  int free = 0, forMoney = 0;
  for (const Json& car : Cars()) {
    std::string id = car["id"];
    // insert reports false in second when the id is already there, which is how a duplicate shows
    // up.
    EXPECT_TRUE(ids.insert(id).second) << "two cars with the id " << id;
    int lock = car["lockType"];
    // Lock types 0, 1 and 3 may appear and 2 may not. Below, 0 counts as a free car and 1 as one
    // sold for money, which must then cost more than nothing.
    EXPECT_TRUE(lock == 0 || lock == 1 || lock == 3) << id << " lock type " << lock;
    free += lock == 0;
    if (lock == 1) {
      ++forMoney;
      EXPECT_GT(car["cost"].get<int>(), 0) << id << " is sold for nothing";
    }
    EXPECT_GT(car["deliverMinutes"].get<float>(), 0) << id;
    prices.insert(car["cost"].get<int>());
    const CarModel* model = FindCarModel(id);
    // Asserted because the model is read right after; a car without one ends the test here.
    ASSERT_TRUE(model) << "no car model for " << id;
    masses.insert(model->mass);
    speeds.insert(model->topSpeedKmh);
    lengths.insert(model->body.length);
    // The starting engine tier is the model as built.
    const Json& engine = car["tuning"]["engineConfigs"][0];
    // The model's values are cut to whole numbers before comparing, not rounded: a torque of 210.7
    // would have to appear as 210 in the catalogue.
    EXPECT_EQ(engine["power"].get<int>(), static_cast<int>(model->engineTorque)) << id;
    EXPECT_EQ(engine["maxSpeed"].get<int>(), static_cast<int>(model->topSpeedKmh)) << id;
  }
  EXPECT_GE(free, 1);
  EXPECT_GE(forMoney, 2);
  // With exactly six cars, no two may weigh the same, while one pair may share a top speed, a
  // length or a price. More cars leave more room for equal values.
  EXPECT_GE(masses.size(), 6u);
  EXPECT_GE(speeds.size(), 5u);
  EXPECT_GE(lengths.size(), 5u);
  EXPECT_GE(prices.size(), 5u);
}

TEST_F(CatalogueTest, TheGamesCatalogueReaderTakesEveryEntry) {
  std::optional<std::string> text = engine::Resources::LoadText("Cars");
  ASSERT_TRUE(text);
  // Feeds the raw text to the game's own reader, so its result can be held against the plain JSON
  // parse entry by entry.
  std::unique_ptr<game::CarSettings> read = game::CarSettings::FromJsonText(*text);
  ASSERT_TRUE(read);
  // Equal sizes are asserted first because the loop uses one index for both lists.
  ASSERT_EQ(read->cars.size(), Cars().size());
  for (size_t i = 0; i < read->cars.size(); ++i) {
    EXPECT_EQ(read->cars[i].id, Cars()[i]["id"].get<std::string>());
    EXPECT_EQ(read->cars[i].gameModel, Cars()[i]["gameModel"].get<std::string>());
    // The enum is compared by its number, so renumbering the lock types in code without changing
    // the data fails here.
    EXPECT_EQ(static_cast<int>(read->cars[i].lockType), Cars()[i]["lockType"].get<int>());
  }
}

TEST_F(CatalogueTest, OneGarageAndOneDealerPlacePerCar) {
  const CityLayout* city = CityLayoutAsset::Get();
  ASSERT_TRUE(city);
  // The counts must match exactly. Adding a car to the catalogue means adding both a garage place
  // and a dealer place to the city layout.
  EXPECT_EQ(city->PlacesOfKind(place::GARAGE).size(), Cars().size());
  EXPECT_EQ(city->PlacesOfKind(place::DEALER).size(), Cars().size());
}

TEST_F(CatalogueTest, EveryTemplateTheCatalogueNamesExistsAndBuildsCleanly) {
  // Names are collected first and tried afterwards. Repeats are kept, so a template shared by
  // several cars is simply asked for again.
  std::vector<std::string> named;
  for (const Json& car : Cars()) {
    for (const char* field : {"gameModel", "templateName", "garageModel", "aiModel"}) {
      named.push_back(car[field]);
    }
    for (const char* list : {"wheelConfigs", "spoilersConfig", "hoodsConfig"}) {
      for (const Json& choice : car["tuning"][list]) {
        // An empty template is the "none" choice.
        if (!choice["template"].get<std::string>().empty()) {
          named.push_back(choice["template"]);
        }
      }
    }
  }
  ASSERT_FALSE(named.empty());
  for (const std::string& name : named) {
    // A new capture for each name ties a logged error or warning to the template that caused it.
    // Get is called within it, so messages from fetching the template count too.
    engine::LogCapture log;
    EXPECT_TRUE(engine::TemplateLibrary::Has(name)) << name;
    EXPECT_TRUE(engine::TemplateLibrary::Get(name)) << name;
    EXPECT_FALSE(log.Contains(engine::LogLevel::ERROR, "")) << name << " logged an error";
    EXPECT_FALSE(log.Contains(engine::LogLevel::WARNING, "")) << name << " logged a warning";
  }
}

TEST_F(CatalogueTest, EveryMaterialAndPictureTheCatalogueNamesExists) {
  const std::string_view pictures[] = {".png"};
  for (const Json& car : Cars()) {
    std::string id = car["id"];
    auto picture = [&](const Json& icon) {
      std::string name = icon;
      // An entry may go without a picture, so an empty name passes; any other name has to be
      // found.
      EXPECT_TRUE(name.empty() || engine::Resources::Find(name, pictures)) << id << ": " << name;
    };
    picture(car["icon"]);
    const Json& t = car["tuning"];
    std::string glass = t["glassTintConfig"]["material"];
    // Unlike the body colours below, the glass material has no exemption for an empty name: each
    // car must name one that exists.
    EXPECT_TRUE(ContentMaterials::Has(glass)) << id << ": " << glass;
    for (const Json& colour : t["chasisColors"]) {
      std::string material = colour["material"];
      EXPECT_TRUE(material.empty() || ContentMaterials::Has(material)) << id << ": " << material;
    }
    // Walks whatever arrays the tuning object holds instead of a fixed list, so a new list of
    // choices is covered without a change here. Every element of such an array must be an object
    // with an icon key; values that are not arrays are passed over.
    for (auto it = t.begin(); it != t.end(); ++it) {
      if (it.value().is_array()) {
        for (const Json& choice : it.value()) {
          picture(choice["icon"]);
        }
      }
    }
  }
}

}  // namespace
}  // namespace content::testing
