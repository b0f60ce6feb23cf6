/*
 * Maps languages to and from their text names and picks one from a locale value, all over the
 * LANGUAGES table. LanguageName and ParseLanguage scan it by enumerator and by name.
 * LanguageFromLocale lowercases the part before the codeset or modifier, splits it into language
 * and territory, settles the codes that need their own rule, and searches the isoCode column last.
 */
#include "engine/input/Language.h"

#include <array>
#include <cctype>
#include <string>

namespace engine {

namespace {

struct LanguageInfo {
  Language language;
  std::string_view name;
  std::string_view isoCode;  // ISO 639-1
};

// The size must match the number of rows: one row too many fails to compile, while too large a
// size appends zeroed rows that carry the first enumerator, AFRIKAANS.
constexpr std::array<LanguageInfo, 43> LANGUAGES = {{
    {Language::AFRIKAANS, "Afrikaans", "af"},
    {Language::ARABIC, "Arabic", "ar"},
    {Language::BASQUE, "Basque", "eu"},
    {Language::BELARUSIAN, "Belarusian", "be"},
    {Language::BULGARIAN, "Bulgarian", "bg"},
    {Language::CATALAN, "Catalan", "ca"},
    {Language::CHINESE_SIMPLIFIED, "ChineseSimplified", "zh"},
    {Language::CHINESE_TRADITIONAL, "ChineseTraditional", ""},
    {Language::CZECH, "Czech", "cs"},
    {Language::DANISH, "Danish", "da"},
    {Language::DUTCH, "Dutch", "nl"},
    {Language::ENGLISH, "English", "en"},
    {Language::ESTONIAN, "Estonian", "et"},
    {Language::FAROESE, "Faroese", "fo"},
    {Language::FINNISH, "Finnish", "fi"},
    {Language::FRENCH, "French", "fr"},
    {Language::GERMAN, "German", "de"},
    {Language::GREEK, "Greek", "el"},
    {Language::HEBREW, "Hebrew", "he"},
    {Language::HINDI, "Hindi", "hi"},
    {Language::HUNGARIAN, "Hungarian", "hu"},
    {Language::ICELANDIC, "Icelandic", "is"},
    {Language::INDONESIAN, "Indonesian", "id"},
    {Language::ITALIAN, "Italian", "it"},
    {Language::JAPANESE, "Japanese", "ja"},
    {Language::KOREAN, "Korean", "ko"},
    {Language::LATVIAN, "Latvian", "lv"},
    {Language::LITHUANIAN, "Lithuanian", "lt"},
    {Language::NORWEGIAN, "Norwegian", "no"},
    {Language::POLISH, "Polish", "pl"},
    {Language::PORTUGUESE, "Portuguese", "pt"},
    {Language::ROMANIAN, "Romanian", "ro"},
    {Language::RUSSIAN, "Russian", "ru"},
    {Language::SERBO_CROATIAN, "SerboCroatian", "sh"},
    {Language::SLOVAK, "Slovak", "sk"},
    {Language::SLOVENIAN, "Slovenian", "sl"},
    {Language::SPANISH, "Spanish", "es"},
    {Language::SWEDISH, "Swedish", "sv"},
    {Language::THAI, "Thai", "th"},
    {Language::TURKISH, "Turkish", "tr"},
    {Language::UKRAINIAN, "Ukrainian", "uk"},
    {Language::VIETNAMESE, "Vietnamese", "vi"},
    {Language::UNKNOWN, "Unknown", ""},
}};

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // bytes above 127 can be.
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return out;
}

}  // namespace

// The returned view points at a string literal, so it stays valid for the whole run.
std::string_view LanguageName(Language language) {
  for (const LanguageInfo& info : LANGUAGES) {
    if (info.language == language) {
      return info.name;
    }
  }
  return "Unknown";
}

Language ParseLanguage(std::string_view name) {
  for (const LanguageInfo& info : LANGUAGES) {
    if (info.name == name) {
      return info.language;
    }
  }
  return Language::UNKNOWN;
}

Language LanguageFromLocale(std::string_view locale) {
  // language[_territory][.codeset][@modifier]
  std::string value = Lower(locale.substr(0, locale.find_first_of(".@")));
  // "pt_BR.UTF-8" has become "pt_br" by now and splits into "pt" and "br"; without an underscore
  // the whole value is the code.
  std::string code = value.substr(0, value.find('_'));
  std::string territory = value.find('_') == std::string::npos ? "" : value.substr(code.size() + 1);
  // The script follows from the territory, so "zh_TW" is traditional, while "zh_CN" and a bare
  // "zh" are simplified.
  if (code == "zh") {
    bool traditional = territory == "tw" || territory == "hk" || territory == "mo";
    return traditional ? Language::CHINESE_TRADITIONAL : Language::CHINESE_SIMPLIFIED;
  }
  // Norwegian comes as "nb" or "nn" as often as "no"; Serbian and Croatian share one entry.
  if (code == "nb" || code == "nn") {
    return Language::NORWEGIAN;
  }
  // "bs" (Bosnian) shares the entry too. The table row only knows "sh", so the search below would
  // miss these three.
  if (code == "sr" || code == "hr" || code == "bs") {
    return Language::SERBO_CROATIAN;
  }
  // "iw" is the older code for Hebrew; the table lists "he".
  if (code == "iw") {
    return Language::HEBREW;
  }
  // Input that is empty or starts with "_", "." or "@" leaves no code to search for.
  if (code.empty()) {
    return Language::UNKNOWN;
  }
  for (const LanguageInfo& info : LANGUAGES) {
    if (info.isoCode == code) {
      return info.language;
    }
  }
  return Language::UNKNOWN;
}

}  // namespace engine
