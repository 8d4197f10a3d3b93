#include "gamedata/log.h"

#include <cstring>

#include "gamedata/errors.h"
#include "platform/clock.h"
#include "platform/file_open.h"

CLog::CLog(const char* fileName)
    : File(nullptr), Enabled(0), FileName(nullptr), Message(nullptr), StartTick(0) {
  if (fileName == nullptr) throw CError("Invalid log filename.");
  StartTick = platform::TickCount();
  Message = new char[kMessageSize]();
  Enabled = 1;
  const size_t length = std::strlen(fileName);
  FileName = new char[length + 1];
  std::memcpy(FileName, fileName, length + 1);
  // Every log object starts a new file. A name that leads to a pipe, a device or a folder is no
  // log file: it is left alone and the messages are lost, as for a file that cannot be written.
  platform::OpenFile file;
  platform::OpenForWriting(FileName, platform::WriteMode::Truncate, file);
}

CLog::~CLog() {
  Close();
  delete[] FileName;
  delete[] Message;
}

void CLog::FormatPrefix(uint32_t elapsed, char* out, size_t outSize) {
  std::snprintf(out, outSize, "%d:%.2d:%.2d.%.3d: ", static_cast<int>((elapsed / 3600000u) % 24u),
                static_cast<int>((elapsed / 60000u) % 60u),
                static_cast<int>((elapsed / 1000u) % 60u), static_cast<int>(elapsed % 1000u));
}

bool CLog::Write(const char* text) {
  if (!Enabled) return false;
  std::snprintf(Message, kMessageSize, "%s", text != nullptr ? text : "");
  return Flush();
}

bool CLog::WriteText(const char* format, const char* text) {
  if (!Enabled) return false;
  std::snprintf(Message, kMessageSize, format, text != nullptr ? text : "");
  return Flush();
}

bool CLog::WriteNumber(const char* format, int32_t number) {
  if (!Enabled) return false;
  std::snprintf(Message, kMessageSize, format, static_cast<int>(number));
  return Flush();
}

bool CLog::Flush() {
  const uint32_t elapsed = platform::TickCount() - StartTick;
  platform::OpenFile file;
  if (platform::OpenForWriting(FileName, platform::WriteMode::Append, file) !=
      platform::OpenStatus::Ok) {
    return true;
  }
  File = file.IntoStream("ab");
  if (File == nullptr) return true;
  char prefix[48];
  FormatPrefix(elapsed, prefix, sizeof prefix);
  std::fputs(prefix, File);
  std::fputs(Message, File);
  std::fclose(File);
  File = nullptr;
  return true;
}
