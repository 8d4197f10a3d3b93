// What a file or folder dropped onto the main window asks for.
#include "services/dropped_item.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using Kind = DroppedItem::Kind;

TEST(DroppedItem, AReplayIsAnalysedAFolderShownAndAnythingElseRefused) {
  // The folder holds replays named in either letter case, a folder, a folder named like a replay,
  // a link to a replay, a dangling link, and one name with nothing behind it.
  testsupport::TempDir dir;
  const std::string replay = dir.Write("game.w3g", {'W', '3'});
  const std::string upper = dir.Write("\xe8\xe3\xf0\xe0.W3G", {'W', '3'});
  const std::string text = dir.Write("notes.txt", {'a'});
  const std::string folder = dir.File("replays");
  fs::create_directory(folder);
  const std::string folderLikeReplay = dir.File("old.w3g");
  fs::create_directory(folderLikeReplay);
  const std::string linked = dir.File("linked.w3g");
  fs::create_symlink(replay, linked);
  const std::string dangling = dir.File("gone.w3g");
  fs::create_symlink(dir.File("nothing"), dangling);

  struct Case {
    std::string path;
    Kind kind;
  };
  // A folder wins over a replay-like name, and a link is judged by its target. A link with no
  // target is refused like a missing file or an empty path.
  const std::vector<Case> cases = {
      {replay, Kind::Replay},
      {upper, Kind::Replay},
      {linked, Kind::Replay},
      {folder, Kind::Folder},
      {folderLikeReplay, Kind::Folder},
      {text, Kind::Refused},
      {dangling, Kind::Refused},
      {dir.File("missing.w3g"), Kind::Refused},
      {"", Kind::Refused},
  };
  for (const Case& c : cases) {
    const DroppedItem item = ReadDroppedItem(c.path);
    EXPECT_EQ(item.kind, c.kind) << c.path;
    // A refused item carries an empty path; the others keep the dropped path unchanged.
    EXPECT_EQ(item.path, c.kind == Kind::Refused ? std::string() : c.path) << c.path;
  }
}

}  // namespace
