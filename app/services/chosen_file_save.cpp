#include "chosen_file_save.h"

#include <unistd.h>

#include <filesystem>

#include "platform/file_move.h"

ChosenFileSave SaveChosenFile(const std::string& path, std::string_view bytes) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::file_status chosen = fs::status(path, error);
  const bool exists = fs::exists(chosen);
  if (exists && !fs::is_regular_file(chosen)) return ChosenFileSave::NotRegular;
  // A link the user chose stays a link: the file it leads to is the one replaced.
  std::string target = path;
  if (exists) {
    target = fs::canonical(path, error).string();
    if (error || !platform::MayRewrite(target)) return ChosenFileSave::Failed;
  }
  // "picture.bmp.part", or "picture.bmp.part1" and so on when someone else's file has the name.
  std::string temporary;
  const int fd = platform::CreateFileBeside(target, ".part", temporary);
  if (fd < 0) return ChosenFileSave::Failed;
  // On the disk before it takes the target's place: a crash leaves the old file or the new one.
  bool ok = platform::WriteAll(fd, bytes) && fsync(fd) == 0;
  ok = close(fd) == 0 && ok;
  if (ok && exists) {
    fs::permissions(temporary, fs::status(target, error).permissions(), error);
    error.clear();
    fs::rename(temporary, target, error);
    ok = !error;
  } else if (ok) {
    // Nothing stood under the name when the dialog closed: what appeared since is not replaced.
    ok = platform::RenameNoReplace(temporary, target) == 0;
  }
  if (!ok) fs::remove(temporary, error);
  return ok ? ChosenFileSave::Saved : ChosenFileSave::Failed;
}
