// Copy, cut, delete and paste of the file browser on a real folder.
#include "services/pending_file_operation.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "support/recording_prompter.h"
#include "support/temp_dir.h"

namespace {

using testsupport::Bytes;
using testsupport::ReadFile;
using testsupport::RecordingPrompter;
using testsupport::RecordingTrash;
using testsupport::TempDir;

namespace fs = std::filesystem;

class PendingFileOperationTest : public ::testing::Test {
 protected:
  PendingFileOperationTest() {
    // context_ keeps a pointer to prompter_. prompter_ is declared before context_, so it is
    // destroyed after it. Every message a test expects is read back from prompter_.asked.
    context_.Prompts = &prompter_;
    // A fresh property object gives each test the default settings; only the trash test turns
    // Quorvel_KOP3UHA on, and only on this object.
    context_.Property = std::make_shared<QUORVEL_PROPERTY>();
    // Both folders exist before every test, so a paste into "to" fails only where a case sets out
    // to make it fail.
    fs::create_directories(dir_.File("from"));
    fs::create_directories(dir_.File("to"));
  }

  TempDir dir_;
  RecordingPrompter prompter_;
  // trash_ records in trashed each path handed to it and declines the path when refuse is set. In
  // these tests DeleteAfterQuestion reaches it only with Quorvel_KOP3UHA set.
  RecordingTrash trash_;
  TQuorvel_Is_Here context_;
};

TEST_F(PendingFileOperationTest, PasteWithNothingMarkedDoesNothing) {
  const std::string there = dir_.Write("to/game.w3g", {1});
  // With no mark, PasteInto still records the folder in OpTarget, but it writes, replaces and asks
  // nothing. The existing file keeps its one byte, and the folder still holds exactly one entry.
  const FileOperationResult result = PasteInto(context_, dir_.File("to"));
  EXPECT_EQ(result.status, FileOperationStatus::NothingPending);
  EXPECT_EQ(context_.OpTarget, dir_.File("to"));
  EXPECT_EQ(ReadFile(there), (Bytes{1}));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_.File("to")), fs::directory_iterator()), 1);
  EXPECT_TRUE(prompter_.asked.empty());
}

TEST_F(PendingFileOperationTest, CopyAndCutPasteUnderTheFilesOwnName) {
  struct Case {
    const char* what;
    void (*mark)(TQuorvel_Is_Here&, const std::string&);
    int32_t code;
    bool sourceStays;
  };
  // Copy keeps the source and cut removes it. Both leave OpCode at their own code after the paste,
  // so the mark is still there for another paste.
  const Case cases[] = {{"copy", MarkForCopy, kOpCopy, true}, {"cut", MarkForMove, kOpMove, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The source is written again on each pass because the cut case removes it.
    const std::string source = dir_.Write("from/game.w3g", {1, 2, 3});
    c.mark(context_, source);
    EXPECT_EQ(context_.OpCode, c.code);
    EXPECT_EQ(context_.OpSource, source);
    const FileOperationResult result = PasteInto(context_, dir_.File("to"));
    EXPECT_EQ(result.status, FileOperationStatus::Done);
    // The target is the folder joined with the source's file name, so "from/game.w3g" pasted into
    // "to" lands at "to/game.w3g".
    EXPECT_EQ(result.target, dir_.File("to/game.w3g"));
    EXPECT_EQ(ReadFile(dir_.File("to/game.w3g")), (Bytes{1, 2, 3}));
    EXPECT_EQ(fs::exists(source), c.sourceStays);
    // The mark stays for another paste.
    EXPECT_EQ(context_.OpCode, c.code);
    // Removing the pasted file keeps the next case from finding an existing target and failing
    // with EEXIST.
    fs::remove(dir_.File("to/game.w3g"));
  }
  EXPECT_TRUE(prompter_.asked.empty());
}

TEST_F(PendingFileOperationTest, APasteNeverReplacesAFile) {
  struct Case {
    const char* what;
    void (*mark)(TQuorvel_Is_Here&, const std::string&);
  };
  const Case cases[] = {{"copy", MarkForCopy}, {"cut", MarkForMove}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string source = dir_.Write("from/game.w3g", {1, 2, 3});
    const std::string there = dir_.Write("to/game.w3g", {9});
    c.mark(context_, source);
    // Clearing OpFailIfExists changes nothing: PasteInto refuses an existing target either way and
    // touches neither file.
    context_.OpFailIfExists = false;  // whatever the flag says
    const FileOperationResult result = PasteInto(context_, dir_.File("to"));
    EXPECT_EQ(result.status, FileOperationStatus::Failed);
    EXPECT_EQ(result.error, EEXIST);
    EXPECT_EQ(ReadFile(there), (Bytes{9}));
    EXPECT_EQ(ReadFile(source), (Bytes{1, 2, 3}));
    // Into the file's own folder: the file itself is the existing target.
    EXPECT_EQ(PasteInto(context_, dir_.File("from")).error, EEXIST);
    EXPECT_EQ(ReadFile(source), (Bytes{1, 2, 3}));
    // Each refusal is told, with the file's name.
    EXPECT_EQ(prompter_.Texts(),
              std::vector<std::string>(
                  2, "Не удалось вставить «game.w3g»: в папке уже есть файл с таким именем."));
    // Clearing the record lets the next case expect exactly its own two messages.
    prompter_.asked.clear();
  }
}

TEST_F(PendingFileOperationTest, APasteTheSystemRefusesIsToldWithItsReason) {
  struct Case {
    const char* what;
    void (*mark)(TQuorvel_Is_Here&, const std::string&);
    std::string folder;
    int error;
  };
  // The source is written once, outside the loop, since no case here succeeds and each one must
  // leave it as it was.
  const std::string source = dir_.Write("from/game.w3g", {1, 2, 3});
  // The third case gives the source file itself as the folder, and the system rejects that path
  // with ENOTDIR.
  const Case cases[] = {
      {"copy into a missing folder", MarkForCopy, dir_.File("missing"), ENOENT},
      {"cut into a missing folder", MarkForMove, dir_.File("missing"), ENOENT},
      {"copy into a file", MarkForCopy, source, ENOTDIR},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    prompter_.asked.clear();
    c.mark(context_, source);
    const FileOperationResult result = PasteInto(context_, c.folder);
    EXPECT_EQ(result.status, FileOperationStatus::Failed);
    EXPECT_EQ(result.error, c.error);
    // The message is the file name followed by the text std::strerror gives for the error code,
    // ended with a period. For example, a missing folder gives ENOENT's own text.
    EXPECT_EQ(prompter_.Texts(),
              std::vector<std::string>{
                  "Не удалось вставить «game.w3g»: " + std::string(std::strerror(c.error)) + "."});
    EXPECT_EQ(ReadFile(source), (Bytes{1, 2, 3}));
  }
  // A marked file that is gone by the paste.
  prompter_.asked.clear();
  // gone.w3g is never written. Marking it still sets up a move, and only the paste fails, with
  // ENOENT and a message naming the file.
  MarkForMove(context_, dir_.File("from/gone.w3g"));
  EXPECT_EQ(PasteInto(context_, dir_.File("to")).error, ENOENT);
  EXPECT_EQ(prompter_.Texts(), std::vector<std::string>{"Не удалось вставить «gone.w3g»: " +
                                                        std::string(std::strerror(ENOENT)) + "."});
}

TEST_F(PendingFileOperationTest, ASecondPasteRepeatsTheCopy) {
  const std::string source = dir_.Write("from/game.w3g", {5});
  MarkForCopy(context_, source);
  // MarkForCopy sets OpFailIfExists. Because the mark stays after the first paste, the second
  // paste into "more" copies the same file again, and the source keeps its byte.
  EXPECT_TRUE(context_.OpFailIfExists);
  ASSERT_EQ(PasteInto(context_, dir_.File("to")).status, FileOperationStatus::Done);
  fs::create_directories(dir_.File("more"));
  ASSERT_EQ(PasteInto(context_, dir_.File("more")).status, FileOperationStatus::Done);
  EXPECT_EQ(ReadFile(dir_.File("more/game.w3g")), (Bytes{5}));
  EXPECT_EQ(ReadFile(source), (Bytes{5}));
}

TEST_F(PendingFileOperationTest, DeleteAsksAndDeletesOnlyWhenConfirmed) {
  const std::string source = dir_.Write("from/game.w3g", {1});
  // The recording prompter hands out its answers in order; Cancel makes the user decline.
  prompter_.answers = {PromptAnswer::Cancel};
  // A declined delete returns Cancelled, leaves the file in place and asks exactly one question.
  EXPECT_EQ(DeleteAfterQuestion(context_, source, trash_).status, FileOperationStatus::Cancelled);
  EXPECT_TRUE(fs::exists(source));
  ASSERT_EQ(prompter_.asked.size(), 1u);
  const PromptRequest& question = prompter_.asked[0];
  EXPECT_EQ(question.text, "Вы действительно хотите удалить файл «game.w3g»?");
  EXPECT_EQ(question.caption, "Quorvel");
  EXPECT_EQ(question.icon, PromptIcon::Warning);
  EXPECT_EQ(question.buttons, PromptButtons::OkCancel);
  // Cancel is the default answer, so dismissing the question keeps the file.
  EXPECT_EQ(question.defaultAnswer, PromptAnswer::Cancel);

  prompter_.answers = {PromptAnswer::Ok};
  // Without Quorvel_KOP3UHA the confirmed delete removes the file outright, and nothing reaches
  // the trash.
  EXPECT_EQ(DeleteAfterQuestion(context_, source, trash_).status, FileOperationStatus::Done);
  EXPECT_FALSE(fs::exists(source));
  EXPECT_TRUE(trash_.trashed.empty());
}

TEST_F(PendingFileOperationTest, WithDeleteToTheTrashADeleteGoesToTheTrash) {
  struct Case {
    const char* what;
    bool refuse;
    FileOperationStatus status;
    std::vector<std::string> told;
  };
  const Case cases[] = {
      {"taken", false, FileOperationStatus::Trashed, {}},
      {"refused",
       true,
       FileOperationStatus::TrashRefused,
       {"Не удалось переместить «game.w3g» в корзину."}},
  };
  // With Quorvel_KOP3UHA set on the shared property, a confirmed delete hands the file to the
  // trash instead of removing it.
  context_.Property->Quorvel_KOP3UHA = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string source = dir_.Write("from/game.w3g", {1});
    trash_.trashed.clear();
    // When refuse is set, the trash still records the path but declines it. The file stays, the
    // status is TrashRefused, and a second message follows the question.
    trash_.refuse = c.refuse;
    prompter_.asked.clear();
    prompter_.answers = {PromptAnswer::Ok};
    EXPECT_EQ(DeleteAfterQuestion(context_, source, trash_).status, c.status);
    EXPECT_EQ(trash_.trashed, std::vector<std::string>{source});
    EXPECT_EQ(fs::exists(source), c.refuse);
    // Every case starts with the question; the refused case adds its own message after it.
    std::vector<std::string> told = {"Вы действительно хотите удалить файл «game.w3g»?"};
    told.insert(told.end(), c.told.begin(), c.told.end());
    EXPECT_EQ(prompter_.Texts(), told);
  }
}

TEST_F(PendingFileOperationTest, APasteAfterADeleteDeletesNothing) {
  const std::string source = dir_.Write("from/game.w3g", {1});
  prompter_.answers = {PromptAnswer::Ok};
  ASSERT_EQ(DeleteAfterQuestion(context_, source, trash_).status, FileOperationStatus::Done);
  // A finished delete clears the pending operation, so OpCode is back at kOpNone.
  EXPECT_EQ(context_.OpCode, kOpNone);
  // A new file under the deleted one's name, and one in the paste's folder.
  const std::string again = dir_.Write("from/game.w3g", {2});
  const std::string there = dir_.Write("to/game.w3g", {3});
  // Neither paste does anything, although a new file sits under the deleted one's name and the
  // target folder already holds one. Both files keep their bytes.
  EXPECT_EQ(PasteInto(context_, dir_.File("to")).status, FileOperationStatus::NothingPending);
  EXPECT_EQ(PasteInto(context_, dir_.File("from")).status, FileOperationStatus::NothingPending);
  EXPECT_EQ(ReadFile(again), (Bytes{2}));
  EXPECT_EQ(ReadFile(there), (Bytes{3}));
}

TEST_F(PendingFileOperationTest, ADeleteTheSystemRefusesIsReported) {
  prompter_.answers = {PromptAnswer::Ok};
  // The missing file is still asked about first. After the Ok, the failure comes as a second
  // message with std::strerror's text for ENOENT.
  const FileOperationResult result =
      DeleteAfterQuestion(context_, dir_.File("from/missing.w3g"), trash_);
  EXPECT_EQ(result.status, FileOperationStatus::Failed);
  EXPECT_EQ(result.error, ENOENT);
  EXPECT_EQ(prompter_.Texts(),
            (std::vector<std::string>{
                "Вы действительно хотите удалить файл «missing.w3g»?",
                "Не удалось удалить «missing.w3g»: " + std::string(std::strerror(ENOENT)) + "."}));
}

}  // namespace
