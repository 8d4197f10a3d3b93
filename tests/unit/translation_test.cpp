#include "services/translation.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>

#include "support/core_application.h"
#include "support/temp_dir.h"

namespace {

TEST(Translation, TheEnvironmentOverridesTheSettingWhichOverridesTheSystem) {
  struct Case {
    const char* setting;
    const char* environment;
    const char* locale;
    ProgramLanguage expected;
  };
  const Case cases[] = {
      {"auto", "", "ru_RU.UTF-8", ProgramLanguage::Russian},
      {"auto", "", "ru", ProgramLanguage::Russian},
      {"auto", "", "en_GB.UTF-8", ProgramLanguage::English},
      {"auto", "", "C", ProgramLanguage::English},
      // "rus" or "ru-ish" names are no Russian locale.
      {"auto", "", "rus_XX", ProgramLanguage::English},
      {"en", "", "ru_RU", ProgramLanguage::English},
      {"ru", "", "de_DE", ProgramLanguage::Russian},
      // A value of no language is "auto".
      {"fr", "", "ru_UA", ProgramLanguage::Russian},
      {"", "", "de_DE", ProgramLanguage::English},
      {"ru", "en", "ru_RU", ProgramLanguage::English},
      {"en", "ru", "en_US", ProgramLanguage::Russian},
      {"en", "auto", "ru_RU", ProgramLanguage::Russian},
      // An environment value of no language leaves the setting in force.
      {"ru", "english", "en_US", ProgramLanguage::Russian},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChooseLanguage(c.setting, c.environment, c.locale), c.expected)
        << c.setting << " / " << c.environment << " / " << c.locale;
  }
}

testsupport::Bytes BytesOf(const std::string& text) {
  return testsupport::Bytes(text.begin(), text.end());
}

TEST(Translation, TheSettingIsReadFromTheConfigurationFile) {
  testsupport::TempDir dir;
  EXPECT_EQ(ReadLanguageSetting(dir.File("missing.ini")), "auto");
  EXPECT_EQ(ReadLanguageSetting(dir.Write("a.ini", BytesOf("[Quorvel]\nSkinName=X\n"))), "auto");
  EXPECT_EQ(ReadLanguageSetting(dir.Write("b.ini", BytesOf("[Quorvel]\nLanguage=en\n"))), "en");
  EXPECT_EQ(ReadLanguageSetting(dir.Write("c.ini", BytesOf("[Other]\nLanguage=en\n"))), "auto");
}

TEST(Translation, OnlyEnglishHasATranslationFile) {
  EXPECT_EQ(TranslationFile("/opt/q/", ProgramLanguage::English),
            "/opt/q/translations/quorvel_en.qm");
  EXPECT_EQ(TranslationFile("/opt/q/", ProgramLanguage::Russian), "");
}

// Qt's own texts (the buttons of its dialogs) come in Russian from Qt's translation of the
// system; a system without it keeps them in English.
TEST(Translation, RussianTranslatesQtsOwnTexts) {
  const QString qtRussian = QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_ru.qm";
  if (!QFileInfo(qtRussian).isFile()) GTEST_SKIP() << "no " << qtRussian.toStdString();
  testsupport::StartCoreApplication();
  ASSERT_TRUE(InstallTranslation(ProgramLanguage::Russian, {}));
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel").toStdString(), "Отмена");
  // English takes Qt's Russian away again.
  ASSERT_TRUE(InstallTranslation(ProgramLanguage::English, std::string(QUORVEL_PROGRAM_DIR) + "/"));
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel").toStdString(), "Cancel");
  ASSERT_TRUE(InstallTranslation(ProgramLanguage::Russian, {}));
}

}  // namespace
