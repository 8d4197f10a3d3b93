#include "chosen_file_save.h"

#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "platform/file_move.h"
#include "platform/file_open.h"

namespace {

// Names tried for the temporary file before the save gives up.
constexpr int kTemporaryNameTries = 100;

// A new file beside `target` ("picture.bmp.part", "picture.bmp.part1", ...), opened for writing.
bool OpenTemporary(const std::string& target, std::string& name, platform::OpenFile& file) {
  for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
    name = target + ".part" + (attempt > 0 ? std::to_string(attempt) : "");
    const platform::OpenStatus status =
        platform::OpenForWriting(name, platform::WriteMode::CreateNew, file);
    if (status == platform::OpenStatus::Ok) return true;
    // Someone else's file (or folder) of that name: it stays, the next name is tried.
    const bool taken = status == platform::OpenStatus::NotRegular ||
                       (status == platform::OpenStatus::Failed && errno == EEXIST);
    if (!taken) return false;
  }
  return false;
}

}  // namespace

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
    if (error) return ChosenFileSave::Failed;
  }
  std::string temporary;
  platform::OpenFile file;
  if (!OpenTemporary(target, temporary, file)) return ChosenFileSave::Failed;
  // On the disk before it takes the target's place: a crash leaves the old file or the new one.
  bool ok = platform::WriteAll(file.fd(), bytes) && fsync(file.fd()) == 0;
  ok = file.Close() && ok;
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
