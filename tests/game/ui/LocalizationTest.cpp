/*
 * Checks the path from a language choice to the texts on screen. The language comes from the
 * stored preference, then the device, then the default of the settings; the manager loads that
 * language's table, and labels look up their identifiers in it when they are enabled or the
 * language changes. The drop-down feeds a choice into the same path, and format texts put an
 * argument into a looked-up string. A test that rewrites or removes the settings file calls Forget
 * before the settings are read again.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"
#include "game/ui/ILocalizationManager.h"
#include "game/ui/LanguageDropDown.h"
#include "game/ui/LocalizationSettings.h"
#include "game/ui/LocalizedFormatText.h"
#include "game/ui/TextLocalizableEntity.h"
#include "game/ui/TextLocalizationManager.h"
#include "tests/game/ui/LocalizationFixture.h"

namespace game {
namespace {

using engine::Language;
using testing::LocalizationFixture;

// The fallback text is no language name, so a comparison with one fails when nothing was stored.
std::string Stored() {
  return engine::Prefs::Current()->GetString(ILocalizationManager::LANGUAGE_KEY, "<none>");
}

class LocalizationTest : public LocalizationFixture {
 protected:
  TextLocalizationManager& AddManager() {
    return world.Create("Localization").AddComponent<TextLocalizationManager>();
  }
  // Enables the label last, so that its identifier is set when it first looks itself up. The text
  // "authored" shows afterwards whether the label was filled or left alone.
  engine::Text& AddLabel(const std::string& name, const std::string& id) {
    engine::SceneObject& o = world.Create(name);
    o.SetActive(false);
    engine::Text& text = o.AddComponent<engine::Text>();
    text.text = "authored";
    o.AddComponent<TextLocalizableEntity>().ID = id;
    o.SetActive(true);
    return text;
  }

  engine::testing::HeadlessWorld world;
};

struct LanguageCase {
  const char* what;
  const char* stored;  // null: nothing stored
  Language device;
  Language expected;
  // True when a stored text had to be passed over; a missing one or an unoffered device language
  // gives no such warning.
  bool logsBadStoredValue;
};

class UserLanguageTest : public LocalizationTest,
                         public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(UserLanguageTest, FollowsStoredThenDeviceThenDefaultAndStoresTheChoice) {
  const LanguageCase& c = GetParam();
  if (c.stored != nullptr) {
    engine::Prefs::Current()->SetString(ILocalizationManager::LANGUAGE_KEY, c.stored);
  }
  engine::Application::SetSystemLanguageOverride(c.device);
  engine::LogCapture log;
  EXPECT_EQ(ILocalizationManager::UserLanguage(), c.expected) << c.what;
  // The result is written back even when it came from the device or the default, so a stored
  // "Klingon" on a German device becomes "German".
  EXPECT_EQ(Stored(), engine::LanguageName(c.expected)) << c.what;
  EXPECT_EQ(log.Contains(engine::LogLevel::WARNING, "is not an offered language"),
            c.logsBadStoredValue)
      << c.what;
}

// In the last row the stored and the device language are both French, a known language that is not
// offered. Both are passed over and the default, English, remains.
INSTANTIATE_TEST_SUITE_P(
    Chain, UserLanguageTest,
    ::testing::Values(
        LanguageCase{"stored choice wins", "Russian", Language::GERMAN, Language::RUSSIAN, false},
        LanguageCase{"offered device language", nullptr, Language::GERMAN, Language::GERMAN, false},
        LanguageCase{"device language not offered", nullptr, Language::FRENCH, Language::ENGLISH,
                     false},
        LanguageCase{"unknown device language", nullptr, Language::UNKNOWN, Language::ENGLISH,
                     false},
        LanguageCase{"stored text is no language", "Klingon", Language::GERMAN, Language::GERMAN,
                     true},
        LanguageCase{"stored language no longer offered", "French", Language::FRENCH,
                     Language::ENGLISH, true}));

TEST_F(LocalizationTest, DefaultLanguageOfTheSettingsIsTheFallback) {
  // French is missing from this list, so the choice falls through to the default. That is Russian
  // here, to tell it from the English used without settings.
  Write("Settings.json", R"({"defaultLanguage": "Russian", "LanguageStates": [
      {"name": "English", "language": "English"}, {"name": "Русский", "language": "Russian"}]})");
  LocalizationSettings::Forget();
  engine::Application::SetSystemLanguageOverride(Language::FRENCH);
  EXPECT_EQ(ILocalizationManager::UserLanguage(), Language::RUSSIAN);
  EXPECT_EQ(Stored(), "Russian");
}

TEST_F(LocalizationTest, MissingSettingsKeepEnglishAndAnyValidStoredChoice) {
  Remove("Settings.json");
  LocalizationSettings::Forget();
  const LocalizationSettings& settings = LocalizationSettings::Get();
  EXPECT_EQ(settings.defaultLanguage, Language::ENGLISH);
  EXPECT_TRUE(settings.LanguageStates.empty());
  // An empty list of states does not mean that nothing is allowed: with no list to check against,
  // a stored German is accepted.
  engine::Prefs::Current()->SetString(ILocalizationManager::LANGUAGE_KEY, "German");
  EXPECT_EQ(ILocalizationManager::UserLanguage(), Language::GERMAN)
      << "a choice is not overwritten because the asset is gone";
}

TEST_F(LocalizationTest, SettingsSkipStatesWithUnknownLanguages) {
  engine::LogCapture log;
  LocalizationSettings settings = LocalizationSettings::FromJson(
      nlohmann::ordered_json::parse(R"({"defaultLanguage": "Elvish", "LanguageStates": [
          {"name": "English", "language": "English"}, {"name": "?", "language": "Elvish"},
          {"name": "Deutsch", "language": "German"}]})"),
      "Settings");
  EXPECT_EQ(settings.defaultLanguage, Language::ENGLISH);
  EXPECT_EQ(settings.Languages(), (std::vector<Language>{Language::ENGLISH, Language::GERMAN}));
  // The log names an entry by its place in the file's array, counted from 0 before anything is
  // dropped, so the unknown one is number 1.
  EXPECT_TRUE(log.Contains("LanguageStates[1]"));
  EXPECT_TRUE(log.Contains("defaultLanguage 'Elvish'"));
}

TEST_F(LocalizationTest, LooksEntriesUpByIdentifierInTheCurrentTable) {
  engine::Application::SetSystemLanguageOverride(Language::GERMAN);
  TextLocalizationManager& manager = AddManager();
  ASSERT_TRUE(manager.HasData());
  EXPECT_EQ(manager.GetValue("hello"), "Hallo");
  EXPECT_EQ(manager.GetValue("missing"), std::nullopt);
}

TEST_F(LocalizationTest, IdentifiersWithQuotesAreLookedUpNotSpliced) {
  TextLocalizationManager& manager = AddManager();
  engine::LogCapture log;
  EXPECT_EQ(manager.GetValue("it's"), "quoted");
  // Spliced into a query between single quotes, this text would make the condition true for each
  // entry; as a plain identifier it matches nothing.
  EXPECT_EQ(manager.GetValue("x' or '1'='1"), std::nullopt);
  EXPECT_FALSE(log.Contains(engine::LogLevel::ERROR, "XPath"));
}

TEST_F(LocalizationTest, WithoutATableLookupsLogTheErrorAndGiveNone) {
  // The table has to go before the manager is added, since the manager loads it on being enabled.
  Remove("English/Data.xml");
  engine::LogCapture log;
  TextLocalizationManager& manager = AddManager();
  EXPECT_FALSE(manager.HasData());
  EXPECT_TRUE(log.Contains("English/Data")) << "the missing table is named";
  EXPECT_EQ(manager.GetValue("hello"), std::nullopt);
  EXPECT_TRUE(log.Contains(engine::LogLevel::ERROR,
                           "LocalizationData has not been initialized! Call Create method first."));

  // Every label asks in every refresh: the error repeats at most once in its interval.
  log.Clear();
  for (int i = 0; i < 500; ++i) {
    manager.GetValue("hello");
  }
  // Without a limit the loop would write 500 lines. None at all is accepted too, because the
  // lookup before the loop may have started the interval.
  EXPECT_LE(log.Lines().size(), 1u);
}

TEST_F(LocalizationTest, AMalformedTableIsNoTable) {
  // The text element has no end tag, so parsing fails and no part of the table is used.
  Write("English/Data.xml", R"(<data><text id="hello">Hello</data>)");
  engine::LogCapture log;
  TextLocalizationManager& manager = AddManager();
  EXPECT_FALSE(manager.HasData());
  EXPECT_TRUE(log.Contains("Data.xml")) << "the table and the parse error are logged";
}

TEST_F(LocalizationTest, AnEmptyTableLoadsAndHoldsNothing) {
  Write("English/Data.xml", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<data />");
  TextLocalizationManager& manager = AddManager();
  ASSERT_TRUE(manager.HasData());
  EXPECT_EQ(manager.GetValue("hello"), std::nullopt);
  // The entries become: first; then second, first, as the new one goes in front; then the same
  // order with first changed to "one". A replacement therefore keeps its place and adds no
  // duplicate.
  manager.AddValue("first", "1");
  manager.AddValue("second", "2");
  manager.AddValue("first", "one");
  EXPECT_EQ(manager.GetValue("first"), "one") << "adding replaces an existing entry";
  std::vector<engine::XmlNode> entries = manager.Data()->SelectFirst("data")->Children();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].Attribute("id"), "second") << "new entries go first once there are some";
  EXPECT_TRUE(manager.RemoveValue("first"));
  EXPECT_FALSE(manager.RemoveValue("first"));
  EXPECT_EQ(manager.GetValue("first"), std::nullopt);
}

TEST_F(LocalizationTest, LabelsFillThemselvesAndAMissingIdentifierEmptiesThem) {
  AddManager();
  // No manager is assigned to these labels by hand; they must find the enabled one themselves.
  engine::Text& hello = AddLabel("Hello", "hello");
  engine::Text& missing = AddLabel("Missing", "nothing-here");
  EXPECT_EQ(hello.text, "Hello");
  EXPECT_EQ(missing.text, "");
}

TEST_F(LocalizationTest, ALabelWithoutAManagerLogsTheError) {
  engine::LogCapture log;
  engine::Text& label = AddLabel("Title", "hello");
  EXPECT_EQ(label.text, "authored");
  EXPECT_TRUE(log.Contains(engine::LogLevel::ERROR,
                           "LocalizableEntity - Title : LocalizationManager is not assigned!"));
}

TEST_F(LocalizationTest, ALabelEnabledBeforeItsManagerFillsWhenTheManagerIsEnabled) {
  engine::SceneObject& holder = world.Create("Localization");
  holder.SetActive(false);
  TextLocalizationManager& manager = holder.AddComponent<TextLocalizationManager>();
  engine::Text& label = AddLabel("Hello", "hello");
  label.Owner().GetComponent<TextLocalizableEntity>()->manager = &manager;
  // AddLabel has already enabled the label, so it is switched off and on again to make it ask the
  // manager it now has.
  label.Owner().SetActive(false);
  label.Owner().SetActive(true);
  EXPECT_EQ(label.text, "authored") << "the manager has no table before it is created";
  holder.SetActive(true);
  EXPECT_EQ(label.text, "Hello");
}

TEST_F(LocalizationTest, SwitchingLanguageRefreshesEveryEnabledLabelAtOnce) {
  TextLocalizationManager& manager = AddManager();
  engine::Text& hello = AddLabel("Hello", "hello");
  engine::Text& pause = AddLabel("Pause", "pause");
  engine::Text& hidden = AddLabel("Hidden", "hello");
  // Switched off after it took the English text, so an outdated "Hello" is what it must still hold
  // after the switch.
  hidden.Owner().SetActive(false);
  std::vector<Language> updates;
  manager.onLanguageUpdated.AddListener([&](Language l) { updates.push_back(l); });

  ILocalizationManager::SetUserLanguage(Language::RUSSIAN);
  EXPECT_EQ(Stored(), "Russian");
  EXPECT_EQ(hello.text, "Привет");
  EXPECT_EQ(pause.text, "Пауза");
  EXPECT_EQ(hidden.text, "Hello") << "a disabled label does not listen";
  EXPECT_EQ(updates, std::vector<Language>{Language::RUSSIAN});

  hidden.Owner().SetActive(true);
  EXPECT_EQ(hidden.text, "Привет") << "it catches up when enabled";
}

TEST_F(LocalizationTest, ALanguageWithoutATableLeavesLabelsAndLogsOnApply) {
  AddManager();
  engine::Text& hello = AddLabel("Hello", "hello");
  // Removed after the label took its English text, so the switch itself is what fails. The label
  // then keeps its old words and does not go blank as it would for an identifier the table lacks.
  Remove("German/Data.xml");
  engine::LogCapture log;
  ILocalizationManager::SetUserLanguage(Language::GERMAN);
  EXPECT_EQ(hello.text, "Hello");
  EXPECT_TRUE(log.Contains(
      "LocalizableEntity - Hello : LocalizationManager is not assigned or not available."));
}

class LanguageDropDownTest : public LocalizationTest {
 protected:
  // The object is left inactive: the list is filled on enabling, and a test may have to store a
  // language or change the settings before that.
  void SetUp() override {
    LocalizationTest::SetUp();
    engine::SceneObject& o = world.Create("Languages");
    o.SetActive(false);
    dropdown = &o.AddComponent<engine::Dropdown>();
    o.AddComponent<LanguageDropDown>();
  }
  engine::Dropdown* dropdown = nullptr;
};

TEST_F(LanguageDropDownTest, ListsTheOfferedLanguagesWithTheCurrentOneChosen) {
  engine::Prefs::Current()->SetString(ILocalizationManager::LANGUAGE_KEY, "Russian");
  dropdown->Owner().SetActive(true);
  ASSERT_EQ(dropdown->Options().size(), 3u);
  EXPECT_EQ(dropdown->Options()[1].text, "Deutsch");
  // The options follow the order of the settings, so Russian is the third, index 2.
  EXPECT_EQ(dropdown->Value(), 2);
  dropdown->Owner().SetActive(false);
  EXPECT_TRUE(dropdown->Options().empty()) << "options are cleared when disabled";
  dropdown->Owner().SetActive(true);
  EXPECT_EQ(dropdown->Options().size(), 3u) << "and not doubled when enabled again";
}

TEST_F(LanguageDropDownTest, ChoosingAnEntrySwitchesTheLanguageAndTheLabels) {
  AddManager();
  engine::Text& hello = AddLabel("Hello", "hello");
  dropdown->Owner().SetActive(true);
  EXPECT_EQ(dropdown->Value(), 0);
  // Setting the value is enough to run the whole switch: index 1 is German, which is stored and
  // reaches the labels.
  dropdown->SetValue(1);
  EXPECT_EQ(Stored(), "German");
  EXPECT_EQ(hello.text, "Hallo");
}

TEST_F(LanguageDropDownTest, ADefaultLanguageNotOfferedChoosesNothing) {
  Write("Settings.json", R"({"defaultLanguage": "French", "LanguageStates": [
      {"name": "English", "language": "English"}, {"name": "Deutsch", "language": "German"}]})");
  LocalizationSettings::Forget();
  // Neither Russian nor the default French is in the list. The default is not checked against the
  // list, so French is stored although no option stands for it.
  engine::Prefs::Current()->SetString(ILocalizationManager::LANGUAGE_KEY, "Russian");
  dropdown->Owner().SetActive(true);
  EXPECT_EQ(dropdown->Options().size(), 2u);
  EXPECT_EQ(Stored(), "French") << "the unusable choice fell back to the default";
}

struct FormatCase {
  const char* id;
  const char* expected;
  bool logs;
};

class LocalizedFormatTextTest : public LocalizationTest,
                                public ::testing::WithParamInterface<FormatCase> {};

TEST_P(LocalizedFormatTextTest, FormatsTheArgumentOrShowsItAlone) {
  AddManager();
  engine::SceneObject& o = world.Create("Distance");
  o.SetActive(false);
  o.AddComponent<engine::Text>();
  LocalizedFormatText& label = o.AddComponent<LocalizedFormatText>();
  label.formatId = GetParam().id;
  label.arg = "12";
  // Capturing starts before the label is enabled, because that is when it formats its text and may
  // warn.
  engine::LogCapture log;
  o.SetActive(true);
  EXPECT_EQ(o.GetComponent<engine::Text>()->text, GetParam().expected);
  EXPECT_EQ(log.Contains(engine::LogLevel::WARNING, "LocalizedFormatText - Distance"),
            GetParam().logs);
}

// An unknown identifier shows the bare argument silently, while a format that is refused shows it
// with a warning. A text with no item at all is valid and leaves the argument out.
INSTANTIATE_TEST_SUITE_P(Formats, LocalizedFormatTextTest,
                         ::testing::Values(FormatCase{"distance", "12 km", false},
                                           FormatCase{"missing", "12", false},
                                           FormatCase{"two", "12", true},
                                           FormatCase{"hello", "Hello", false}));

// Doubled braces are literal text, so "{{1}} {0}" uses argument 0 alone, while "{1}" asks for an
// argument that is not given. After the colon, digit patterns such as 00 or 0.0 pass; a letter
// code like N2 or a second decimal point does not.
TEST(LocalizedFormatTextRules, AcceptsOnlyWellFormedItemsOfArgumentZero) {
  struct Case {
    const char* format;
    bool ok;
  } cases[] = {{"{0}", true},     {"{0:00} s", true}, {"{0:0.0}", true},   {"{{1}} {0}", true},
               {"plain", true},   {"{1}", false},     {"{0", false},       {"}", false},
               {"{0:N2}", false}, {"{x}", false},     {"{0:0.0.0}", false}};
  for (const Case& c : cases) {
    EXPECT_EQ(LocalizedFormatText::TakesOneArgument(c.format), c.ok) << c.format;
  }
}

}  // namespace
}  // namespace game
