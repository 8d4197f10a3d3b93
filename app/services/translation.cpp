/*
 * Chooses the language of the program's texts and swaps the Qt translators of the running
 * application to match. ChooseLanguage and ReadLanguageSetting pick the language from the
 * environment, the configuration file and the system locale. InstallTranslation first removes
 * whatever translators it put on before, then either loads the English file from the translations
 * folder or puts on Qt's own Russian texts. The installed translators and the current language are
 * file-scope state: CurrentLanguage reads it, and TrText goes through QCoreApplication::translate,
 * so it depends on what was installed. InstallTranslation needs a QCoreApplication to exist.
 */
#include "translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QString>
#include <QTranslator>
#include <memory>

#include "settings/configuration.h"
#include "settings/ini_file.h"

namespace {

// Reset to Russian at every install and set to English only after its translator is installed, so
// it never names a language whose file failed.
ProgramLanguage g_current = ProgramLanguage::Russian;
// Owns the installed translator: Qt's installTranslator keeps only a pointer, so the object must
// live here as long as it is installed.
std::unique_ptr<QTranslator> g_translator;
// Qt's own texts (the buttons of its dialogs) in Russian, from the system's Qt translations.
std::unique_ptr<QTranslator> g_qtTranslator;

bool IsLanguageValue(std::string_view value) {
  return value == kLanguageAuto || value == kLanguageRussian || value == kLanguageEnglish;
}

// Puts Qt's own Russian texts on; without them the program runs on with Qt's texts in English.
void InstallQtRussian() {
  auto qtTranslator = std::make_unique<QTranslator>();
  // The translator is kept only when both load and install succeed; otherwise the unique_ptr
  // destroys it on return.
  if (qtTranslator->load(QStringLiteral("qtbase_ru"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
      QCoreApplication::installTranslator(qtTranslator.get())) {
    g_qtTranslator = std::move(qtTranslator);
  }
}

}  // namespace

ProgramLanguage ChooseLanguage(std::string_view setting, std::string_view environment,
                               std::string_view systemLocale) {
  // An unrecognised environment value such as "" or "fr" does not override: the setting is used
  // instead.
  const std::string_view chosen = IsLanguageValue(environment) ? environment : setting;
  if (chosen == kLanguageRussian) return ProgramLanguage::Russian;
  if (chosen == kLanguageEnglish) return ProgramLanguage::English;
  // "ru", "ru_RU", "ru_UA.UTF-8": the language is what comes before '_', '.' or '@'.
  const std::string_view language = systemLocale.substr(0, systemLocale.find_first_of("_.@"));
  return language == "ru" ? ProgramLanguage::Russian : ProgramLanguage::English;
}

std::string ReadLanguageSetting(const std::string& iniPath) {
  const IniFile file(iniPath);
  return file.Read(kConfigurationSection, kLanguageKey).value_or(kLanguageAuto);
}

std::string TranslationFile(const std::string& programFolderSlash, ProgramLanguage language) {
  if (language == ProgramLanguage::Russian) return {};
  // For "/opt/q/" this is "/opt/q/translations/quorvel_en.qm".
  return programFolderSlash + kTranslationsFolderName + "/quorvel_" + kLanguageEnglish + ".qm";
}

bool InstallTranslation(ProgramLanguage language, const std::string& programFolderSlash) {
  // Both translators come off first, so repeated calls never stack translators.
  if (g_translator) {
    QCoreApplication::removeTranslator(g_translator.get());
    g_translator.reset();
  }
  if (g_qtTranslator) {
    QCoreApplication::removeTranslator(g_qtTranslator.get());
    g_qtTranslator.reset();
  }
  g_current = ProgramLanguage::Russian;
  if (language == ProgramLanguage::Russian) {
    InstallQtRussian();
    return true;
  }
  auto translator = std::make_unique<QTranslator>();
  if (!translator->load(QString::fromStdString(TranslationFile(programFolderSlash, language))) ||
      !QCoreApplication::installTranslator(translator.get())) {
    // On failure the new translator is dropped, and the program goes on in Russian with Qt's
    // Russian texts.
    InstallQtRussian();
    return false;
  }
  g_translator = std::move(translator);
  g_current = language;
  return true;
}

ProgramLanguage CurrentLanguage() {
  return g_current;
}

std::string TrText(const char* context, const char* source) {
  // A source with no translation comes back unchanged.
  return QCoreApplication::translate(context, source).toStdString();
}
