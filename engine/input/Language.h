// The languages the engine can name, with their text names ("English", "ChineseSimplified"),
// the way they are stored and shown. Parsing is exact on the text name; anything else is
// UNKNOWN. FromLocale reads a POSIX locale value such as "de_DE.UTF-8".
#pragma once

#include <string_view>

namespace engine {

enum class Language {
  AFRIKAANS,
  ARABIC,
  BASQUE,
  BELARUSIAN,
  BULGARIAN,
  CATALAN,
  CHINESE_SIMPLIFIED,
  CHINESE_TRADITIONAL,
  CZECH,
  DANISH,
  DUTCH,
  ENGLISH,
  ESTONIAN,
  FAROESE,
  FINNISH,
  FRENCH,
  GERMAN,
  GREEK,
  HEBREW,
  HINDI,
  HUNGARIAN,
  ICELANDIC,
  INDONESIAN,
  ITALIAN,
  JAPANESE,
  KOREAN,
  LATVIAN,
  LITHUANIAN,
  NORWEGIAN,
  POLISH,
  PORTUGUESE,
  ROMANIAN,
  RUSSIAN,
  SERBO_CROATIAN,
  SLOVAK,
  SLOVENIAN,
  SPANISH,
  SWEDISH,
  THAI,
  TURKISH,
  UKRAINIAN,
  VIETNAMESE,
  UNKNOWN,
};

// "English" for ENGLISH; "Unknown" for UNKNOWN.
std::string_view LanguageName(Language language);
// The language whose text name is `name`, or UNKNOWN.
Language ParseLanguage(std::string_view name);
// The language of a locale value ("pt_BR.UTF-8", "zh_TW", "C"); UNKNOWN for "C", "POSIX" and
// languages the enumeration lacks.
Language LanguageFromLocale(std::string_view locale);

}  // namespace engine
