// The export of a replay's action texts to a text file.
#include "services/action_export.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "support/file_size_limit.h"
#include "support/sample_replay.h"
#include "support/services_fixture.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Bytes;
using testsupport::ReadText;

constexpr char kHeader[] =
    "Actions of replay Alder (Hum)-vs-Brisk (Orc)_(2)EchoIsles.w3g\r\nGenereted by Quorvel\r\n\r\n";

class ActionExportTest : public testsupport::ServicesTest {
 protected:
  void SetUp() override {
    testsupport::ServicesTest::SetUp();
    main_.Property->Quorvel_Template = "{Players}_{Map}";
    ASSERT_TRUE(FullOpen(main_, dir_.Write("sample.w3g", testsupport::SampleReplay())));
  }
  // The texts of the held result, each with "\r\n".
  std::string Texts() const {
    std::string texts;
    for (const TextNode* node = main_.Info->Texts; node != nullptr; node = node->Next)
      texts += std::string(node->Text) + "\r\n";
    return texts;
  }
};

TEST_F(ActionExportTest, TheHeaderNamesTheReplayThenEveryTextFollows) {
  // An older, longer file is emptied first.
  const std::string out = dir_.Write("actions.txt", Bytes(20000, 'x'));
  ASSERT_TRUE(ExportActions(main_, out));
  const std::string text = ReadText(out);
  const std::string texts = Texts();
  EXPECT_EQ(text, kHeader + texts);
  EXPECT_NE(texts.find("Chat (to all): 'gl hf'.\r\n"), std::string::npos);
}

TEST_F(ActionExportTest, TextsOfAResultALaterParseReplacedAreNotWritten) {
  const std::unique_ptr<TQuorvel_Is_Here> other = CreatePrivateContext(main_);
  ASSERT_TRUE(QuickOpen(*other, dir_.File("sample.w3g")));
  const std::string out = dir_.File("actions.txt");
  ASSERT_TRUE(ExportActions(main_, out));
  // The map went with the result; what the context derived itself stays.
  EXPECT_EQ(ReadText(out),
            "Actions of replay Alder (Hum)-vs-Brisk (Orc)_.w3g\r\nGenereted by Quorvel\r\n\r\n");
}

TEST_F(ActionExportTest, WhatCannotBeWrittenIsRefused) {
  const std::string pipe = dir_.File("pipe.txt");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);  // no reader: an open for writing would wait
  for (const std::string& path : {dir_.path(), pipe, dir_.File("missing/actions.txt")})
    EXPECT_FALSE(ExportActions(main_, path)) << path;
  EXPECT_FALSE(ExportActions(main_, "/dev/full"));
}

TEST_F(ActionExportTest, AnExportCutShortLeavesTheChosenFileAsItWas) {
  const std::string old = "the export before\r\n";
  const std::string out = dir_.Write("actions.txt", Bytes(old.begin(), old.end()));
  {
    const testsupport::FileSizeLimit limit(64);
    ASSERT_TRUE(limit.set());
    EXPECT_FALSE(ExportActions(main_, out));
  }
  EXPECT_EQ(ReadText(out), old);
  // Nothing of the failed export stays beside it.
  for (const fs::directory_entry& entry : fs::directory_iterator(dir_.path())) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name == "actions.txt" || !name.starts_with("actions.txt")) << name;
  }
}

}  // namespace
