#pragma once

#include <string>
#include <string_view>

// The language of the program's texts. The texts are written in Russian; the English ones come
// from a Qt translation file in the program's "translations" folder, installed once at start.

// Marks a text for the translation tools where it is written (a table, a constant), when it is
// translated where it is shown. Qt defines the same.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, x) x
#endif

enum class ProgramLanguage { Russian, English };

// The configuration key and its values; the environment variable that overrides it for one run.
inline constexpr char kLanguageKey[] = "Language";
inline constexpr char kLanguageAuto[] = "auto";
inline constexpr char kLanguageRussian[] = "ru";
inline constexpr char kLanguageEnglish[] = "en";
inline constexpr char kLanguageEnvironment[] = "QUORVEL_LANGUAGE";

inline constexpr char kTranslationsFolderName[] = "translations";

// The language to show: `environment` when it is "ru", "en" or "auto", else `setting`; "ru" and
// "en" name theirs, "auto" and any other value follow `systemLocale` (a locale name such as
// "ru_RU" or "en_GB.UTF-8"): Russian for a Russian locale, English otherwise.
ProgramLanguage ChooseLanguage(std::string_view setting, std::string_view environment,
                               std::string_view systemLocale);

// The Language value of the configuration file at `iniPath`; "auto" when it has none.
std::string ReadLanguageSetting(const std::string& iniPath);

// The translation file of `language` in `programFolderSlash` (ending in '/'); empty for Russian,
// which needs none.
std::string TranslationFile(const std::string& programFolderSlash, ProgramLanguage language);

// Puts the translation of `language` on the running application (a QCoreApplication must exist)
// and makes it the current language. False, with Russian kept, when the file of English cannot
// be loaded. Russian removes an installed translation and puts Qt's own Russian texts (qtbase_ru
// of the system's Qt translations) on, when the system has them.
bool InstallTranslation(ProgramLanguage language, const std::string& programFolderSlash);

// The language installed last (Russian until a translation is installed).
ProgramLanguage CurrentLanguage();

// The text `source` of `context` in the current language, as UTF-8: code that is no Qt object
// translates with it (the translation tools know it as QCoreApplication::translate).
std::string TrText(const char* context, const char* source);
