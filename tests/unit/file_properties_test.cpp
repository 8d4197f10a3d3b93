// The file list's "Свойства": the size rules and the attributes of this system.
#include "services/file_properties.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/recording_prompter.h"
#include "support/temp_dir.h"

namespace {

using testsupport::TempDir;

// The text after the size: the attributes as marked.
std::string Attributes(const char* readOnly, const char* hidden, const char* system,
                       const char* archive) {
  // Builds the attribute block that follows the size line. Every space and the "\n\r\r" must match
  // the program's text byte for byte. Each argument is the mark for one attribute, "[X]" or "[ ]",
  // in the order read-only, hidden, system, archive.
  return std::string("\n\r\r                Атрибуты файла: \n \n") + readOnly +
         " Только для чтения    " + hidden + " Скрытый\n" + system + " Системный                " +
         archive + " Архивный";
}

// Up to 1024 bytes the size is shown in bytes. Above that it is in Кб up to and including 1048576,
// and in Мб beyond, with no larger unit: 3 << 40 gives 3145728 Мб. Fractions are rounded up to two
// places: 1025 / 1024 ≈ 1.001 reads 1.01, and 1047553 / 1024 ≈ 1023.001 reads 1023.01. Trailing
// zeros are dropped, so 1536 reads 1,5 and 2048 reads 2.
TEST(FileProperties, SizeText) {
  struct Case {
    uint64_t size;
    const char* separator;
    const char* text;
  };
  const Case cases[] = {
      {0, ".", "Размер: 0 байт"},
      {1024, ".", "Размер: 1024 байт"},
      {1025, ".", "Размер: 1.01 Кб"},
      {1025, ",", "Размер: 1,01 Кб"},
      {1536, ",", "Размер: 1,5 Кб"},
      {2048, ".", "Размер: 2 Кб"},
      {1047553, ".", "Размер: 1023.01 Кб"},
      {1048576, ".", "Размер: 1024 Кб"},
      {1048577, ",", "Размер: 1,01 Мб"},
      {5 * 1048576 + 524288, ".", "Размер: 5.5 Мб"},
      {uint64_t{3} << 40, ".", "Размер: 3145728 Мб"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SizeText(c.size, c.separator), c.text) << c.size << " " << c.separator;
}

// The separator follows the locale name: ru_RU and de_DE give a comma, en_US a point.
TEST(FileProperties, TheSeparatorIsTheLocales) {
  EXPECT_EQ(DecimalSeparatorOf("ru_RU"), ",");
  EXPECT_EQ(DecimalSeparatorOf("de_DE"), ",");
  EXPECT_EQ(DecimalSeparatorOf("en_US"), ".");
  EXPECT_EQ(SizeText(1025, DecimalSeparatorOf("ru_RU")), "Размер: 1,01 Кб");
}

// The four booleans are in the same order as the marks, and each row sets just the attributes it
// marks. The fixed size of 7 checks that the size line and the block are joined with nothing
// between them.
TEST(FileProperties, TheMarksFollowTheAttributes) {
  struct Case {
    FileAttributes attributes;
    std::string text;
  };
  const Case cases[] = {
      {{false, false, false, false}, Attributes("[ ]", "[ ]", "[ ]", "[ ]")},
      {{true, false, false, false}, Attributes("[X]", "[ ]", "[ ]", "[ ]")},
      {{false, true, false, false}, Attributes("[ ]", "[X]", "[ ]", "[ ]")},
      {{false, false, true, true}, Attributes("[ ]", "[ ]", "[X]", "[X]")},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FilePropertiesText(7, c.attributes, "."), "Размер: 7 байт" + c.text);
}

// Here the marks come from the real file. A leading dot marks the file hidden, and read-only
// follows whether the user may write it, so the same 0444 file is marked for an ordinary user but
// not for root.
TEST(FileProperties, AFileOfThisSystem) {
  TempDir dir;
  const std::string plain = dir.Write("game.w3g", testsupport::Bytes(1025, 1));
  const std::string hidden = dir.Write(".game.w3g", testsupport::Bytes(3, 1));
  EXPECT_EQ(FilePropertiesText(plain, ","),
            "Размер: 1,01 Кб" + Attributes("[ ]", "[ ]", "[ ]", "[ ]"));
  EXPECT_EQ(FilePropertiesText(hidden, "."),
            "Размер: 3 байт" + Attributes("[ ]", "[X]", "[ ]", "[ ]"));
  // Root may write to any file; another user may not write to one without the permission.
  chmod(plain.c_str(), 0444);
  EXPECT_EQ(FilePropertiesText(plain, ","),
            "Размер: 1,01 Кб" + Attributes(geteuid() == 0 ? "[ ]" : "[X]", "[ ]", "[ ]", "[ ]"));
}

// A shown file asks the prompter once, with the caption and the same text FilePropertiesText
// builds. A missing name, a FIFO and a folder each return false without asking, so the count stays
// at 1.
TEST(FileProperties, TheBoxIsTitledAndNothingIsShownForWhatIsNoFile) {
  TempDir dir;
  testsupport::RecordingPrompter prompter;
  const std::string file = dir.Write("game.w3g", testsupport::Bytes(10, 1));
  EXPECT_TRUE(ShowFileProperties(prompter, file));
  ASSERT_EQ(prompter.asked.size(), 1u);
  EXPECT_EQ(prompter.asked[0].caption, "Свойства файла");
  EXPECT_EQ(prompter.asked[0].text, "Размер: 10 байт" + Attributes("[ ]", "[ ]", "[ ]", "[ ]"));

  const std::string pipe = dir.File("pipe.w3g");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
  for (const std::string& path : {dir.File("missing.w3g"), pipe, dir.path()}) {
    EXPECT_FALSE(ShowFileProperties(prompter, path)) << path;
  }
  EXPECT_EQ(prompter.asked.size(), 1u);
}

}  // namespace
